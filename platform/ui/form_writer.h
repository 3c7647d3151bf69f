// Writes components back as a window layout (format: platform/ui/layout_format.md).
//
// The root's object holds its published properties, then one object per child: its child
// controls owned by the root, in their order, and the other components the root owns.
// A property is written only while its stored rule holds and its value differs from its
// declared default (platform/ui/published.h); an event only when a layout bound it to one of
// the root's handlers by name; a sub-object (Font) as its own properties (Font.Name = ...),
// a picture as binary data. Reading the text back (form_reader.h) gives the same values.
#pragma once

#include "platform/base/ansi_string.h"
#include "platform/ui/layout_text.h"

class TComponent;

namespace plat {

// Raises EWriteError when the root or one of its components is of a class that is not
// published.
LayoutObject WriteLayoutTree(TComponent& root);
AnsiString WriteLayoutText(TComponent& root);

}  // namespace plat
