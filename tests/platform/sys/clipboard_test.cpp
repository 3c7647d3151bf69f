#include "platform/sys/clipboard.h"

#include <gtest/gtest.h>

#include "platform/base/ansi_string.h"

namespace {

TEST(ClipboardText, RoundTripsWindows1252Text) {
  const AnsiString text = "Conteúdo copiado: ação, “aspas” e €\n2ª linha"_ansi;
  Clipboard()->SetAsText(text);
  EXPECT_EQ(Clipboard()->AsText(), text);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
}

TEST(ClipboardText, ChangesInsideOpenAndCloseArriveTogetherAtTheLastClose) {
  Clipboard()->SetAsText("antes");
  Clipboard()->Open();
  Clipboard()->Open();
  Clipboard()->Clear();
  Clipboard()->SetAsText("depois");
  Clipboard()->Close();
  // Still open once: what this process reads is the new text, the desktop's is not yet set.
  EXPECT_EQ(Clipboard()->AsText(), "depois");
  Clipboard()->Close();
  EXPECT_EQ(Clipboard()->AsText(), "depois");
  // A Close too many does nothing.
  Clipboard()->Close();
  Clipboard()->Clear();
  EXPECT_EQ(Clipboard()->AsText(), "");
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
}

TEST(ClipboardBitmap, RefusesOtherFormatsAndNoHandle) {
  EXPECT_THROW(Clipboard()->SetAsHandle(CF_TEXT, 0), EInvalidOperation);
  EXPECT_THROW(Clipboard()->SetAsHandle(CF_BITMAP, 0), EInvalidOperation);
}

}  // namespace
