// Reading and writing layouts of components whose setters record what they see.
#include <gtest/gtest.h>

#include <memory>

#include "platform/base/resources.h"
#include "platform/ui/component.h"
#include "platform/ui/form_reader.h"
#include "platform/ui/form_writer.h"
#include "platform/ui/published.h"

namespace {

// Log shared by all components in this file: SetLeft and Loaded append to it, and the fixture
// empties it before each test.
std::vector<std::string> events;

bool Loading(const TComponent& c) {
  return c.ComponentState().Contains(csLoading);
}

}  // namespace

// The names registered with PUBLISHED_ENUM below are matched by position, so a value added or
// moved here needs the same change there.
enum TTestKind { tkPlain, tkFancy, tkOther };
enum TTestStyle { tsBold, tsItalic, tsUnderline };

// A sub-object whose three properties are registered without defaults, so the writer puts them out
// for every item, even when they still hold the initial values below.
class TTestFont : public TPersistent {
 public:
  const AnsiString& Name() const { return name_; }
  void SetName(const AnsiString& v) { name_ = v; }
  int Height() const { return height_; }
  void SetHeight(int v) { height_ = v; }
  TSet<TTestStyle> Style() const { return style_; }
  void SetStyle(TSet<TTestStyle> v) { style_ = v; }

 private:
  AnsiString name_ = "Default";
  int height_ = -11;
  TSet<TTestStyle> style_;
};

// Stands for a property that is raw data instead of single values. The extension is filled from
// the name of a resource file and is not written back out.
class TTestPicture : public TPersistent {
 public:
  AnsiString bytes;
  AnsiString extension;
};

class TTestItem : public TComponent {
 public:
  explicit TTestItem(TComponent* owner) : TComponent(owner) {}
  int Left() const { return left_; }
  // Records the loading state at the moment of the call, which lets a test tell a value set by the
  // reader from one set by ordinary code.
  void SetLeft(int v) {
    left_ = v;
    events.push_back("SetLeft " + Name() + (Loading(*this) ? " loading" : " not loading"));
  }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  TTestKind Kind() const { return kind_; }
  void SetKind(TTestKind v) { kind_ = v; }
  const AnsiString& Caption() const { return caption_; }
  void SetCaption(const AnsiString& v) { caption_ = v; }
  // Gives tests a switch for the stored rule: the caption "secret" is left out of the written text
  // although it is not empty.
  bool CaptionStored() const { return caption_ != "secret"; }
  int Color() const { return color_; }
  void SetColor(int v) { color_ = v; }
  double Scale = 1.0;
  // Being an unsigned char, it takes 0 to 255 from a layout; 255 is read, and 256 is reported as
  // out of range.
  unsigned char Step = 10;
  TTestFont* Font() { return &font_; }
  TTestPicture* Picture() { return &picture_; }
  TNotifyEvent OnClick;
  std::function<void(TObject*, char&)> OnKeyPress;

  // The base call comes first because the log must show the state after it. The event is recorded
  // before the throw, so a failing component still appears in the log.
  void Loaded() override {
    TComponent::Loaded();
    events.push_back("Loaded " + Name() + (Loading(*this) ? " loading" : " not loading"));
    if (Caption() == "fail in Loaded") throw EInvalidOperation("Loaded failed");
  }

 private:
  // These initial values must agree with the defaults registered for TTestItem. The writer omits a
  // property equal to its default, and a component made later from that text then relies on the
  // initial value.
  int left_ = 0;
  bool visible_ = true;
  TTestKind kind_ = tkPlain;
  AnsiString caption_;
  int color_ = 0;
  TTestFont font_;
  TTestPicture picture_;
};

// A descendant that declares Kind again with another default and a stored rule.
class TTestFancyItem : public TTestItem {
 public:
  // The constructor sets the same value that the class registers as its default for Kind;
  // otherwise an omitted Kind would read back as tkPlain.
  explicit TTestFancyItem(TComponent* owner) : TTestItem(owner) { SetKind(tkFancy); }
  bool KindStored() const { return Visible(); }
};

// A class that only its base's registration describes.
class TTestUnlistedItem : public TTestItem {
 public:
  using TTestItem::TTestItem;
};

