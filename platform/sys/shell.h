// Opening an address in the desktop's own program (the web browser for a web address).
#pragma once

#include <cstdint>

#include "platform/gdi/win_types.h"

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;

// Failure results (all 32 or less).
constexpr std::intptr_t SE_ERR_FNF = 2;  // no opener program found
constexpr std::intptr_t SE_ERR_ACCESSDENIED = 5;
constexpr std::intptr_t SE_ERR_OOM = 8;
constexpr std::intptr_t SE_ERR_NOASSOC = 31;  // the opener could not open the address

// verb "open" (or null) runs the desktop's URL opener (xdg-open, found on PATH) with `file` as
// its one argument, without a shell. Returns a value above 32 on success, 32 or less when there
// is no opener, it could not be started or it reported failure. params, directory and show are
// accepted and ignored.
std::intptr_t ShellExecuteA(HWND owner, const char* verb, const char* file, const char* params,
                            const char* directory, int show);
