// Published properties: what the layout reader and writer know of a class.
//
// Each class that a layout names, or that a layout reaches through a nested property (Font,
// BitmapButton, Picture), has one registration block: its name, its base class, its published
// properties with their real accessors, declared defaults and stored rules, and for a window
// class its component fields and event handlers. A class inherits the properties of its base;
// declaring a property again in a descendant replaces the inherited entry (new accessors,
// default or stored rule) at the same place.
//
//   // ColorButton.cpp
//   #include "platform/ui/published.h"
//
//   PUBLISHED_CLASS(TColorBitBtn, TButton) {
//     Object("BitmapButton", &TColorBitBtn::BitmapButton);
//     Property("Caption", &TButton::Caption, &TButton::SetCaption)
//         .Stored(&TColorBitBtn::CaptionDiffersFromKind);
//     Property("Cancel", &TButton::Cancel, &TButton::SetCancel)
//         .Default(false)
//         .Stored(&TColorBitBtn::IsCustomKind);
//     Property("Color", &TColorBitBtn::Color, &TColorBitBtn::SetColor).Idents(plat::ColorIdents());
//     Property("Kind", &TColorBitBtn::GetKind, &TColorBitBtn::SetKind).Default(bkCustom);
//     Property("Margin", &TColorBitBtn::Margin, &TColorBitBtn::SetMargin).Default(-1);
//   }
//   PUBLISHED_CLASS(TBitmapButton, TPersistent) {
//     Object("ImageUp", &TBitmapButton::ImageUp);   // a TPicture, filled in place
//     Property("UseBitmaps", &TBitmapButton::UseBitmaps, &TBitmapButton::SetUseBitmaps);
//   }
//   PUBLISHED_ENUM(TColorBitBtnKind, "bkCustom", "bkOK", "bkCancel", ...);  // ordinals 0, 1, ...
//
//   // ormeca_main.cpp: a window class names its fields and handlers.
//   PUBLISHED_CLASS(TformOrmecaMain, TForm) {
//     Field("pBase", &TformOrmecaMain::pBase);            // TPanel* pBase, set by name
//     Handler("bProcurarClick", &TformOrmecaMain::bProcurarClick);
//   }
//
// The block runs once, when the program starts: it is a static object of the .cpp file. Put it
// in the .cpp file that defines the class's constructor or its first virtual function, so that
// the linker keeps it whenever the class is used. Accessors:
// - Property(name, getter, setter): member functions (the getter may return the value or a
//   const reference; the setter takes the value or a const reference) or two callables
//   taking T& (and the value); Property(name, &T::field) reads and writes a data member.
//   The value type decides the layout form: bool (True/False), integers (range-checked, with
//   optional identifiers through Idents), enumerations (PUBLISHED_ENUM names), TSet<E>
//   ([a, b]), double, AnsiString.
// - .Default(v): the writer leaves the property out while it equals v. Without one, a value
//   property is always written, except strings (left out when empty) and doubles (when 0).
//   A new component must start at v (the constructor's value), or a value equal to v would
//   not survive writing and reading.
//   .NoDefault() drops a default, the implicit one of strings and doubles included.
// - .Stored(rule): a member function or callable returning bool, or a constant; the writer
//   leaves the property out while it is false.
// - .Idents(table): names for integer values: plat::ColorIdents() (clBtnFace),
//   CursorIdents() (crHandPoint), ModalResultIdents() (mrOk), CharsetIdents().
// - Object(name, getter): a sub-object owned by the component (Font, Picture). The layout
//   sets its properties in place (Font.Name = 'Arial'); a data object (Data below) also takes
//   a value (Picture = {...}). The writer writes what the sub-object's class publishes.
// - Event(name, &T::OnX): an event data member (std::function); a layout binds it by the
//   name of a handler that the window class registered with the same signature.
// - Data(load, save), for classes such as TPicture: load(T&, bytes, file extension or "")
//   fills the object from binary data, save(T&) gives the bytes ("" when there is nothing).
// - Field(name, &Form::field): the reader stores the component of that name in the field; a
//   field left without a component when the layout is read is an error.
// - Handler(name, &Form::method): events of the layout's components bind to it by name.
//
// The platform publishes TComponent, the controls (TControl, TWinControl, TPanel, TLabel,
// TEdit, TImage, TPaintBox, TScrollBox, TTreeView, TButton, TTimer), TCustomForm and TForm, and
// TFont, TPicture and TBitmap, with the class library's defaults (published_*.cpp).
//
// Errors in a block (a base class never registered, a name registered twice) are reported
// when the registry is first used, by EInvalidOperation.
#pragma once

