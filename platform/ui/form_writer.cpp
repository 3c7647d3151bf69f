/*
 * Walks a component tree recursively into LayoutObject nodes, which LayoutToText then renders as
 * text. One Writer serves one root: Component builds a node and calls itself for what
 * LayoutChildren returns, while Properties fills that node's flat property list. The root is kept
 * throughout because both the choice of children and the naming of event handlers depend on it.
 */
#include "platform/ui/form_writer.h"

#include "platform/ui/component.h"
#include "platform/ui/layout_parent.h"
#include "platform/ui/published.h"

namespace plat {

namespace {

class Writer {
 public:
  explicit Writer(TComponent& root) : root_(root) {}

  LayoutObject Component(TComponent& component) {
    const ClassInfo* cls = ClassOf(component);
    // The root may lack a create function, since a layout can be read into an existing root; a
    // nested component needs one, or the reader could not make it again.
    if (cls == nullptr || (&component != &root_ && !cls->create))
      throw EWriteError("The class of " + component.Name() + " is not published");
    LayoutObject obj;
    obj.name = component.Name();
    obj.class_name = cls->name;
    Properties(component, *cls, "", obj);
    for (TComponent* child : LayoutChildren(component, root_))
      obj.children.push_back(Component(*child));
    return obj;
  }

 private:
  void Properties(TObject& object, const ClassInfo& cls, const AnsiString& prefix,
                  LayoutObject& out) {
    for (const PropInfo* p : cls.AllProperties()) {
      if (p->stored && !p->stored(object)) continue;
      AnsiString name = prefix + p->name;
      switch (p->kind) {
        case PropKind::Value: {
          LayoutValue v = p->get(object, *p);
          // A property with no declared default is written whatever its value.
          if (p->default_value && v.SameAs(p->default_value(*p))) continue;
          out.properties.push_back({name, std::move(v), 0});
          break;
        }
        case PropKind::Event: {
          auto bound = p->bound_handler(object);
          // Only the root's own handlers have a name that a layout of the root can bind.
          if (bound && bound->second == &root_)
            out.properties.push_back({name, LayoutValue::Ident(bound->first), 0});
          break;
        }
        case PropKind::Object: {
          TObject* sub = p->object(object);
          const ClassInfo* sub_class = sub != nullptr ? ClassOf(*sub) : nullptr;
          // A null or unpublished sub-object is left out silently, whereas an unpublished
          // component throws.
          if (sub_class == nullptr) continue;
          if (sub_class->save_data) {
            AnsiString bytes = sub_class->save_data(*sub);
            if (!bytes.empty()) out.properties.push_back({name, LayoutValue::Bytes(bytes), 0});
          } else {
            // Sub-properties join the same list, so only the dotted prefix shows the nesting.
            Properties(*sub, *sub_class, name + ".", out);
          }
          break;
        }
      }
    }
  }

  TComponent& root_;
};

}  // namespace

LayoutObject WriteLayoutTree(TComponent& root) {
  return Writer(root).Component(root);
}

AnsiString WriteLayoutText(TComponent& root) {
  return LayoutToText(WriteLayoutTree(root));
}

}  // namespace plat