class TTestForm : public TComponent {
 public:
  explicit TTestForm(TComponent* owner) : TComponent(owner) {}
  // The reader fills these two from the components of the same name. They are plain pointers to
  // components the form owns, and both names must occur in every layout read into a TTestForm.
  TTestItem* pTop = nullptr;
  TTestItem* bOk = nullptr;
  TNotifyEvent OnCreate;
  void bOkClick(TObject* sender) { clicked = sender; }
  void FormCreate(TObject*) { created = true; }
  // Changes the key through the reference, so a test can see that the event passes the caller's
  // own variable on to the handler.
  void EditKeyPress(TObject*, char& key) { key = 'X'; }
  TObject* clicked = nullptr;
  bool created = false;
};

PUBLISHED_ENUM(TTestKind, "tkPlain", "tkFancy", "tkOther")
PUBLISHED_ENUM(TTestStyle, "tsBold", "tsItalic", "tsUnderline")

PUBLISHED_CLASS(TTestFont, TPersistent) {
  Property("Name", &TTestFont::Name, &TTestFont::SetName);
  Property("Height", &TTestFont::Height, &TTestFont::SetHeight);
  Property("Style", &TTestFont::Style, &TTestFont::SetStyle);
}

PUBLISHED_CLASS(TTestPicture, TPersistent) {
  // The first function takes the bytes when a layout is read, with the file extension including
  // its dot; the second supplies the bytes for writing.
  Data(
      [](TTestPicture& p, const AnsiString& bytes, std::string_view ext) {
        p.bytes = bytes;
        p.extension = AnsiString(ext);
      },
      [](TTestPicture& p) { return p.bytes; });
}

// The order of registration is the order in which the writer puts the properties out. Left has no
// default and is written even when 0, while an empty Caption or Picture is left out.
PUBLISHED_CLASS(TTestItem, TComponent) {
  Property("Left", &TTestItem::Left, &TTestItem::SetLeft);
  Property("Visible", &TTestItem::Visible, &TTestItem::SetVisible).Default(true);
  Property("Kind", &TTestItem::Kind, &TTestItem::SetKind).Default(tkPlain);
  Property("Caption", &TTestItem::Caption, &TTestItem::SetCaption)
      .Stored(&TTestItem::CaptionStored);
  // Colours with a known name are read and written by that name, others as numbers: $00FF8000 is
  // read as 0xFF8000 and written as 16744448.
  Property("Color", &TTestItem::Color, &TTestItem::SetColor).Default(0).Idents(plat::ColorIdents());
  Property("Scale", &TTestItem::Scale).Default(1.0);
  Property("Step", &TTestItem::Step).Default(10);
  Object("Font", &TTestItem::Font);
  Object("Picture", &TTestItem::Picture);
  Event("OnClick", &TTestItem::OnClick);
  Event("OnKeyPress", &TTestItem::OnKeyPress);
}

// Registering Kind again replaces its default and adds a stored rule for this class alone; the
// getter and setter stay those of the base.
PUBLISHED_CLASS(TTestFancyItem, TTestItem) {
  Property("Kind", &TTestItem::Kind, &TTestItem::SetKind)
      .Default(tkFancy)
      .Stored(&TTestFancyItem::KindStored);
}

PUBLISHED_CLASS(TTestForm, TComponent) {
  // A registered field is also a demand: a layout without a component of that name, or with one of
  // an unsuitable class, is refused.
  Field("pTop", &TTestForm::pTop);
  Field("bOk", &TTestForm::bOk);
  Event("OnCreate", &TTestForm::OnCreate);
  // Layouts name handlers by these strings. The signature counts as well: EditKeyPress fits
  // OnKeyPress but is refused for OnClick.
  Handler("bOkClick", &TTestForm::bOkClick);
  Handler("FormCreate", &TTestForm::FormCreate);
  Handler("EditKeyPress", &TTestForm::EditKeyPress);
}