#include <any>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/base/ansi_string.h"
#include "platform/base/exceptions.h"
#include "platform/base/object.h"
#include "platform/base/set.h"
#include "platform/ui/layout_text.h"

class TComponent;

namespace plat {

// ---- Names of enumeration values (ordinal = position) ----

void PublishEnumNames(std::type_index type, std::vector<AnsiString> names);
const std::vector<AnsiString>* EnumNames(std::type_index type);

// ---- Identifiers for integer values (clBtnFace, crHandPoint, mrOk) ----

struct IntIdent {
  const char* name;
  long long value;
};
using IntIdents = std::vector<IntIdent>;
const IntIdents& ColorIdents();
const IntIdents& CursorIdents();
const IntIdents& ModalResultIdents();
const IntIdents& CharsetIdents();  // ANSI_CHARSET, DEFAULT_CHARSET, ...

struct ClassInfo;

enum class PropKind { Value, Object, Event };

struct PropInfo {
  AnsiString name;
  PropKind kind = PropKind::Value;
  // Value properties: read as a layout value, write from one (raising on a bad value).
  std::function<LayoutValue(TObject&, const PropInfo&)> get;
  std::function<void(TObject&, const LayoutValue&, const PropInfo&)> set;
  // The declared default as a layout value; empty: none.
  std::function<LayoutValue(const PropInfo&)> default_value;
  // The default is the class library's rule for strings ('') and floats (0), not declared.
  bool implicit_default = false;
  // Empty: always stored.
  std::function<bool(TObject&)> stored;
  const IntIdents* idents = nullptr;
  // Object properties.
  std::function<TObject*(TObject&)> object;
  // Event properties: the std::function type, how to assign one (held in a std::any), and
  // the handler it holds when a layout bound it by name (with the window that owns it).
  std::type_index event_type = typeid(void);
  std::function<void(TObject&, const std::any&)> set_event;
  std::function<std::optional<std::pair<AnsiString, const TObject*>>(TObject&)> bound_handler;
};

struct FieldInfo {
  AnsiString name;
  // Stores the component in the window's field; raises when its class does not fit.
  std::function<void(TObject& form, TComponent* component)> bind;
  std::function<bool(TObject& form)> is_set;
  std::function<void(TObject& form)> clear;
};

struct HandlerInfo {
  AnsiString name;
  std::type_index event_type = typeid(void);
  // A std::function of event_type calling the handler on this window, in a std::any.
  std::function<std::any(TObject& form)> make;
};

struct ClassInfo {
  AnsiString name;
  std::type_index type = typeid(void);
  std::optional<std::type_index> base_type;
  const ClassInfo* base = nullptr;  // resolved when the registry is first used
  // Components only: new T(owner).
  std::function<TComponent*(TComponent* owner)> create;
  std::function<TComponent*(TObject&)> as_component;  // nullptr for other objects
  std::function<bool(const TObject&)> is_instance;
  std::vector<PropInfo> properties;  // own, in declaration order
  std::vector<FieldInfo> fields;
  std::vector<HandlerInfo> handlers;
  std::function<void(TObject&, const AnsiString& bytes, std::string_view extension)> load_data;
  std::function<AnsiString(TObject&)> save_data;

