// The graphics layer in one include.
#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/colors.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/graphic.h"
#include "platform/gdi/graphics_objects.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/image_list.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/persistent.h"
#include "platform/gdi/png_image.h"
#include "platform/gdi/win_types.h"