namespace {

// Covers each kind of value once: character codes inside a string, an identifier, a fraction, a
// set, hex data and a $ number. The component extra has no field in the form, and its Kind
// overrides what its constructor set. Tests search this text for exact lines, so the indentation
// matters.
const char* kForm = R"(object formTest: TTestForm
  Tag = 7
  OnCreate = FormCreate
  object pTop: TTestItem
    Left = 12
    Caption = 'Procurar'#13#10'palavra'
    Color = clBtnFace
    Scale = 2.5
    Step = 255
    Font.Name = 'Arial'
    Font.Height = -15
    Font.Style = [tsBold, tsUnderline]
    Picture = {424D0102}
  end
  object bOk: TTestItem
    Left = 5
    Visible = False
    Kind = tkOther
    Color = $00FF8000
    OnClick = bOkClick
    OnKeyPress = EditKeyPress
  end
  object extra: TTestFancyItem
    Kind = tkPlain
  end
end
)";

struct LayoutFixture : ::testing::Test {
  void SetUp() override { events.clear(); }
  std::unique_ptr<TTestForm> form = std::make_unique<TTestForm>(nullptr);
};

}  // namespace

TEST_F(LayoutFixture, ReadsValuesSubObjectsEventsAndFields) {
  // The last argument is the layout's name, which the reader puts at the start of its error
  // messages.
  plat::ReadLayoutText(*form, kForm, "TTESTFORM");
  EXPECT_EQ(form->Name(), "formTest");
  EXPECT_EQ(form->Tag(), 7);
  ASSERT_EQ(form->ComponentCount(), 3);
  ASSERT_NE(form->pTop, nullptr);
  ASSERT_NE(form->bOk, nullptr);
  EXPECT_EQ(form->pTop->Owner(), form.get());
  EXPECT_EQ(form->pTop->Name(), "pTop");
  EXPECT_EQ(form->pTop->Left(), 12);
  EXPECT_EQ(form->pTop->Caption(), "Procurar\r\npalavra");
  // A system colour has the top bit set, so as an int it is negative; hence the cast.
  EXPECT_EQ(form->pTop->Color(), static_cast<int>(0x8000000F));
  EXPECT_DOUBLE_EQ(form->pTop->Scale, 2.5);
  EXPECT_EQ(form->pTop->Step, 255);
  EXPECT_EQ(form->pTop->Font()->Name(), "Arial");
  EXPECT_EQ(form->pTop->Font()->Height(), -15);
  EXPECT_EQ(form->pTop->Font()->Style(), (TSet<TTestStyle>{tsBold, tsUnderline}));
  // The hex digits 42 4D 01 02 are the characters B and M followed by the bytes 1 and 2.
  EXPECT_EQ(form->pTop->Picture()->bytes, AnsiString("BM\x01\x02"));
  EXPECT_FALSE(form->bOk->Visible());
  EXPECT_EQ(form->bOk->Kind(), tkOther);
  EXPECT_EQ(form->bOk->Color(), 0xFF8000);
  EXPECT_TRUE(dynamic_cast<TTestFancyItem*>(form->FindComponent("extra")));

  // Events call the form's own handlers.
  ASSERT_TRUE(form->bOk->OnClick);
  form->bOk->OnClick(form->bOk);
  EXPECT_EQ(form->clicked, form->bOk);
  char key = 'a';
  form->bOk->OnKeyPress(form->bOk, key);
  EXPECT_EQ(key, 'X');
  ASSERT_TRUE(form->OnCreate);
  form->OnCreate(form.get());
  EXPECT_TRUE(form->created);
  EXPECT_FALSE(form->pTop->OnClick);
}