  // Case-insensitive, through the base classes.
  const PropInfo* FindProperty(std::string_view name) const;
  const FieldInfo* FindField(std::string_view name) const;
  const HandlerInfo* FindHandler(std::string_view name) const;
  // Every published property, base classes' first; a redeclared one stands where its base
  // declared it.
  std::vector<const PropInfo*> AllProperties() const;
  std::vector<const FieldInfo*> AllFields() const;
  bool InheritsFrom(const ClassInfo& other) const;
};

// The class registered under this name (case-insensitive), or nullptr.
const ClassInfo* FindClass(std::string_view name);
// The registered class of this object: its own class, or else the nearest registered class it
// derives from; nullptr when there is none.
const ClassInfo* ClassOf(const TObject& object);
// Every published class, in no particular order.
std::vector<const ClassInfo*> PublishedClasses();
// The entry for a C++ type, created on first use (registration blocks use it).
ClassInfo& ClassEntry(std::type_index type);

// ---- Value conversion between C++ values and layout values ----

// Raised for a layout value that does not fit a property; the reader adds the layout, line
// and property to the message.
QUILTARA_EXCEPTION(EPropertyError, Exception);

AnsiString DescribeValue(const LayoutValue& v);
bool IdentIs(const LayoutValue& v, std::string_view name);

template <class V, class Enable = void>
struct Codec;

template <>
struct Codec<bool> {
  static LayoutValue Encode(bool v, const PropInfo&) {
    return LayoutValue::Ident(v ? "True" : "False");
  }
  static bool Decode(const LayoutValue& v, const PropInfo&) {
    if (IdentIs(v, "True")) return true;
    if (IdentIs(v, "False")) return false;
    throw EPropertyError("expected True or False, not " + DescribeValue(v));
  }
};

long long DecodeInteger(const LayoutValue& v, const PropInfo& p, long long lo,
                        unsigned long long hi);
LayoutValue EncodeInteger(long long v, const PropInfo& p);

template <class V>
struct Codec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
  static LayoutValue Encode(V v, const PropInfo& p) {
    return EncodeInteger(static_cast<long long>(v), p);
  }
  static V Decode(const LayoutValue& v, const PropInfo& p) {
    return static_cast<V>(
        DecodeInteger(v, p, static_cast<long long>(std::numeric_limits<V>::min()),
                      static_cast<unsigned long long>(std::numeric_limits<V>::max())));
  }
};

LayoutValue EncodeEnum(std::type_index type, long long ordinal);
long long DecodeEnum(std::type_index type, const LayoutValue& v);

template <class V>
struct Codec<V, std::enable_if_t<std::is_enum_v<V>>> {
  static LayoutValue Encode(V v, const PropInfo&) {
    return EncodeEnum(typeid(V), static_cast<long long>(v));
  }
  static V Decode(const LayoutValue& v, const PropInfo&) {
    return static_cast<V>(DecodeEnum(typeid(V), v));
  }
};

LayoutValue EncodeSet(std::type_index element, std::uint64_t bits);
std::uint64_t DecodeSet(std::type_index element, const LayoutValue& v);

template <class E>
struct Codec<TSet<E>> {
  static LayoutValue Encode(const TSet<E>& v, const PropInfo&) {
    return EncodeSet(typeid(E), v.Bits());
  }
  static TSet<E> Decode(const LayoutValue& v, const PropInfo&) {
    return TSet<E>::FromBits(DecodeSet(typeid(E), v));
  }
};

template <class V>
struct Codec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
  static LayoutValue Encode(V v, const PropInfo&) {
    return LayoutValue::Real(static_cast<double>(v));
  }
  static V Decode(const LayoutValue& v, const PropInfo&) {
    if (v.kind == LayoutValue::Kind::Float) return static_cast<V>(v.real);
    if (v.kind == LayoutValue::Kind::Integer) return static_cast<V>(v.integer);
    throw EPropertyError("expected a number, not " + DescribeValue(v));
  }
};

template <>
struct Codec<AnsiString> {
  static LayoutValue Encode(const AnsiString& v, const PropInfo&) { return LayoutValue::Str(v); }
  static AnsiString Decode(const LayoutValue& v, const PropInfo&) {
    if (v.kind != LayoutValue::Kind::String)
      throw EPropertyError("expected a string, not " + DescribeValue(v));
    return v.text;
  }
};

// ---- Handlers bound by name ----

template <class Sig>
struct BoundHandler;

template <class R, class... A>
struct BoundHandler<R(A...)> {
  std::function<R(A...)> call;
  AnsiString name;
  const TObject* form = nullptr;
  R operator()(A... args) const { return call(std::forward<A>(args)...); }
};

namespace detail {

template <class G>
struct GetterTraits;
template <class C, class R>
struct GetterTraits<R (C::*)() const> {
  using Class = C;
  using Value = std::decay_t<R>;
};
template <class C, class R>
struct GetterTraits<R (C::*)()> {
  using Class = C;
  using Value = std::decay_t<R>;
};
template <class C, class R>
struct GetterTraits<R (C::*)() const noexcept> : GetterTraits<R (C::*)() const> {};
template <class C, class R>
struct GetterTraits<R (C::*)() noexcept> : GetterTraits<R (C::*)()> {};

template <class Rule, class T>
std::function<bool(TObject&)> MakeRule(Rule rule) {
  if constexpr (std::is_same_v<Rule, bool>) {
    return [rule](TObject&) { return rule; };
  } else {
    return [rule](TObject& o) { return static_cast<bool>(std::invoke(rule, dynamic_cast<T&>(o))); };
  }
}

// Reaches T in an object known to be one (dynamic_cast copes with every kind of base).
template <class T>
T& Cast(TObject& o) {
  return dynamic_cast<T&>(o);
}

}  // namespace detail

