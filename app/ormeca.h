// The program's start-up: one copy at a time, the title, the five windows, the message loop.
#pragma once

// Steps up to the message loop: false when another copy already runs (nothing was created).
bool OrmecaStartUp();

// The whole run: start-up, the message loop until the main window closes; the exit code (0).
int RunOrmeca();
