/*
 * These tests write the form that carries one button to layout text and look for fragments in it,
 * or read such text back and inspect the components it creates. They cover how a kind and the
 * properties it presets share the text, what happens when a caption comes before the kind, and
 * whether nested skin settings survive a full trip. The first and last test start from the
 * fixture's live button, while the middle one builds its own form from text.
 */
#include <gtest/gtest.h>

#include <memory>

#include "controls/button/ColorButton.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/form_reader.h"
#include "platform/ui/form_writer.h"
#include "platform/ui/forms.h"
#include "tests/controls/button/button_on_form.h"

namespace {

using LayoutTest = ButtonOnForm;

// A plain substring search over the whole form's text, so a negative check also demands that the
// form itself writes no such line.
bool Holds(const AnsiString& text, const char* line) {
  return text.find(line) != AnsiString::npos;
}

}  // namespace

TEST_F(LayoutTest, WriterLeavesOutWhatThePresetGoverns) {
  button->SetKind(bkOK);
  AnsiString text = plat::WriteLayoutText(*form);
  EXPECT_TRUE(Holds(text, "Kind = bkOK")) << text;
  EXPECT_FALSE(Holds(text, "ModalResult")) << text;
  EXPECT_FALSE(Holds(text, "Default")) << text;
  EXPECT_FALSE(Holds(text, "Glyph")) << text;
  EXPECT_FALSE(Holds(text, "NumGlyphs")) << text;
  EXPECT_FALSE(Holds(text, "Caption = ")) << text;

  // A caption that differs from the (empty) preset caption is written.
  button->SetCaption("OK");
  text = plat::WriteLayoutText(*form);
  EXPECT_TRUE(Holds(text, "Caption = 'OK'")) << text;
  EXPECT_TRUE(Holds(text, "Kind = bkOK")) << text;

  // Custom again: the properties are written by their defaults alone.
  button->SetKind(bkCustom);
  text = plat::WriteLayoutText(*form);
  // The equals sign matters: the button is named bKind, so searching for the bare word would match
  // its object line.
  EXPECT_FALSE(Holds(text, "Kind =")) << text;
  // Going back to custom keeps the values that bkOK had put in place. With no kind to imply them,
  // they now have to appear in the text.
  EXPECT_TRUE(Holds(text, "Default = True")) << text;
  EXPECT_TRUE(Holds(text, "ModalResult = ")) << text;
  EXPECT_TRUE(Holds(text, "NumGlyphs = 2")) << text;
  EXPECT_TRUE(Holds(text, "Glyph =")) << text;
  EXPECT_FALSE(Holds(text, "Cancel")) << text;
}

TEST_F(LayoutTest, LoadingKeepsACaptionReadBeforeTheKind) {
  std::unique_ptr<TComponent> root(
      plat::ReadComponentText("object formKinds: TForm\n"
                              "  object bYes: TColorBitBtn\n"
                              "    Caption = 'Sim'\n"
                              "    Kind = bkYes\n"
                              "  end\n"
                              "  object bNo: TColorBitBtn\n"
                              "    Kind = bkNo\n"
                              "  end\n"
                              "end\n",
                              nullptr, "kinds test"));
  auto* yes = dynamic_cast<TColorBitBtn*>(root->FindComponent("bYes"));
  auto* no = dynamic_cast<TColorBitBtn*>(root->FindComponent("bNo"));
  ASSERT_NE(yes, nullptr);
  ASSERT_NE(no, nullptr);
  EXPECT_EQ(yes->Caption(), "Sim");
  EXPECT_EQ(yes->GetKind(), bkYes);
  EXPECT_EQ(yes->ModalResult(), mrYes);
  // With no caption line, the empty preset caption stays.
  EXPECT_EQ(no->Caption(), "");
  // The text has no Cancel line, so this value can come only from the kind.
  EXPECT_TRUE(no->Cancel());
}

TEST_F(LayoutTest, SkinSettingsRoundTripThroughALayout) {
  TBitmap skin;
  skin.LoadFromResourceName(HInstance, "SKINUP");
  button->BitmapButton->ImageUp()->SetGraphic(&skin);
  button->BitmapButton->SetUseBitmaps(true);
  button->BitmapButton->SetBitmapBorderWidth(4);
  button->SetColor(clAqua);
  button->SetMargin(2);
  AnsiString text = plat::WriteLayoutText(*form);
  EXPECT_TRUE(Holds(text, "BitmapButton.UseBitmaps = True")) << text;
  EXPECT_TRUE(Holds(text, "BitmapButton.DrawText = True")) << text;
  EXPECT_TRUE(Holds(text, "BitmapButton.BitmapBorderWidth = 4")) << text;
  EXPECT_TRUE(Holds(text, "BitmapButton.ImageUp =")) << text;
  EXPECT_FALSE(Holds(text, "BitmapButton.ImageDn")) << text;  // holds no graphic
  EXPECT_FALSE(Holds(text, "OnChange")) << text;

  // Reading builds a second form from the text alone, so nothing below can be satisfied by the
  // original button.
  std::unique_ptr<TComponent> copy(plat::ReadComponentText(text, nullptr, "round trip"));
  auto* read = dynamic_cast<TColorBitBtn*>(copy->FindComponent("bKind"));
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->BitmapButton->UseBitmaps());
  EXPECT_EQ(read->BitmapButton->BitmapBorderWidth(), 4);
  // 132 is the width of SKINUP, which shows that the picture itself went through the text.
  EXPECT_EQ(read->BitmapButton->ImageUp()->Width(), 132);
  EXPECT_EQ(read->Color(), clAqua);
  EXPECT_EQ(read->Margin(), 2);
}
