// The runtime core in one include.
#pragma once

#include "platform/base/ansi_string.h"
#include "platform/base/containers.h"
#include "platform/base/exceptions.h"
#include "platform/base/files.h"
#include "platform/base/object.h"
#include "platform/base/set.h"
#include "platform/base/streams.h"
#include "platform/base/string_list.h"
