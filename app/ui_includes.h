// What the windows use of the platform, in one include.
#pragma once

#include "controls/button/ColorButton.h"
#include "platform/base/base.h"
#include "platform/gdi/gdi.h"
#include "platform/html/html_viewer.h"
#include "platform/sys/clipboard.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/interaction.h"
#include "platform/sys/message_box.h"
#include "platform/sys/printer.h"
#include "platform/sys/shell.h"
#include "platform/sys/single_instance.h"
#include "platform/ui/published.h"
#include "platform/ui/ui.h"