TEST_F(LayoutFixture, PictureNamedByAResourceFileGetsItsBytes) {
  std::size_t count = 0;
  const plat::ResourceEntry* table = plat::ResourceTable(count);
  const plat::ResourceEntry* bitmap = nullptr;
  // Any bitmap will do, so the last one found is used; its resource name in lower case then gives
  // the file name a layout would use.
  for (std::size_t i = 0; i < count; ++i)
    if (std::string_view(table[i].type) == "BITMAP") bitmap = &table[i];
  if (bitmap == nullptr) GTEST_SKIP() << "no bitmap among the resources";
  std::string file = "bitmap/" + AnsiLowerCase(bitmap->name) + ".bmp";
  // bOk is there just because the form registers a field for it; without it the read would fail
  // before the picture could be checked.
  plat::ReadLayoutText(*form,
                       "object f: TTestForm\n object pTop: TTestItem\n  Picture = '" + file +
                           "'\n end\n object bOk: TTestItem\n end\nend\n",
                       "T");
  // The length is passed explicitly because bitmap data may contain zero bytes.
  EXPECT_EQ(form->pTop->Picture()->bytes,
            AnsiString(reinterpret_cast<const char*>(bitmap->data), bitmap->size));
  EXPECT_EQ(form->pTop->Picture()->extension, ".bmp");
}

TEST_F(LayoutFixture, SettersRunWhileLoadingAndLoadedFollowsInReadingOrder) {
  plat::ReadLayoutText(*form, kForm, "TTESTFORM");
  // Nothing is logged for setting extra's Left, which the layout does not mention, nor for the
  // form, whose class does not write to the log.
  std::vector<std::string> expected = {
      "SetLeft pTop loading", "SetLeft bOk loading",
      // Loaded comes once everything is read, in reading order, each out of its loading state.
      "Loaded pTop not loading", "Loaded bOk not loading", "Loaded extra not loading"};
  EXPECT_EQ(events, expected);
  EXPECT_FALSE(Loading(*form));
  EXPECT_FALSE(Loading(*form->pTop));
  // Outside a layout the same setter sees no loading state.
  events.clear();
  form->pTop->SetLeft(1);
  EXPECT_EQ(events, std::vector<std::string>{"SetLeft pTop not loading"});
}

TEST_F(LayoutFixture, AFailingLoadedStillLetsEveryComponentLeaveItsLoadingState) {
  AnsiString text = kForm;
  // Inserts a caption into bOk, the middle component: "Left = 5" occurs just there. Its Loaded
  // then throws with extra still to come, and the last event shows that extra was reached all the
  // same.
  text.replace(text.find("    Left = 5\n"), 0, "    Caption = 'fail in Loaded'\n");
  EXPECT_THROW(plat::ReadLayoutText(*form, text, "TTESTFORM"), EInvalidOperation);
  // The exception comes after reading has finished, so the three components stay, unlike after an
  // error in the layout itself.
  ASSERT_EQ(form->ComponentCount(), 3);
  for (int i = 0; i < form->ComponentCount(); ++i)
    EXPECT_FALSE(Loading(*form->Components(i))) << form->Components(i)->Name();
  EXPECT_EQ(events.back(), "Loaded extra not loading");
}

TEST_F(LayoutFixture, WriterLeavesOutDefaultsAndPropertiesNotStored) {
  plat::ReadLayoutText(*form, kForm, "TTESTFORM");
  form->pTop->SetCaption("secret");  // its stored rule is now false
  AnsiString text = plat::WriteLayoutText(*form);
  // A property appears when its stored rule allows it and it differs from its default. So pTop
  // lacks Visible and Kind, which hold their defaults, and Caption, which is not stored, while the
  // font values of bOk appear although nothing changed them.
  const char* expected = R"(object formTest: TTestForm
  Tag = 7
  OnCreate = FormCreate
  object pTop: TTestItem
    Left = 1
    Color = clBtnFace
    Scale = 2.5
    Step = 255
    Font.Name = 'Arial'
    Font.Height = -15
    Font.Style = [tsBold, tsUnderline]
    Picture = {
      424D0102
    }
  end
  object bOk: TTestItem
    Left = 5
    Visible = False
    Kind = tkOther
    Color = 16744448
    Font.Name = 'Default'
    Font.Height = -11
    Font.Style = []
    OnClick = bOkClick
    OnKeyPress = EditKeyPress
  end
  object extra: TTestFancyItem
    Left = 0
    Kind = tkPlain
    Font.Name = 'Default'
    Font.Height = -11
    Font.Style = []
  end
end
)";
  // Replaces the 12 read from the layout, so the expected text has Left = 1.
  form->pTop->SetLeft(1);
  text = plat::WriteLayoutText(*form);
  EXPECT_EQ(text, expected);
  // The redeclared Kind of the descendant has its own default (tkFancy) and stored rule.
  auto* extra = static_cast<TTestFancyItem*>(form->FindComponent("extra"));
  // Starts at the object's header so that the match can belong to no other component. Visible is
  // at its default and leaves no line between Left and Kind.
  const char* extra_kind = "object extra: TTestFancyItem\n    Left = 0\n    Kind = tkPlain\n";
  extra->SetKind(tkFancy);
  EXPECT_EQ(plat::WriteLayoutText(*form).find("Kind = tkFancy"), AnsiString::npos);
  extra->SetKind(tkPlain);
  EXPECT_NE(plat::WriteLayoutText(*form).find(extra_kind), AnsiString::npos);
  // KindStored follows Visible, so hiding the item drops Kind even though tkPlain differs from its
  // default tkFancy.
  extra->SetVisible(false);
  EXPECT_EQ(plat::WriteLayoutText(*form).find("Kind = tkPlain"), AnsiString::npos);
}

