// How layouts nest: which component holds which in a layout (controls inside their parent,
// other components inside the root).
#pragma once

#include <vector>

class TComponent;

namespace plat {

// Gives a control read from a layout its parent, the component of the enclosing object.
// False when the child is a control and the enclosing component cannot hold controls.
bool SetLayoutParent(TComponent& child, TComponent& enclosing);

// The components written inside component's object when root is written: its child controls
// owned by root, in their order, and for root itself also the components it owns that are not
// controls.
std::vector<TComponent*> LayoutChildren(TComponent& component, TComponent& root);

}  // namespace plat
