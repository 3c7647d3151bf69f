// Builds components from a window layout (format: platform/ui/layout_format.md; what a class
// publishes: platform/ui/published.h).
//
// Reading a layout into a root component (a window):
// 1. the root object's class must be the root's registered class; the root takes its name;
// 2. each nested object is created by its registered class, owned by the root, named, stored in
//    the root's field of that name (when the root's class registered one) and, when it is a
//    control, given the enclosing object as its parent;
// 3. every component is in csLoading (SetLoading) from its creation until the whole layout is
//    read, so its setters know they are being read;
// 4. properties are set through their setters in the layout's order; a nested property
//    (Font.Name) changes the sub-object in place; an event takes the root's handler of that
//    name;
// 5. then, in reading order (the root first), each component's EndLoading clears csLoading and
//    runs its Loaded.
// Every error is an EReadError naming the layout, the line and the component's property:
// "TFORMX, line 12: pTop.Colour: TPanel has no property 'Colour'". When reading fails, the
// components made so far are freed and the root leaves csLoading.
#pragma once

#include <string_view>

#include "platform/base/ansi_string.h"

class TComponent;
class TCustomForm;

namespace plat {

struct LayoutObject;

// Reads the LAYOUT resource of the form's class (its registered name in upper case) into the
// form. A plain TForm, or a class the registry does not know, has no layout and is left as
// its constructor made it. Called by TApplication::CreateForm before the form's OnCreate.
void ReadFormLayout(TCustomForm& form);

// Reads layout text into an existing root component; source names the layout in errors.
void ReadLayoutText(TComponent& root, std::string_view text, std::string_view source);
void ReadLayoutTree(TComponent& root, const LayoutObject& tree, std::string_view source);

// Creates the root component from the layout's first object (its registered class, with the
// given owner) and reads the layout into it.
TComponent* ReadComponentText(std::string_view text, TComponent* owner, std::string_view source);

}  // namespace plat
