/*
 * Offers each message box to AskSeam before showing the Qt one, with null text taken as empty and
 * a null caption as "Error".
 */
#include "platform/sys/message_box.h"

#include "platform/qt/qt_sys_dialogs.h"
#include "platform/sys/interaction.h"

int MessageBoxA(HWND owner, const char* text, const char* caption, unsigned flags) {
  plat::Question q;
  q.kind = plat::DialogKind::MessageBox;
  q.text = text ? text : "";
  q.caption = caption ? caption : "Error";
  q.flags = flags;
  if (auto answer = plat::AskSeam(q)) return answer->result;
  return plat::qt::ShowMessageBox(owner, q.text, q.caption, flags);
}