// Returned by Property(): sets the declared default, stored rule and identifiers of the
// property just added.
template <class T, class V>
class PropertyBuilder {
 public:
  PropertyBuilder(ClassInfo& info, std::size_t index) : info_(info), index_(index) {}
  PropertyBuilder& Default(V value) {
    prop().default_value = [value](const PropInfo& p) { return Codec<V>::Encode(value, p); };
    prop().implicit_default = false;
    return *this;
  }
  // No default: the writer writes the property whatever its value.
  PropertyBuilder& NoDefault() {
    prop().default_value = nullptr;
    return *this;
  }
  template <class Rule>
  PropertyBuilder& Stored(Rule rule) {
    prop().stored = detail::MakeRule<Rule, T>(rule);
    return *this;
  }
  PropertyBuilder& Idents(const IntIdents& table) {
    prop().idents = &table;
    return *this;
  }

 private:
  PropInfo& prop() { return info_.properties[index_]; }
  ClassInfo& info_;
  std::size_t index_;
};

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(const char* name) : info_(ClassEntry(typeid(T))) {
    static_assert(std::is_base_of_v<TObject, T>, "published classes derive from TObject");
    info_.name = name;
    info_.type = typeid(T);
    info_.is_instance = [](const TObject& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    if constexpr (std::is_base_of_v<TComponent, T>) {
      info_.as_component = [](TObject& o) -> TComponent* { return &detail::Cast<T>(o); };
      if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, TComponent*>)
        info_.create = [](TComponent* owner) -> TComponent* { return new T(owner); };
    }
  }

  template <class B>
  void Base() {
    if constexpr (!std::is_void_v<B>) {
      static_assert(std::is_base_of_v<B, T>, "the base must be a base class");
      info_.base_type = std::type_index(typeid(B));
    }
  }

  // Getter and setter as member functions (of T or of a base of T).
  template <class G, class S>
  requires std::is_member_function_pointer_v<G> && std::is_member_function_pointer_v<S>
  auto Property(const char* name, G getter, S setter) {
    using V = typename detail::GetterTraits<G>::Value;
    return Add<V>(
        name, [getter](T& o) -> V { return (o.*getter)(); },
        [setter](T& o, const V& v) { (o.*setter)(v); });
  }

  // A data member read and written directly.
  template <class C, class V>
  auto Property(const char* name, V C::*field) {
    static_assert(std::is_base_of_v<C, T>);
    return Add<V>(
        name, [field](T& o) -> V { return o.*field; }, [field](T& o, const V& v) { o.*field = v; });
  }

  // Any two callables: V get(T&) and void set(T&, V).
  template <class V, class Get, class Set>
  auto Property(const char* name, Get get, Set set) {
    return Add<V>(
        name, [get](T& o) -> V { return get(o); }, [set](T& o, const V& v) { set(o, v); });
  }

  // A sub-object: a member function returning a pointer (Font()), or a pointer data member.
  template <class G>
  PropertyBuilder<T, bool> Object(const char* name, G getter) {
    PropInfo p;
    p.name = name;
    p.kind = PropKind::Object;
    p.object = [getter](TObject& o) -> TObject* {
      T& t = detail::Cast<T>(o);
      if constexpr (std::is_member_function_pointer_v<G>)
        return (t.*getter)();
      else
        return t.*getter;
    };
    return PropertyBuilder<T, bool>(info_, Put(std::move(p)));
  }

  template <class C, class Sig>
  void Event(const char* name, std::function<Sig> C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    using F = std::function<Sig>;
    PropInfo p;
    p.name = name;
    p.kind = PropKind::Event;
    p.event_type = typeid(F);
    p.set_event = [member](TObject& o, const std::any& value) {
      detail::Cast<T>(o).*member = std::any_cast<const F&>(value);
    };
    p.bound_handler = [member](TObject& o) -> std::optional<std::pair<AnsiString, const TObject*>> {
      const F& f = detail::Cast<T>(o).*member;
      if (const auto* b = f.template target<BoundHandler<Sig>>())
        return std::make_pair(b->name, b->form);
      return std::nullopt;
    };
    Put(std::move(p));
  }

  // A component field of a window class: `TPanel* pBase`.
  template <class C>
  void Field(const char* name, C* T::*member) {
    FieldInfo f;
    f.name = name;
    AnsiString field_name = name;
    f.bind = [member, field_name](TObject& form, TComponent* component) {
      C* typed = dynamic_cast<C*>(component);
      if (typed == nullptr)
        throw EPropertyError("the component " + field_name +
                             " does not fit the window's field of that name");
      detail::Cast<T>(form).*member = typed;
    };
    f.is_set = [member](TObject& form) { return detail::Cast<T>(form).*member != nullptr; };
    f.clear = [member](TObject& form) { detail::Cast<T>(form).*member = nullptr; };
    info_.fields.push_back(std::move(f));
  }

  // An event handler of a window class: a member function taking the event's arguments.
  template <class C, class R, class... A>
  void Handler(const char* name, R (C::*method)(A...)) {
    static_assert(std::is_base_of_v<C, T>);
    using Sig = R(A...);
    HandlerInfo h;
    h.name = name;
    h.event_type = typeid(std::function<Sig>);
    AnsiString handler_name = name;
    h.make = [method, handler_name](TObject& form) -> std::any {
      T* self = &detail::Cast<T>(form);
      BoundHandler<Sig> bound;
      bound.call = [self, method](A... args) -> R {
        return (self->*method)(std::forward<A>(args)...);
      };
      bound.name = handler_name;
      bound.form = &form;
      return std::function<Sig>(std::move(bound));
    };
    info_.handlers.push_back(std::move(h));
  }

  template <class Load, class Save>
  void Data(Load load, Save save) {
    info_.load_data = [load](TObject& o, const AnsiString& bytes, std::string_view ext) {
      load(detail::Cast<T>(o), bytes, ext);
    };
    info_.save_data = [save](TObject& o) -> AnsiString { return save(detail::Cast<T>(o)); };
  }

 protected:
  ClassInfo& info_;

 private:
  template <class V, class Get, class Set>
  PropertyBuilder<T, V> Add(const char* name, Get get, Set set) {
    PropInfo p;
    p.name = name;
    p.kind = PropKind::Value;
    p.get = [get](TObject& o, const PropInfo& pi) {
      return Codec<V>::Encode(get(detail::Cast<T>(o)), pi);
    };
    p.set = [set](TObject& o, const LayoutValue& v, const PropInfo& pi) {
      V value = Codec<V>::Decode(v, pi);
      set(detail::Cast<T>(o), value);
    };
    if constexpr (std::is_same_v<V, AnsiString>)
      p.default_value = [](const PropInfo&) { return LayoutValue::Str(""); };
    if constexpr (std::is_floating_point_v<V>)
      p.default_value = [](const PropInfo&) { return LayoutValue::Real(0); };
    p.implicit_default = static_cast<bool>(p.default_value);
    return PropertyBuilder<T, V>(info_, Put(std::move(p)));
  }

  // A name declared again in the same class replaces the earlier entry.
  std::size_t Put(PropInfo p) {
    for (std::size_t i = 0; i < info_.properties.size(); ++i)
      if (SameText(info_.properties[i].name, p.name)) {
        info_.properties[i] = std::move(p);
        return i;
      }
    info_.properties.push_back(std::move(p));
    return info_.properties.size() - 1;
  }
};

template <class E>
void PublishEnum(std::initializer_list<const char*> names) {
  static_assert(std::is_enum_v<E>);
  std::vector<AnsiString> list;
  for (const char* n : names) list.emplace_back(n);
  PublishEnumNames(typeid(E), std::move(list));
}

}  // namespace plat

// One registration block per class; see the top of this file.
#define PUBLISHED_CLASS(T, BASE)                    \
  namespace {                                       \
  struct Published_##T : ::plat::ClassBuilder<T> {  \
    Published_##T() : ::plat::ClassBuilder<T>(#T) { \
      Base<BASE>();                                 \
      Declare();                                    \
    }                                               \
    void Declare();                                 \
  };                                                \
  const Published_##T published_##T##_block;        \
  }                                                 \
  void Published_##T::Declare()

#define PUBLISHED_ENUM(E, ...)                                                   \
  namespace {                                                                    \
  const bool published_enum_##E = (::plat::PublishEnum<E>({__VA_ARGS__}), true); \
  }
