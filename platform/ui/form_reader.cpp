/*
 * Builds a component tree from a parsed layout: it creates the children, sets properties, connects
 * events to the root's handlers and binds the root's fields by component name. The entry points
 * parse text or find a form's resource and pass the tree to a Reader, which serves one read.
 * Components stay in their loading state until the whole tree has been read, then leave it in
 * creation order. If reading the tree fails, the components made are deleted and the root is kept
 * for the caller.
 */
#include "platform/ui/form_reader.h"

#include <exception>
#include <memory>
#include <vector>

#include "platform/base/resources.h"
#include "platform/ui/component.h"
#include "platform/ui/forms.h"
#include "platform/ui/layout_parent.h"
#include "platform/ui/layout_text.h"
#include "platform/ui/published.h"

namespace plat {

namespace {

// Gives at least one part, even for an empty name, so callers may use back(). "Font.Name" gives
// "Font" and "Name". The parts are views into name and must not outlive it.
std::vector<std::string_view> SplitDots(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = name.find('.', start);
    parts.push_back(name.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

// "bitmap/logo0.bmp" -> resource BITMAP "LOGO0", extension ".bmp".
AnsiString ResourceFileBytes(const AnsiString& file, AnsiString& extension) {
  // Either slash separates the resource type from the file name; the first one counts.
  std::size_t slash = file.find_first_of("/\\");
  if (slash == AnsiString::npos)
    throw EPropertyError("'" + file + "' does not name a file under resources/ (type/file)");
  AnsiString type = UpperCase(file.substr(0, slash));
  AnsiString base = file.substr(slash + 1);
  // The last dot starts the extension: "a.b.bmp" gives the name "a.b" and the extension ".bmp".
  std::size_t dot = base.rfind('.');
  extension = dot == AnsiString::npos ? AnsiString() : base.substr(dot);
  if (dot != AnsiString::npos) base.resize(dot);
  ResourceBytes bytes = FindResource(type, base);
  if (!bytes) throw EPropertyError("no file '" + file + "' in the program's resources");
  // Copied with its explicit size, since file data may contain zero bytes.
  return AnsiString(reinterpret_cast<const char*>(bytes.data), bytes.size);
}

// Positions and sizes are added to one another while controls are aligned, scrolled and
// sized to their client areas; values of a layout stay far inside int for that.
constexpr long long kMaxExtent = 1 << 20;

// Decides by property name alone, ignoring case, so the limit applies to a property of such a name
// in whatever class it appears.
bool IsExtent(std::string_view name) {
  static constexpr std::string_view kExtents[] = {
      "Left",         "Top",         "Width",    "Height",    "ClientWidth",
      "ClientHeight", "Range",       "Position", "Increment", "Indent",
      "BevelWidth",   "BorderWidth", "Margin",   "Spacing",   "BitmapBorderWidth"};
  for (std::string_view e : kExtents)
    if (SameText(name, e)) return true;
  return false;
}

class Reader {
 public:
  Reader(TComponent& root, std::string_view source) : root_(root), source_(source) {}

  void Read(const LayoutObject& tree) {
    root_class_ = ClassOf(root_);
    if (root_class_ == nullptr)
      Fail(tree.line, "the class of the component to read is not published");
    // Checked before the root is touched, so a layout for another class leaves the root as it was.
    if (!SameText(tree.class_name, root_class_->name))
      Fail(tree.line, "the layout is for " + tree.class_name + ", not for " + root_class_->name);
    // The root enters its loading state before its name and properties are set, and heads loaded_,
    // so it is also the first to leave that state.
    root_.SetLoading();
    loaded_.push_back(&root_);
    try {
      Guard(tree.line, tree.name, "", [&] { root_.SetName(tree.name); });
      ReadObject(root_, *root_class_, tree);
      // Checked only after the whole tree is read, because a component at any depth may fill a
      // field of the root.
      for (const FieldInfo* f : root_class_->AllFields())
        if (!f->is_set(root_))
          Fail(tree.line, "no component " + f->name + " for the field of " + root_class_->name +
                              " of that name");
    } catch (...) {
      // Free what was made, newest first; the root itself stays, out of its loading state.
      for (auto it = created_.rbegin(); it != created_.rend(); ++it) delete *it;
      // Bound fields would otherwise point to the components just deleted.
      for (const FieldInfo* f : root_class_->AllFields()) f->clear(root_);
      root_.EndLoading();
      throw;
    }
    // Every component leaves its loading state, even when an earlier Loaded raises; the first
    // error is passed on afterwards.
    std::exception_ptr first_error;
    // Parents precede their children here, as each component is added before its own children are
    // read. Nothing is deleted in this phase: when an EndLoading raises, the tree stays built.
    for (TComponent* c : loaded_) {
      try {
        c->EndLoading();
      } catch (...) {
        if (!first_error) first_error = std::current_exception();
      }
    }
    if (first_error) std::rethrow_exception(first_error);
  }

 private:
  [[noreturn]] void Fail(int line, const AnsiString& what) const {
    throw EReadError(AnsiString(source_) + ", line " + IntToStr(line) + ": " + what);
  }

  // Runs fn, turning any error into one that names the layout, the line and the property.
  template <class Fn>
  void Guard(int line, const AnsiString& component, const AnsiString& property, Fn fn) {
    AnsiString where = property.empty() ? component : component + "." + property;
    try {
      fn();
    } catch (const EReadError&) {
      // Already names its layout and line, so it passes unchanged rather than getting a second
      // location in front.
      throw;
    } catch (const Exception& e) {
      Fail(line, where + ": " + e.Message());
    } catch (const std::exception& e) {
      Fail(line, where + ": " + e.what());
    }
  }

  // An object's own properties are set before its children are made, so children are added to a
  // parent that is already configured. Properties apply in the order of the layout.
  void ReadObject(TComponent& component, const ClassInfo& cls, const LayoutObject& obj) {
    for (const LayoutProperty& p : obj.properties)
      Guard(p.line, obj.name, p.name, [&] { ReadProperty(component, cls, p); });
    for (const LayoutObject& child : obj.children) ReadChild(component, child);
  }

  void ReadChild(TComponent& parent, const LayoutObject& obj) {
    const ClassInfo* cls = FindClass(obj.class_name);
    if (cls == nullptr) Fail(obj.line, "unknown class " + obj.class_name + " of " + obj.name);
    // A class can be published without a create function; it is known then, but not usable for a
    // child.
    if (!cls->create) Fail(obj.line, obj.class_name + " cannot be made by a layout");
    TComponent* component = nullptr;
    Guard(obj.line, obj.name, "", [&] {
      // The root owns every component, however deep it is nested; the place in the control tree
      // comes from SetLayoutParent below.
      component = cls->create(&root_);
      // Recorded right after creation, so that an error in any later step still has it deleted.
      created_.push_back(component);
      component->SetLoading();
      loaded_.push_back(component);
      component->SetName(obj.name);
      // A component without a field of its name is fine; the opposite case, a field without a
      // component, is reported at the end of Read.
      if (const FieldInfo* f = root_class_->FindField(obj.name)) f->bind(root_, component);
      // The parent is set before the component's properties are read, so they are applied to a
      // control already in its place.
      if (!SetLayoutParent(*component, parent))
        throw EPropertyError(parent.Name() + " cannot hold the control " + obj.name);
    });
    // Outside the guard above, since each property and each child reports its own line.
    ReadObject(*component, *cls, obj);
  }

  // Walks a dotted name to the object that holds the last part, then sets that part according to
  // its kind. Errors are thrown without a position; Guard in ReadObject adds the line and the full
  // property name.
  void ReadProperty(TObject& object, const ClassInfo& cls, const LayoutProperty& lp) {
    std::vector<std::string_view> path = SplitDots(lp.name);
    TObject* target = &object;
    const ClassInfo* target_class = &cls;
    // Stops before the last part: for "Font.Name" it steps into Font only, and Name is looked up
    // afterwards. A name without dots skips the loop.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
      const PropInfo* p = target_class->FindProperty(path[i]);
      if (p == nullptr)
        throw EPropertyError(target_class->name + " has no property '" + AnsiString(path[i]) + "'");
      if (p->kind != PropKind::Object)
        throw EPropertyError(AnsiString(path[i]) + " has no properties of its own");
      target = p->object(*target);
      if (target == nullptr) throw EPropertyError(AnsiString(path[i]) + " is not set");
      // Taken from the object actually found, so the next part is looked up among the properties
      // of its own class.
      target_class = ClassOf(*target);
      if (target_class == nullptr)
        throw EPropertyError("the class of " + AnsiString(path[i]) + " is not published");
    }
    const PropInfo* p = target_class->FindProperty(path.back());
    if (p == nullptr)
      throw EPropertyError(target_class->name + " has no property '" + AnsiString(path.back()) +
                           "'");
    const LayoutValue& v = lp.value;
    switch (p->kind) {
      case PropKind::Value:
        // Only integers are checked; values of other kinds go straight to the setter. kMaxExtent
        // is 1048576, so a Width of 1048576 passes and 1048577 is refused, as is anything below
        // -1048576.
        if (v.kind == LayoutValue::Kind::Integer && IsExtent(p->name) &&
            (v.integer < -kMaxExtent || v.integer > kMaxExtent)) {
          throw EPropertyError("the value " + IntToStr(v.integer) + " is out of range (" +
                               IntToStr(-kMaxExtent) + " to " + IntToStr(kMaxExtent) + ")");
        }
        p->set(*target, v, *p);
        return;
      case PropKind::Event: {
        if (v.kind != LayoutValue::Kind::Identifier)
          throw EPropertyError("an event takes the name of a handler, not " + DescribeValue(v));
        // Handlers belong to the root's class, even when the event is on a nested component or a
        // subobject.
        const HandlerInfo* h = root_class_->FindHandler(v.text);
        if (h == nullptr) throw EPropertyError(root_class_->name + " has no handler " + v.text);
        // The types must match before make binds the handler to the root and the event receives
        // it.
        if (h->event_type != p->event_type)
          throw EPropertyError("the handler " + v.text + " does not fit the event " + p->name);
        p->set_event(*target, h->make(root_));
        return;
      }
      case PropKind::Object: {
        TObject* sub = p->object(*target);
        // A missing subobject gives a null class too, so the test below covers both an unset
        // object and one that cannot load data.
        const ClassInfo* sub_class = sub != nullptr ? ClassOf(*sub) : nullptr;
        if (sub_class == nullptr || !sub_class->load_data)
          throw EPropertyError(p->name + " takes no value of its own; set its properties (" +
                               p->name + ".Name = ...)");
        if (v.kind == LayoutValue::Kind::Binary) {
          // Data written in the layout itself has no file name, hence the empty extension.
          sub_class->load_data(*sub, v.text, "");
        } else if (v.kind == LayoutValue::Kind::String) {
          AnsiString extension;
          AnsiString bytes = ResourceFileBytes(v.text, extension);
          // The extension goes along with the bytes: "bitmap/logo0.bmp" passes ".bmp".
          sub_class->load_data(*sub, bytes, extension);
        } else {
          throw EPropertyError("expected binary data or the name of a resource file, not " +
                               DescribeValue(v));
        }
        return;
      }
    }
  }

  TComponent& root_;
  // A view, not a copy: the text it names must last as long as the Reader.
  std::string_view source_;
  const ClassInfo* root_class_ = nullptr;
  // Holds the root as well, while created_ leaves it out; the cleanup in Read relies on that to
  // spare the root.
  std::vector<TComponent*> loaded_;
  std::vector<TComponent*> created_;
};

}  // namespace

void ReadLayoutTree(TComponent& root, const LayoutObject& tree, std::string_view source) {
  Reader(root, source).Read(tree);
}

void ReadLayoutText(TComponent& root, std::string_view text, std::string_view source) {
  // Parsing finishes before the root is touched, so a syntax error leaves it unchanged.
  ReadLayoutTree(root, ParseLayout(text, source), source);
}

// Makes the component from the class named in the text and reads it as a root of its own: fields
// and handlers are looked up in its class, not in the owner's.
TComponent* ReadComponentText(std::string_view text, TComponent* owner, std::string_view source) {
  LayoutObject tree = ParseLayout(text, source);
  const ClassInfo* cls = FindClass(tree.class_name);
  if (cls == nullptr || !cls->create)
    throw EReadError(AnsiString(source) + ", line " + IntToStr(tree.line) + ": unknown class " +
                     tree.class_name);
  // Read never deletes its root, so this pointer frees the new component when reading fails; on
  // success the caller receives it.
  std::unique_ptr<TComponent> made(cls->create(owner));
  ReadLayoutTree(*made, tree, source);
  return made.release();
}

}  // namespace plat

namespace plat {

void ReadFormLayout(TCustomForm& form) {
  const ClassInfo* cls = ClassOf(form);
  // The class library's own form classes have no layout of their own.
  if (cls == nullptr || cls->type == typeid(TForm) || cls->type == typeid(TCustomForm)) return;
  // The resource is named after the class in capitals: a published TMainForm reads the LAYOUT
  // resource "TMAINFORM".
  AnsiString name = AnsiUpperCase(cls->name);
  ResourceBytes bytes = FindResource("LAYOUT", name);
  if (!bytes) throw EReadError("Resource " + name + " not found");
  // Parsed in place from the resource bytes. The resource name also serves as the source named in
  // error messages.
  ReadLayoutText(form, std::string_view(reinterpret_cast<const char*>(bytes.data), bytes.size),
                 name);
}

}  // namespace plat
