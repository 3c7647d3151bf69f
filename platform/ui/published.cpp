/*
 * Keeps the registry of published classes and enumeration names, and converts layout values to and
 * from integers, enumerations and sets. Registration blocks fill it through ClassEntry and
 * PublishEnumNames, mostly before any lookup. Lookups by name or by object first call Resolve,
 * which links each class to its base, and the member searches of ClassInfo then follow those base
 * pointers. The conversion functions take names from the registry or from the property's own table
 * and raise EPropertyError for a value that does not fit.
 */
#include "platform/ui/published.h"

#include <map>
#include <memory>

#include "platform/ui/published_platform.h"

namespace plat {

namespace {

struct Registry {
  std::map<std::type_index, std::unique_ptr<ClassInfo>> classes;
  std::map<std::type_index, std::vector<AnsiString>> enums;
  // Answers of ClassOf by dynamic type, null ones included; emptied whenever the classes are
  // linked again, since a new class may be a nearer match.
  std::map<std::type_index, const ClassInfo*> class_of_cache;
  // Set by ClassEntry and cleared by Resolve, so linking is repeated only after a registration.
  bool dirty = true;
};

Registry& Reg() {
  // Built on first call, because registration blocks are static objects of other source files and
  // may run before this file's own statics would exist.
  static Registry registry;
  return registry;
}

// Links each class to its base, once every block has run; the platform's own classes are
// registered here, on first use, so that no static object of the library can be left out by
// the linker.
void Resolve() {
  static bool platform_done = false;
  if (!platform_done) {
    // Set before the call, so that a lookup made while the platform classes register does not
    // start it again.
    platform_done = true;
    PublishPlatformClasses();
  }
  Registry& r = Reg();
  if (!r.dirty) return;
  r.dirty = false;
  r.class_of_cache.clear();
  std::map<AnsiString, const ClassInfo*> names;
  for (auto& [type, info] : r.classes) {
    if (info->name.empty()) continue;  // only reached as a base, never declared
    // Upper-cased keys make names that differ only in case collide, as lookups ignore case.
    auto [it, fresh] = names.emplace(AnsiUpperCase(info->name), info.get());
    if (!fresh) {
      // Marked dirty again before raising, so the next lookup repeats the check and reports the
      // error instead of using half-linked classes.
      r.dirty = true;
      throw EInvalidOperation("Two published classes are named " + info->name);
    }
    info->base = nullptr;
    if (info->base_type) {
      auto b = r.classes.find(*info->base_type);
      if (b == r.classes.end() || b->second->name.empty()) {
        r.dirty = true;
        throw EInvalidOperation("The base class of the published class " + info->name +
                                " is not published");
      }
      info->base = b->second.get();
    }
  }
}

int Depth(const ClassInfo* c) {
  // Counts the class itself: null gives 0, a root class 1, its direct descendant 2.
  int d = 0;
  for (; c != nullptr; c = c->base) ++d;
  return d;
}

}  // namespace

ClassInfo& ClassEntry(std::type_index type) {
  Registry& r = Reg();
  r.dirty = true;
  auto& slot = r.classes[type];
  if (!slot) {
    // Held by pointer, so the references that registration blocks keep and the base links stay
    // valid as the map grows.
    slot = std::make_unique<ClassInfo>();
    slot->type = type;
  }
  return *slot;
}

const ClassInfo* FindClass(std::string_view name) {
  Resolve();
  for (auto& [type, info] : Reg().classes)
    if (!info->name.empty() && SameText(info->name, name)) return info.get();
  return nullptr;
}

std::vector<const ClassInfo*> PublishedClasses() {
  Resolve();
  std::vector<const ClassInfo*> out;
  for (auto& [type, info] : Reg().classes)
    if (!info->name.empty()) out.push_back(info.get());
  return out;
}

const ClassInfo* ClassOf(const TObject& object) {
  Resolve();
  Registry& r = Reg();
  std::type_index type = typeid(object);
  auto cached = r.class_of_cache.find(type);
  if (cached != r.class_of_cache.end()) return cached->second;
  const ClassInfo* best = nullptr;
  auto exact = r.classes.find(type);
  if (exact != r.classes.end() && !exact->second->name.empty()) {
    best = exact->second.get();
  } else {
    // For an unregistered descendant of TPanel, every registered ancestor matches; the deepest one
    // is the nearest. Any match beats the initial 0, and on equal depth the first found stays.
    int best_depth = 0;
    for (auto& [t, info] : r.classes) {
      if (info->name.empty() || !info->is_instance(object)) continue;
      int d = Depth(info.get());
      if (d > best_depth) {
        best = info.get();
        best_depth = d;
      }
    }
  }
  r.class_of_cache[type] = best;
  return best;
}

const PropInfo* ClassInfo::FindProperty(std::string_view n) const {
  // Starts at the class itself, so a redeclared property hides the entry of its base.
  for (const ClassInfo* c = this; c != nullptr; c = c->base)
    for (const PropInfo& p : c->properties)
      if (SameText(p.name, n)) return &p;
  return nullptr;
}

const FieldInfo* ClassInfo::FindField(std::string_view n) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->base)
    for (const FieldInfo& f : c->fields)
      if (SameText(f.name, n)) return &f;
  return nullptr;
}

const HandlerInfo* ClassInfo::FindHandler(std::string_view n) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->base)
    for (const HandlerInfo& h : c->handlers)
      if (SameText(h.name, n)) return &h;
  return nullptr;
}

