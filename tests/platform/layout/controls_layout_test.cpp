// Layouts of the platform's own controls: nesting, fonts, pictures, events, defaults.
#include <gtest/gtest.h>

#include <memory>

#include "platform/base/resources.h"
#include "platform/gdi/bitmap.h"
#include "platform/html/html_viewer.h"
#include "platform/sys/dialogs.h"
#include "platform/ui/button.h"
#include "platform/ui/edit.h"
#include "platform/ui/form_reader.h"
#include "platform/ui/form_writer.h"
#include "platform/ui/forms.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/published.h"
#include "platform/ui/scroll_box.h"
#include "platform/ui/timer.h"
#include "platform/ui/tree_view.h"

// Window class that the tests in this file load from text. Each component field starts null, so a
// non-null pointer after a read shows that the reader bound it by name. The fields are plain
// pointers that free nothing; the components belong to the form.
class TformLayoutTest : public TForm {
 public:
  explicit TformLayoutTest(TComponent* owner) : TForm(owner) {}
  TPanel* pTop = nullptr;
  TPanel* pInner = nullptr;
  TLabel* lTitle = nullptr;
  TImage* iLogo = nullptr;
  TButton* bGo = nullptr;
  TEdit* eWord = nullptr;
  TTimer* timerTick = nullptr;
  TTreeView* tree = nullptr;
  TScrollBox* scroll = nullptr;
  // Keeps the sender, so a test can call the event and see that it reached this very window.
  void bGoClick(TObject* sender) { clicked = sender; }
  void eWordKeyPress(TObject*, char& key) { key = 0; }
  void treeChange(TObject*, TTreeNode*) {}
  void FormCreate(TObject*) {}
  // Not published, so no layout can set it; it stays null until bGoClick runs.
  TObject* clicked = nullptr;
};

// The strings are what layout text is matched against: a Field name equals an object's name, as in
// "object bGo: TButton", and a Handler name equals an event's value, as in "OnClick = bGoClick".
// Renaming one side alone breaks the binding.
PUBLISHED_CLASS(TformLayoutTest, TForm) {
  Field("pTop", &TformLayoutTest::pTop);
  Field("pInner", &TformLayoutTest::pInner);
  Field("lTitle", &TformLayoutTest::lTitle);
  Field("iLogo", &TformLayoutTest::iLogo);
  Field("bGo", &TformLayoutTest::bGo);
  Field("eWord", &TformLayoutTest::eWord);
  Field("timerTick", &TformLayoutTest::timerTick);
  Field("tree", &TformLayoutTest::tree);
  Field("scroll", &TformLayoutTest::scroll);
  Handler("bGoClick", &TformLayoutTest::bGoClick);
  Handler("eWordKeyPress", &TformLayoutTest::eWordKeyPress);
  Handler("treeChange", &TformLayoutTest::treeChange);
  Handler("FormCreate", &TformLayoutTest::FormCreate);
}