TEST_F(LayoutFixture, WritingThenReadingKeepsEveryValue) {
  plat::ReadLayoutText(*form, kForm, "TTESTFORM");
  AnsiString first = plat::WriteLayoutText(*form);
  auto copy = std::make_unique<TTestForm>(nullptr);
  plat::ReadLayoutText(*copy, first, "COPY");
  // Comparing the two texts covers every property the writer puts out; the checks after it look at
  // values that need escaping or binding.
  EXPECT_EQ(plat::WriteLayoutText(*copy), first);
  EXPECT_EQ(copy->pTop->Caption(), "Procurar\r\npalavra");
  EXPECT_EQ(copy->pTop->Picture()->bytes, AnsiString("BM\x01\x02"));
  ASSERT_TRUE(copy->bOk->OnClick);
  copy->bOk->OnClick(copy->bOk);
  EXPECT_EQ(copy->clicked, copy->bOk);
  EXPECT_EQ(form->clicked, nullptr);  // bound to its own window, not to the first one
}

TEST_F(LayoutFixture, ReadComponentTextMakesTheRootFromItsClass) {
  // With a null second argument the result is held by the unique_ptr here. The root's class comes
  // from the text, so no object has to exist beforehand.
  std::unique_ptr<TComponent> made(plat::ReadComponentText(
      "object one: TTestItem\n  Left = 3\n  Kind = tkFancy\nend\n", nullptr, "ONE"));
  auto* item = dynamic_cast<TTestItem*>(made.get());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Name(), "one");
  EXPECT_EQ(item->Left(), 3);
  EXPECT_EQ(item->Kind(), tkFancy);
}

