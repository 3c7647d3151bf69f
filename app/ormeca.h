// The program's start-up: one copy at a time, the title, the five windows, the message loop.
#pragma once

// Steps up to the message loop: false when another copy already runs (nothing was created).
bool OrmecaStartUp();

// The steps after the single-instance check: the application initialised and titled, then the
// five windows in their order (the main window first, so it becomes the main form).
void CreateOrmecaWindows();

// The whole run: start-up, the message loop until the main window closes; the exit code (0).
int RunOrmeca();
