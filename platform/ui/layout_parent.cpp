#include "platform/ui/layout_parent.h"

#include "platform/ui/component.h"

namespace plat {

bool SetLayoutParent(TComponent&, TComponent&) {
  return true;
}

std::vector<TComponent*> LayoutChildren(TComponent& component, TComponent& root) {
  std::vector<TComponent*> out;
  if (&component == &root)
    for (int i = 0; i < root.ComponentCount(); ++i) out.push_back(root.Components(i));
  return out;
}

}  // namespace plat
