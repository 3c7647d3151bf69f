/*
 * Settles how a layout nests, both when reading and when writing. Controls nest by parent, which
 * must be a TWinControl. Components that are not controls have no parent here, so they are listed
 * under the root that owns them.
 */
#include "platform/ui/layout_parent.h"

#include "platform/ui/component.h"
#include "platform/ui/controls.h"

namespace plat {

bool SetLayoutParent(TComponent& child, TComponent& enclosing) {
  auto* control = dynamic_cast<TControl*>(&child);
  if (control == nullptr) return true;  // other components may stand anywhere
  auto* parent = dynamic_cast<TWinControl*>(&enclosing);
  if (parent == nullptr) return false;
  control->SetParent(parent);
  return true;
}

std::vector<TComponent*> LayoutChildren(TComponent& component, TComponent& root) {
  std::vector<TComponent*> out;
  // Child controls with another owner are left out, so they are not written as part of root's
  // layout.
  if (auto* window = dynamic_cast<TWinControl*>(&component))
    for (int i = 0; i < window->ControlCount(); ++i)
      if (window->Controls(i)->Owner() == &root) out.push_back(window->Controls(i));
  if (&component == &root)
    for (int i = 0; i < root.ComponentCount(); ++i)
      if (dynamic_cast<TControl*>(root.Components(i)) == nullptr) out.push_back(root.Components(i));
  return out;
}

}  // namespace plat