namespace {

// A 2 by 1 bitmap file, 24 bits: one blue pixel, one red one.
AnsiString TinyBmp() {
  // The sizes inside must agree with the array: 14 bytes of file header and 40 of info header put
  // the pixels at 54, and one row of 8 bytes brings the file to 62.
  const unsigned char bytes[] = {
      'B', 'M', 62, 0, 0, 0, 0, 0, 0,   0, 54, 0, 0, 0,           // file header
      40,  0,   0,  0, 2, 0, 0, 0, 1,   0, 0,  0, 1, 0,   24, 0,  // info header
      0,   0,   0,  0, 8, 0, 0, 0, 0,   0, 0,  0, 0, 0,   0,  0,
      0,   0,   0,  0, 0, 0, 0, 0, 255, 0, 0,  0, 0, 255, 0,  0};  // one row, padded to 8
  // The length is passed because the bytes contain zeros; read as a C string, the picture would
  // end after its first three bytes.
  return AnsiString(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Gives two upper-case digits per byte, high half first: 62 becomes "3E". This is the form a
// layout's braces take for binary data.
AnsiString Hex(const AnsiString& bytes) {
  static const char d[] = "0123456789ABCDEF";
  AnsiString out;
  // The bytes must be taken as unsigned: with a signed char, 255 would be -1 and the shift would
  // give a negative index into d.
  for (unsigned char b : bytes) {
    out += d[b >> 4];
    out += d[b & 15];
  }
  return out;
}

// Layout shared by the tests below, which rely on its details: controls three levels deep, one
// label with a font of its own inside a panel that sets none, a picture spliced in as hexadecimal,
// and some values that equal their defaults. Changing it can alter what the round trip test
// expects to be left out.
AnsiString FormText() {
  return "object formLayoutTest: TformLayoutTest\n"
         "  Caption = 'Teste'\n"
         "  ClientWidth = 320\n"
         "  ClientHeight = 200\n"
         "  BorderIcons = [biSystemMenu]\n"
         "  BorderStyle = bsSingle\n"
         "  Position = poScreenCenter\n"
         "  Font.Name = 'Arial'\n"
         "  Font.Height = -11\n"
         "  OnCreate = FormCreate\n"
         "  object pTop: TPanel\n"
         "    Left = 0\n"
         "    Top = 0\n"
         "    Width = 320\n"
         "    Height = 40\n"
         "    Align = alTop\n"
         "    BevelOuter = bvNone\n"
         "    Color = clWhite\n"
         "    object pInner: TPanel\n"
         "      Left = 4\n"
         "      Top = 4\n"
         "      Width = 100\n"
         "      Height = 30\n"
         "      BevelInner = bvLowered\n"
         "      object lTitle: TLabel\n"
         "        Left = 2\n"
         "        Top = 2\n"
         "        Caption = 'Cr'#233'ditos'\n"
         "        Font.Height = -15\n"
         "        Font.Name = 'Arial'\n"
         "        Font.Style = [fsBold]\n"
         "        ParentFont = False\n"
         "        Transparent = True\n"
         "      end\n"
         "    end\n"
         "    object iLogo: TImage\n"
         "      Left = 200\n"
         "      Top = 0\n"
         "      Width = 2\n"
         "      Height = 1\n"
         "      Picture = {" +
         Hex(TinyBmp()) +
         "}\n"
         "    end\n"
         "  end\n"
         "  object bGo: TButton\n"
         "    Left = 8\n"
         "    Top = 50\n"
         "    Caption = '&Procurar'\n"
         "    Cursor = 1\n"
         "    ModalResult = 1\n"
         "    TabOrder = 1\n"
         "    OnClick = bGoClick\n"
         "  end\n"
         "  object eWord: TEdit\n"
         "    Left = 8\n"
         "    Top = 80\n"
         "    TabOrder = 0\n"
         "    OnKeyPress = eWordKeyPress\n"
         "  end\n"
         "  object tree: TTreeView\n"
         "    Left = 100\n"
         "    Top = 50\n"
         "    HideSelection = False\n"
         "    Indent = 19\n"
         "    ReadOnly = True\n"
         "    OnChange = treeChange\n"
         "  end\n"
         "  object scroll: TScrollBox\n"
         "    Top = 150\n"
         "    HorzScrollBar.Visible = True\n"
         "    VertScrollBar.Visible = False\n"
         "    BorderStyle = bsNone\n"
         "  end\n"
         "  object timerTick: TTimer\n"
         "    Enabled = False\n"
         "    Interval = 200\n"
         "  end\n"
         "end\n";
}

}  // namespace

TEST(ControlsLayout, ReadsNestedControlsFontsPictureAndEvents) {
  auto form = std::make_unique<TformLayoutTest>(nullptr);
  // The last argument names the source of the text for error messages; the form itself is passed
  // in already made and gets filled.
  plat::ReadLayoutText(*form, FormText(), "TFORMLAYOUTTEST");
  EXPECT_EQ(form->Name(), "formLayoutTest");
  EXPECT_EQ(form->Caption(), "Teste");
  EXPECT_EQ(form->ClientWidth(), 320);
  EXPECT_EQ(form->BorderIcons(), TBorderIcons{biSystemMenu});
  EXPECT_EQ(form->BorderStyle(), bsSingle);
  // Stops here if the nested panel was not bound, since the lines below follow the pointer.
  ASSERT_NE(form->pInner, nullptr);
  // Parent follows the nesting in the text, while Owner is the form at whatever depth: lTitle sits
  // in pInner, which sits in pTop, yet the form owns it. A timer is no control, so only its owner
  // is checked.
  EXPECT_EQ(form->pTop->Parent(), form.get());
  EXPECT_EQ(form->pInner->Parent(), form->pTop);
  EXPECT_EQ(form->lTitle->Parent(), form->pInner);
  EXPECT_EQ(form->iLogo->Parent(), form->pTop);
  EXPECT_EQ(form->lTitle->Owner(), form.get());
  EXPECT_EQ(form->timerTick->Owner(), form.get());
  EXPECT_EQ(form->pTop->Align(), alTop);
  EXPECT_EQ(form->pTop->Color(), clWhite);
  EXPECT_EQ(form->pInner->BevelInner(), bvLowered);
  // #233 in the text is the byte E9. The literal is split because "d" is also a hexadecimal digit
  // and would be taken into the \xE9 escape.
  EXPECT_EQ(form->lTitle->Caption(),
            "Cr\xE9"
            "ditos");
  EXPECT_EQ(form->lTitle->Font()->Height(), -15);
  EXPECT_EQ(form->lTitle->Font()->Style(), TFontStyles{fsBold});
  EXPECT_TRUE(form->lTitle->Transparent());
  EXPECT_EQ(form->Font()->Name(), "Arial");
  ASSERT_NE(form->iLogo->Picture()->Graphic(), nullptr);
  EXPECT_EQ(form->iLogo->Picture()->Width(), 2);
  EXPECT_EQ(form->iLogo->Picture()->Height(), 1);
  EXPECT_EQ(form->bGo->Caption(), "&Procurar");
  EXPECT_EQ(form->bGo->Cursor(), 1);
  EXPECT_EQ(form->bGo->ModalResult(), 1);
  EXPECT_TRUE(form->tree->ReadOnly());
  EXPECT_FALSE(form->tree->HideSelection());
  EXPECT_EQ(form->tree->Indent(), 19);
  EXPECT_TRUE(form->scroll->HorzScrollBar()->Visible());
  EXPECT_FALSE(form->scroll->VertScrollBar()->Visible());
  EXPECT_FALSE(form->timerTick->Enabled());
  EXPECT_EQ(form->timerTick->Interval(), 200u);
  ASSERT_TRUE(form->bGo->OnClick);
  // Calling through the event, not the method, proves that the handler name was resolved to this
  // instance.
  form->bGo->OnClick(form->bGo);
  EXPECT_EQ(form->clicked, form->bGo);
  ASSERT_TRUE(form->eWord->OnKeyPress);
  EXPECT_TRUE(form->tree->OnChange);
  EXPECT_TRUE(form->OnCreate);
}

// Reads the layout, writes it, reads that into a second window and writes again.
TEST(ControlsLayout, WritingAndReadingAWindowKeepsItsValues) {
  auto form = std::make_unique<TformLayoutTest>(nullptr);
  plat::ReadLayoutText(*form, FormText(), "TFORMLAYOUTTEST");
  AnsiString written = plat::WriteLayoutText(*form);
  auto copy = std::make_unique<TformLayoutTest>(nullptr);
  plat::ReadLayoutText(*copy, written, "COPY");
  // Equal texts cover whatever the writer puts out, but a value lost in the first writing would be
  // missing from both. The checks on copy itself and on the written text cover some of that gap.
  EXPECT_EQ(plat::WriteLayoutText(*copy), written);
  EXPECT_EQ(copy->lTitle->Parent(), copy->pInner);
  EXPECT_EQ(copy->iLogo->Picture()->Width(), 2);
  // Defaults stay out: a panel's Visible, a label's ParentColor, a button's Cancel.
  EXPECT_EQ(written.find("Visible = True"), AnsiString::npos) << written;
  // Searches the whole text, so no component in it may write the property.
  EXPECT_EQ(written.find("Cancel ="), AnsiString::npos) << written;
  // A font that follows its parent is not written.
  std::size_t inner = written.find("object pInner: TPanel");
  // The piece between the two headers holds just the properties of pInner, because its first child
  // starts at lTitle. Searching further would find the label's own font.
  std::size_t label = written.find("object lTitle: TLabel");
  ASSERT_NE(inner, AnsiString::npos);
  EXPECT_EQ(written.substr(inner, label - inner).find("Font."), AnsiString::npos) << written;
  // The opposite case: lTitle has ParentFont = False, so its font must be written.
  EXPECT_NE(written.find("Font.Style = [fsBold]"), AnsiString::npos) << written;
}

// A value equal to its declared default is not written, so a new component must start at the
// declared default, or the value would change between writing and reading.
TEST(ControlsLayout, NewComponentsStartAtTheirDeclaredDefaults) {
  // The page view and the dialogs register themselves in their own units: link those in.
  const std::type_info* others[] = {&typeid(THTMLViewer), &typeid(TSaveDialog),
                                    &typeid(TPrintDialog)};
  for (const std::type_info* t : others) ASSERT_NE(t, nullptr);
  // Serves as owner for each component made below, and is itself checked at the end. It is
  // declared first so that it outlives them.
  auto form = std::make_unique<TForm>(nullptr);
  int checked = 0;
  for (const plat::ClassInfo* cls : plat::PublishedClasses()) {
    // Classes that cannot be created are skipped, and so are windows; TForm gets its own loop
    // after this one.
    if (!cls->create || cls->InheritsFrom(*plat::FindClass("TCustomForm"))) continue;
    // Deleted at the end of each turn, so components do not pile up in the form.
    std::unique_ptr<TComponent> made(cls->create(form.get()));
    for (const plat::PropInfo* p : cls->AllProperties()) {
      // Only plain values with a declared default that is not marked implicit are compared;
      // events, nested objects and the like have nothing to compare here.
      if (p->kind != plat::PropKind::Value || !p->default_value || p->implicit_default) continue;
      ++checked;
      EXPECT_TRUE(p->get(*made, *p).SameAs(p->default_value(*p)))
          << cls->name << "." << p->name << " starts at "
          << plat::LayoutValueToText(p->get(*made, *p));
    }
  }
  // Guards against an empty pass: if few classes were registered or the filter skipped too much,
  // the loop would succeed without testing anything.
  EXPECT_GT(checked, 50);
  // A window starts at the defaults of a window.
  const plat::ClassInfo* cls = plat::FindClass("TForm");
  // Same filter as above, applied to the window that owned the components.
  for (const plat::PropInfo* p : cls->AllProperties())
    if (p->kind == plat::PropKind::Value && p->default_value && !p->implicit_default) {
      EXPECT_TRUE(p->get(*form, *p).SameAs(p->default_value(*p))) << "TForm." << p->name;
    }
}

TEST(ControlsLayout, FormReadsTheLayoutResourceOfItsClass) {
  // The class library's own form has no layout: nothing is read.
  auto plain = std::make_unique<TForm>(nullptr);
  plat::ReadFormLayout(*plain);
  EXPECT_EQ(plain->ComponentCount(), 0);
  // A window class is read from the resource named by its class; here there is none.
  auto form = std::make_unique<TformLayoutTest>(nullptr);
  try {
    plat::ReadFormLayout(*form);
    // Reached only if no exception came; without it the test would pass when the read wrongly
    // succeeds.
    ADD_FAILURE() << "read a layout that does not exist";
  } catch (const EReadError& e) {
    // The resource name is the class name in upper case: TformLayoutTest is looked up as
    // TFORMLAYOUTTEST.
    EXPECT_EQ(e.Message(), "Resource TFORMLAYOUTTEST not found");
  }
}

TEST(ControlsLayout, AControlNeedsAWindowedParent) {
  auto form = std::make_unique<TformLayoutTest>(nullptr);
  // A replacement of length 0 inserts: pWrong lands before the label's Transparent line, while
  // lTitle is still open, and so becomes its child.
  AnsiString text = FormText();
  // Put a panel inside the label.
  text.replace(text.find("        Transparent = True\n"), 0,
               "        object pWrong: TPanel\n        end\n");
  try {
    plat::ReadLayoutText(*form, text, "L");
    ADD_FAILURE() << "a label held a panel";
  } catch (const EReadError& e) {
    // The match starts at the colon after the line number, so lines added to FormText do not
    // disturb it.
    EXPECT_NE(e.Message().find(": pWrong: lTitle cannot hold the control pWrong"), AnsiString::npos)
        << e.Message();
  }
  // A failed read must leave nothing behind: the panels and the label that come before pWrong in
  // the text are gone from the form too.
  EXPECT_EQ(form->ComponentCount(), 0);
}
