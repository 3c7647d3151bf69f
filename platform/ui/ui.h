// The controls, forms and application in one include.
#pragma once

#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/component.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursors.h"
#include "platform/ui/edit.h"
#include "platform/ui/forms.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/messages.h"
#include "platform/ui/paint_box.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_box.h"
#include "platform/ui/timer.h"
#include "platform/ui/tree_view.h"