std::vector<const PropInfo*> ClassInfo::AllProperties() const {
  std::vector<const PropInfo*> out;
  if (base != nullptr) out = base->AllProperties();
  for (const PropInfo& p : properties) {
    bool replaced = false;
    for (const PropInfo*& q : out)
      if (SameText(q->name, p.name)) {
        // Takes over the base entry's position: a base with Caption and Color and a class
        // declaring Caption and Kind give the new Caption, Color, Kind. The pointers refer to
        // entries inside the registry's vectors.
        q = &p;
        replaced = true;
        break;
      }
    if (!replaced) out.push_back(&p);
  }
  return out;
}

std::vector<const FieldInfo*> ClassInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  if (base != nullptr) out = base->AllFields();
  for (const FieldInfo& f : fields) out.push_back(&f);
  return out;
}

bool ClassInfo::InheritsFrom(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->base)
    if (c == &other) return true;
  return false;
}

void PublishEnumNames(std::type_index type, std::vector<AnsiString> names) {
  Reg().enums[type] = std::move(names);
}

const std::vector<AnsiString>* EnumNames(std::type_index type) {
  // Lets the platform register first; a faulty class block therefore raises here too, even though
  // only an enumeration is wanted.
  Resolve();
  auto it = Reg().enums.find(type);
  return it == Reg().enums.end() ? nullptr : &it->second;
}

AnsiString DescribeValue(const LayoutValue& v) {
  // The wording completes messages of the form "expected ..., not ...".
  switch (v.kind) {
    case LayoutValue::Kind::Integer:
      return "the number " + IntToStr(v.integer);
    case LayoutValue::Kind::Float:
      return "the number " + LayoutValueToText(v);
    case LayoutValue::Kind::String:
      return "a string";
    case LayoutValue::Kind::Identifier:
      return "'" + v.text + "'";
    case LayoutValue::Kind::Set:
      return "a set";
    case LayoutValue::Kind::Binary:
      return "binary data";
  }
  return "a value";
}

bool IdentIs(const LayoutValue& v, std::string_view name) {
  return v.kind == LayoutValue::Kind::Identifier && SameText(v.text, name);
}

long long DecodeInteger(const LayoutValue& v, const PropInfo& p, long long lo,
                        unsigned long long hi) {
  long long value = 0;
  if (v.kind == LayoutValue::Kind::Integer) {
    value = v.integer;
  } else if (v.kind == LayoutValue::Kind::Identifier && p.idents != nullptr) {
    bool found = false;
    for (const IntIdent& id : *p.idents)
      if (SameText(id.name, v.text)) {
        value = id.value;
        found = true;
        break;
      }
    if (!found) throw EPropertyError("unknown value '" + v.text + "'");
  } else {
    throw EPropertyError("expected an integer, not " + DescribeValue(v));
  }
  // Negative values skip the upper test, because cast to unsigned they would become huge: -5 for a
  // range of -128 to 127 would be refused. The unsigned bound lets hi exceed the largest long
  // long. Values found through identifiers are checked too.
  bool fits = value >= lo && (value < 0 || static_cast<unsigned long long>(value) <= hi);
  if (!fits) throw EPropertyError("the value " + IntToStr(value) + " is out of range");
  return value;
}

LayoutValue EncodeInteger(long long v, const PropInfo& p) {
  if (p.idents != nullptr)
    for (const IntIdent& id : *p.idents)
      if (id.value == v) return LayoutValue::Ident(id.name);
  return LayoutValue::Int(v);
}

namespace {

const std::vector<AnsiString>& NamesOf(std::type_index type) {
  const std::vector<AnsiString>* names = EnumNames(type);
  if (names == nullptr)
    throw EPropertyError(AnsiString("the enumeration ") + type.name() + " is not published");
  return *names;
}

long long OrdinalOf(const std::vector<AnsiString>& names, const AnsiString& name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (SameText(names[i], name)) return static_cast<long long>(i);
  // Not a valid ordinal; the decoders turn it into an error naming the unknown text.
  return -1;
}

}  // namespace

LayoutValue EncodeEnum(std::type_index type, long long ordinal) {
  const auto& names = NamesOf(type);
  if (ordinal < 0 || ordinal >= static_cast<long long>(names.size()))
    return LayoutValue::Int(ordinal);
  return LayoutValue::Ident(names[static_cast<std::size_t>(ordinal)]);
}

long long DecodeEnum(std::type_index type, const LayoutValue& v) {
  const auto& names = NamesOf(type);
  if (v.kind != LayoutValue::Kind::Identifier)
    throw EPropertyError("expected one of " + names.front() + "..." + names.back() + ", not " +
                         DescribeValue(v));
  long long ordinal = OrdinalOf(names, v.text);
  if (ordinal < 0) throw EPropertyError("unknown value '" + v.text + "'");
  return ordinal;
}

LayoutValue EncodeSet(std::type_index element, std::uint64_t bits) {
  const auto& names = NamesOf(element);
  std::vector<AnsiString> items;
  // Bit i stands for the name at position i, so bits 5 gives the first and third names. The limit
  // of 64 keeps the shift within the width of the integer.
  for (std::size_t i = 0; i < names.size() && i < 64; ++i)
    if (bits & (std::uint64_t{1} << i)) items.push_back(names[i]);
  return LayoutValue::SetOf(std::move(items));
}

std::uint64_t DecodeSet(std::type_index element, const LayoutValue& v) {
  const auto& names = NamesOf(element);
  if (v.kind != LayoutValue::Kind::Set)
    throw EPropertyError("expected a set such as [" + names.front() + "], not " + DescribeValue(v));
  std::uint64_t bits = 0;
  for (const AnsiString& item : v.items) {
    long long ordinal = OrdinalOf(names, item);
    if (ordinal < 0 || ordinal >= 64) throw EPropertyError("unknown set element '" + item + "'");
    // The second and fourth names give 2 | 8 = 10; repeating a name changes nothing.
    bits |= std::uint64_t{1} << ordinal;
  }
  return bits;
}

}  // namespace plat
