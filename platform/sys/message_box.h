// Message boxes: MessageBoxA shows a real box with the icon its flags ask for, or, when a test
// has installed an answerer (platform/sys/interaction.h), hands the question to it.
#pragma once

#include "platform/gdi/win_types.h"

// Buttons.
constexpr unsigned MB_OK = 0x00000000;
constexpr unsigned MB_OKCANCEL = 0x00000001;
constexpr unsigned MB_YESNO = 0x00000004;
// Icons.
constexpr unsigned MB_ICONERROR = 0x00000010;
constexpr unsigned MB_ICONSTOP = MB_ICONERROR;
constexpr unsigned MB_ICONHAND = MB_ICONERROR;
constexpr unsigned MB_ICONQUESTION = 0x00000020;
constexpr unsigned MB_ICONWARNING = 0x00000030;
constexpr unsigned MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr unsigned MB_ICONINFORMATION = 0x00000040;
constexpr unsigned MB_ICONASTERISK = MB_ICONINFORMATION;
// Modality.
constexpr unsigned MB_APPLMODAL = 0x00000000;
constexpr unsigned MB_SYSTEMMODAL = 0x00001000;
constexpr unsigned MB_TASKMODAL = 0x00002000;

// Results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// text and caption are Windows-1252; a null caption shows "Error" as the system does.
int MessageBoxA(HWND owner, const char* text, const char* caption, unsigned flags);
