/*
 * Checks that components written as form layout text come back as live objects with the properties
 * the text gives. Each test passes a literal to plat::ReadComponentText without an owner, holds
 * the result in a unique_ptr and casts it to the expected class before reading its properties. No
 * window is shown.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/html/html_viewer.h"
#include "platform/sys/dialogs.h"
#include "platform/ui/form_reader.h"

namespace {

// The main window's layout text for its page view and print dialog.
TEST(HTMLViewerLayout, TheMainWindowsSettingsReadIntoTheView) {
  const char* text = R"(object HTMLViewer: THTMLViewer
  Left = 0
  Top = 22
  Width = 607
  Height = 254
  TabStop = False
  BorderStyle = htFocused
  DefBackground = clWhite
  DefFontName = 'Times New Roman'
  DefPreFontName = 'Courier New'
  DefFontSize = 11
  HistoryMaxCount = 0
  NoSelect = False
  CharSet = DEFAULT_CHARSET
  PrintMarginLeft = 2.0
  PrintMarginRight = 2.0
  PrintMarginTop = 2.5
  PrintMarginBottom = 2.0
  PrintScale = 1.0
end
)";
  // With a null owner nothing else frees the component, so the unique_ptr does.
  std::unique_ptr<TComponent> c(plat::ReadComponentText(text, nullptr, "test"));
  auto* v = dynamic_cast<THTMLViewer*>(c.get());
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->DefBackground(), clWhite);
  EXPECT_EQ(v->DefFontSize(), 11);
  EXPECT_EQ(v->DefFontName(), "Times New Roman");
  EXPECT_EQ(v->DefPreFontName(), "Courier New");
  // The top margin is the only one that is not 2.0, so a value read into the wrong margin would
  // show here.
  EXPECT_DOUBLE_EQ(v->PrintMarginTop(), 2.5);
  EXPECT_DOUBLE_EQ(v->PrintScale(), 1.0);
  EXPECT_EQ(v->Width(), 607);
}

TEST(DialogLayout, SaveAndPrintDialogsRead) {
  std::unique_ptr<TComponent> s(plat::ReadComponentText(R"(object Save: TSaveDialog
  DefaultExt = 'jpg'
  Filter = 'Imagem JPEG|*.jpg|Imagem Bitmap|*.bmp'
  Options = [ofOverwritePrompt, ofHideReadOnly, ofPathMustExist]
end
)",
                                                        nullptr, "test"));
  auto* save = dynamic_cast<TSaveDialog*>(s.get());
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->DefaultExt(), "jpg");
  EXPECT_EQ(save->Filter(), "Imagem JPEG|*.jpg|Imagem Bitmap|*.bmp");
  // The parentheses keep the macro from splitting the set at its commas.
  EXPECT_EQ(save->Options(), (TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofPathMustExist}));
  std::unique_ptr<TComponent> p(plat::ReadComponentText(R"(object PrintDialog: TPrintDialog
  Options = []
end
)",
                                                        nullptr, "test"));
  // An empty option set must read without error; only the class is checked.
  EXPECT_NE(dynamic_cast<TPrintDialog*>(p.get()), nullptr);
}

}  // namespace