TEST_F(LayoutFixture, ErrorsNameTheLayoutLineAndProperty) {
  auto wrap = [](const std::string& body) {
    return "object f: TTestForm\n  object pTop: TTestItem\n" + body +
           "  end\n  object bOk: TTestItem\n  end\nend\n";
  };
  // Each message is searched for within the error's text, so it may be just the beginning, as in
  // the case of the duplicate name pTop. Note that Kind = 2 is refused although tkOther has that
  // value: enumerations are read by name.
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {wrap("    Colour = clRed\n"), "L, line 3: pTop.Colour: TTestItem has no property 'Colour'"},
      {wrap("    Kind = tkSquare\n"), "L, line 3: pTop.Kind: unknown value 'tkSquare'"},
      {wrap("    Kind = 2\n"), "L, line 3: pTop.Kind: expected one of tkPlain...tkOther"},
      {wrap("    Visible = Yes\n"), "L, line 3: pTop.Visible: expected True or False"},
      {wrap("    Step = 256\n"), "L, line 3: pTop.Step: the value 256 is out of range"},
      {wrap("    Left = 'x'\n"), "L, line 3: pTop.Left: expected an integer, not a string"},
      {wrap("    Color = clPink\n"), "L, line 3: pTop.Color: unknown value 'clPink'"},
      {wrap("    Caption = 3\n"), "L, line 3: pTop.Caption: expected a string"},
      {wrap("    Font.Style = [tsBold, tsShadow]\n"),
       "L, line 3: pTop.Font.Style: unknown set element 'tsShadow'"},
      {wrap("    Font.Size = 8\n"), "L, line 3: pTop.Font.Size: TTestFont has no property 'Size'"},
      {wrap("    Left.X = 8\n"), "L, line 3: pTop.Left.X: Left has no properties of its own"},
      {wrap("    Font = 'Arial'\n"), "L, line 3: pTop.Font: Font takes no value of its own"},
      {wrap("    Picture = 'bitmap/none_such.bmp'\n"),
       "L, line 3: pTop.Picture: no file 'bitmap/none_such.bmp' in the program's resources"},
      {wrap("    OnClick = bNoneClick\n"), "L, line 3: pTop.OnClick: TTestForm has no handler"},
      {wrap("    OnClick = EditKeyPress\n"),
       "L, line 3: pTop.OnClick: the handler EditKeyPress does not fit the event OnClick"},
      {wrap("    OnClick = 'bOkClick'\n"), "L, line 3: pTop.OnClick: an event takes the name"},
      {wrap("    object inner: TWidget\n    end\n"), "L, line 3: unknown class TWidget of inner"},
      {wrap("    object pTop: TTestItem\n    end\n"), "L, line 3: pTop: "},
      {"object f: TTestForm\n  object pTop: TTestFont\n  end\nend\n",
       "L, line 2: TTestFont cannot be made by a layout"},
      {"object f: TTestForm\n  object pTop: TTestItem\n  end\nend\n",
       "L, line 1: no component bOk for the field of TTestForm"},
      {"object f: TTestForm\n  object pTop: TTestFancyItem\n  end\n  object bOk: TTestForm\n"
       "  end\nend\n",
       "L, line 4: bOk: the component bOk does not fit the window's field"},
      {"object f: TTestItem\nend\n", "L, line 1: the layout is for TTestItem, not for TTestForm"},
  };
  for (const Case& c : cases) {
    // A fresh form for each case, so the checks for leftovers cannot be affected by an earlier
    // read.
    auto target = std::make_unique<TTestForm>(nullptr);
    try {
      plat::ReadLayoutText(*target, c.text, "L");
      ADD_FAILURE() << "no error for:\n" << c.text;
    } catch (const EReadError& e) {
      EXPECT_NE(e.Message().find(c.message), AnsiString::npos)
          << "got: " << e.Message() << "\nwanted: " << c.message;
    }
    // A failed read leaves nothing half made behind.
    EXPECT_EQ(target->ComponentCount(), 0) << c.text;
    EXPECT_FALSE(Loading(*target));
    // The field is null again even where pTop had been created before the error, so no pointer to
    // a removed component remains.
    EXPECT_EQ(target->pTop, nullptr);
  }
}

TEST(Published, ClassOfFindsTheNearestPublishedClass) {
  // This class has no registration of its own, so the lookup goes up to TTestItem.
  TTestUnlistedItem item(nullptr);
  const plat::ClassInfo* cls = plat::ClassOf(item);
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->name, "TTestItem");
  TTestFancyItem fancy(nullptr);
  EXPECT_EQ(plat::ClassOf(fancy)->name, "TTestFancyItem");
  // Class names are found without regard to case.
  EXPECT_EQ(plat::FindClass("ttestfancyitem"), plat::ClassOf(fancy));
  EXPECT_TRUE(plat::ClassOf(fancy)->InheritsFrom(*plat::FindClass("TComponent")));
  // The redeclared property keeps its inherited place.
  std::vector<AnsiString> names;
  // Inherited properties come first, starting with Tag from TComponent. Kind appears once, between
  // Visible and Caption, though two classes register it; moving it to the end would change the
  // order of written layouts.
  for (const plat::PropInfo* p : plat::ClassOf(fancy)->AllProperties()) names.push_back(p->name);
  std::vector<AnsiString> expected = {"Tag",     "Left",    "Visible", "Kind",
                                      "Caption", "Color",   "Scale",   "Step",
                                      "Font",    "Picture", "OnClick", "OnKeyPress"};
  EXPECT_EQ(names, expected);
}
