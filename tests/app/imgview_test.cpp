// The picture window: fitting to an explicit 1024 x 768 screen, opening by extension, the
// printed layout and tiles (also on a printed PDF's pixels), copying, exporting with the files
// read back, and what the window does when it shows no picture.
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/ui/snapshot.h"
#include "tests/app/app_env.h"
#include "tests/support/pdf_page.h"

namespace {

// The screen every test here sees: the offscreen platform with one 1024 x 768 screen, set
// before the windows (and the application behind them) are made.
const bool kScreenSet = [] {
  static TempDir dir;
  const std::string config =
      dir.Write("screen.json", R"({"screens": [{"x": 0, "y": 0, "width": 1024, "height": 768}]})");
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
  return true;
}();

constexpr int kScreenW = 1024, kScreenH = 768;
// The frame around the view: the fixed borders (3 each side) and the caption (26), plus the
// title bar, the comment band and the bottom bar (36 + 49 + 36).
constexpr int kDW = 6, kDH = 6 + 26 + 121;
constexpr int kMaxW = kScreenW - kDW, kMaxH = kScreenH - kDH - 40;

using appenv::Answers;

TColor TileColor(int bx, int by) {
  static const TColor colors[2][3] = {{clRed, clLime, clBlue}, {clYellow, clFuchsia, clAqua}};
  return colors[by % 2][bx % 3];
}

// A picture with a colour of its own in every 640 x 480 block, so that each printed tile can be
// told from its neighbours.
TBitmap* MakePicture(int W, int H) {
  auto* b = new TBitmap;
  b->SetPixelFormat(pf24bit);
  b->SetSize(W, H);
  for (int by = 0; by * 480 < H; ++by)
    for (int bx = 0; bx * 640 < W; ++bx) {
      b->Canvas()->Brush()->SetColor(TileColor(bx, by));
      b->Canvas()->FillRect(
          Rect(bx * 640, by * 480, std::min(W, bx * 640 + 640), std::min(H, by * 480 + 480)));
    }
  return b;
}

class ImageViewer : public appenv::AppTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kScreenSet);
    appenv::AppTest::SetUp();
    view_ = formImageViewer;
  }
  void TearDown() override { Printer()->SetOutputFileName(""); }

  std::string WriteBmp(const std::string& name, int W, int H) {
    std::unique_ptr<TBitmap> b(MakePicture(W, H));
    std::string path = dir_.File(name);
    b->SaveToFile(path);
    return path;
  }
  // A JPEG file written through the window's own control, which then holds a different picture
  // until the window opens one.
  std::string WriteJpeg(const std::string& name, int W, int H) {
    std::unique_ptr<TBitmap> b(MakePicture(W, H));
    view_->JPEGImage->Picture()->SetBitmap(b.get());
    std::string path = dir_.File(name);
    view_->JPEGImage->SaveJpegFile(path);
    view_->JPEGImage->Picture()->SetGraphic(nullptr);
    return path;
  }
  void Open(const std::string& path) {
    Answers().asked.clear();
    // As the main window's link dispatch does it.
    view_->FFileName = AnsiString(path);
    view_->lImagemTitulo->SetCaption("Título"_ansi);
    view_->lComentario->SetCaption("Comentário"_ansi);
    view_->ShowModal();
    Answers().asked.clear();
  }
  TSize ViewBitmap() const {
    TGraphic* g = view_->iView->Picture()->Graphic();
    return g ? TSize{g->Width(), g->Height()} : TSize{0, 0};
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.Path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TformImageViewer* view_ = nullptr;
  TempDir dir_;
};

TEST_F(ImageViewer, FitsThePictureToTheScreenAndCentresTheWindow) {
  ASSERT_EQ(Screen->Width(), kScreenW);
  ASSERT_EQ(Screen->Height(), kScreenH);
  struct Case {
    int w, h;
    TSize bitmap;
  } cases[] = {
      {kMaxW, kMaxH, {kMaxW, kMaxH}},                            // fits exactly: unscaled
      {kMaxW + 1, kMaxH, {kMaxW, kMaxH * kMaxW / (kMaxW + 1)}},  // one wider: by the width
      {kMaxW * 2, kMaxH * 2, {kMaxW, kMaxH}},                    // same proportions: by height
      {4000, 3000, {kMaxH * 4000 / 3000, kMaxH}},                // a photo, by the height
      {100, 50, {100, 50}},
      {600, 300, {600, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    Open(WriteBmp("p.bmp", c.w, c.h));
    EXPECT_EQ(ViewBitmap(), c.bitmap);
    const int view_w = std::max<int>(c.bitmap.cx, 480), view_h = std::max<int>(c.bitmap.cy, 350);
    EXPECT_EQ(view_->iView->Width(), view_w);
    EXPECT_EQ(view_->iView->Height(), view_h);
    EXPECT_EQ(view_->Width(), view_w + kDW);
    EXPECT_EQ(view_->Height(), view_h + kDH);
    EXPECT_EQ(view_->Left(), (kScreenW - view_->Width()) / 2);
    EXPECT_EQ(view_->Top(), (kScreenH - view_->Height()) / 2);
    EXPECT_EQ(view_->bVoltar->Left(), view_->pBottom->ClientWidth() - 112 - 5);
    EXPECT_EQ(view_->lImagemTitulo->Width(), view_->pTop->ClientWidth() - 10);
    EXPECT_EQ(view_->ActiveControl(), view_->bVoltar);
    EXPECT_TRUE(Answers().asked.empty());
  }
}

TEST_F(ImageViewer, ASmallPictureIsCentredOnBlack) {
  Open(WriteBmp("p.bmp", 100, 50));
  TBitmap shot;
  plat::DrawWindowImage(view_, &shot);
  const int top = view_->iView->Top();
  // The view is 480 x 350: the picture lies at (190, 150) within it.
  EXPECT_EQ(shot.Canvas()->Pixels(190 + 50, top + 150 + 25), TileColor(0, 0));
  EXPECT_EQ(shot.Canvas()->Pixels(189, top + 175), clBlack);
  EXPECT_EQ(shot.Canvas()->Pixels(290, top + 175), clBlack);
  EXPECT_EQ(shot.Canvas()->Pixels(240, top + 149), clBlack);
  EXPECT_EQ(shot.Canvas()->Pixels(240, top + 200), clBlack);
}

TEST_F(ImageViewer, OpensByTheUpperCasedExtensionAndSwallowsFailures) {
  const std::string jpeg = WriteJpeg("src.jpg", 64, 48);
  struct Case {
    const char* name;
    bool shown;
  } cases[] = {
      {"a.JPEG", true},       {"a.Jpg", true},
      {"a.jpg", true},        {"a.jpe", false},    // the picture loader knows no such extension
      {"missing.jpg", false}, {"bad.jpg", false},  // not a JPEG at all
      {"bad.bmp", false},
  };
  dir_.Write("bad.jpg", "not a picture");
  dir_.Write("bad.bmp", "BM and nothing else");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.File(c.name);
    if (std::string(c.name).rfind("a.", 0) == 0) std::filesystem::copy_file(jpeg, path);
    Open(WriteBmp("before.bmp", 30, 20));
    Open(path);
    EXPECT_EQ(ViewBitmap(), (c.shown ? TSize{64, 48} : TSize{0, 0}));
    EXPECT_EQ(view_->Width(), 480 + kDW) << "the minimum view either way";
    EXPECT_EQ(view_->lImagemTitulo->Caption(), "Título"_ansi);
    EXPECT_TRUE(Answers().asked.empty()) << "no message";
    if (c.shown) std::filesystem::remove(path);
  }
}

// Keeps what the window and the wait window looked like when each question was asked.
class Witness : public plat::Answerer {
 public:
  Witness() : previous_(plat::SetAnswerer(this)) {}
  ~Witness() override { plat::SetAnswerer(previous_); }
  std::optional<plat::Answer> Ask(const plat::Question& q) override {
    seen.push_back({q, formStatus->Visible(), formImageViewer->Enabled()});
    return previous_->Ask(q);
  }
  struct Seen {
    plat::Question question;
    bool waiting;
    bool enabled;
  };
  std::vector<Seen> seen;

 private:
  plat::Answerer* previous_;
};

TEST_F(ImageViewer, PrintErrorShowsAfterTheWaitWindowHasClosed) {
  Open(WriteBmp("p.bmp", 64, 48));
  Witness witness;
  Answers().Push(plat::Answer{1, "/nonexistent-folder/foto.pdf", 1});
  view_->bImprimir->Click();
  ASSERT_EQ(witness.seen.size(), 2u);
  EXPECT_EQ(witness.seen[0].question.kind, plat::DialogKind::PrintDialog);
  const auto& message = witness.seen[1];
  EXPECT_EQ(
      message.question.text,
      "Erro de impressão. Verifique se há uma impressora instalada no Painel de Controle"_ansi);
  EXPECT_EQ(message.question.caption, "Quiltara");
  EXPECT_EQ(message.question.flags, 0x2010u);
  EXPECT_FALSE(message.waiting);
  EXPECT_TRUE(message.enabled);
  EXPECT_EQ(formStatus->lStatus->Caption(), "Aguarde. Imprimindo...");
  EXPECT_FALSE(Printer()->Printing());
}

TEST_F(ImageViewer, CopyConfirmsWhileTheWaitWindowIsUp) {
  Open(WriteBmp("p.bmp", 64, 48));
  Clipboard()->SetAsText("antes");
  Witness witness;
  view_->bCopiar->Click();
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT)) << "the clipboard was emptied first";
  ASSERT_EQ(witness.seen.size(), 1u);
  const auto& message = witness.seen[0];
  EXPECT_EQ(message.question.text, "Imagem copiada para a área de transferência"_ansi);
  EXPECT_EQ(message.question.flags, 0x2040u);
  EXPECT_TRUE(message.waiting);
  EXPECT_FALSE(message.enabled);
  EXPECT_EQ(formStatus->lStatus->Caption(), "Aguarde. Copiando imagem...");
  EXPECT_FALSE(formStatus->Visible());
  EXPECT_TRUE(view_->Enabled());
}

bool Near(TColor a, TColor b) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 40)
      return false;
  return true;
}

TEST_F(ImageViewer, PrintsSixTilesWhereTheLayoutPlacesThem) {
  Open(WriteBmp("p.bmp", 1300, 500));
  const std::string pdf = dir_.File("foto.pdf");
  Answers().Push(plat::Answer{1, pdf, 1});
  view_->bImprimir->Click();
  EXPECT_EQ(Answers().asked.size(), 1u) << "the print dialog only";
  EXPECT_FALSE(formStatus->Visible());
  EXPECT_TRUE(view_->Enabled());

  const RenderedPage page = RenderPdfPage(pdf, 40, dir_.File("page"));
  ASSERT_GT(page.width, 0) << "pdftoppm rendered the page";

  // The page in printer pixels, as a job into another file measures it.
  Printer()->SetOutputFileName(AnsiString(dir_.File("measure.pdf")));
  Printer()->BeginDoc();
  const int pw = Printer()->PageWidth(), ph = Printer()->PageHeight();
  Printer()->Abort();
  const TPicturePrintLayout layout = LayOutPicturePrint(1300, 500, pw, ph);
  ASSERT_EQ(layout.Tiles.size(), 6u);
  const double kx = static_cast<double>(page.width) / pw,
               ky = static_cast<double>(page.height) / ph;
  auto at = [&](double x, double y) {
    return page.At(static_cast<int>(x * kx), static_cast<int>(y * ky));
  };
  for (std::size_t i = 0; i < layout.Tiles.size(); ++i) {
    SCOPED_TRACE(i);
    const TRect& d = layout.Tiles[i].Dest;
    const TColor want = TileColor(static_cast<int>(i % 3), static_cast<int>(i / 3));
    EXPECT_TRUE(Near(at((d.Left + d.Right) / 2.0, (d.Top + d.Bottom) / 2.0), want));
  }
  // F is 1 and the width limits it: the picture spans the page, white above and below.
  ASSERT_EQ(layout.DW, pw);
  const int mid_x = pw / 2;
  EXPECT_TRUE(Near(at(mid_x, layout.Y - 4 / ky), clWhite));
  EXPECT_TRUE(Near(at(mid_x, layout.Y + layout.DH + 4 / ky), clWhite));
}

TEST_F(ImageViewer, CancelledDialogsChangeNothing) {
  Open(WriteBmp("p.bmp", 64, 48));
  formStatus->lStatus->SetCaption("marca");
  Answers().PushCancel();
  view_->bImprimir->Click();
  Answers().PushCancel();
  view_->bExport->Click();
  EXPECT_EQ(Answers().asked.size(), 2u) << "the two dialogs only";
  EXPECT_EQ(formStatus->lStatus->Caption(), "marca");
  EXPECT_EQ(Files(), (std::vector<std::string>{"p.bmp"}));
}

TEST_F(ImageViewer, ExportKeepsBmpAndMakesEverythingElseAJpg) {
  Open(WriteBmp("p.bmp", 64, 48));
  struct Case {
    const char* chosen;
    const char* written;
    bool bmp;
  } cases[] = {
      {"a.BMP", "a.BMP", true},   {"b.bmp", "b.bmp", true},  {"c.png", "c.jpg", false},
      {"d.jpeg", "d.jpg", false}, {"e.jpg", "e.jpg", false}, {"f", "f.jpg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    Answers().PushFileName(AnsiString(dir_.File(c.chosen)));
    view_->bExport->Click();
    const std::string bytes = dir_.Read(c.written);
    ASSERT_FALSE(bytes.empty());
    if (c.bmp) {
      TBitmap back;
      back.LoadFromFile(dir_.File(c.written));
      EXPECT_EQ(back.PixelFormat(), pf24bit);
      EXPECT_EQ(back.Width(), 64);
      EXPECT_EQ(back.Height(), 48);
      EXPECT_EQ(back.Canvas()->Pixels(10, 10), TileColor(0, 0));
    } else {
      TJPEGImage back(nullptr);
      back.SetNumOfColors(TNumOfColors::TrueColor);
      back.LoadJpegFile(dir_.File(c.written));
      EXPECT_EQ(back.Picture()->Width(), 64);
      EXPECT_EQ(back.Picture()->Height(), 48);
      EXPECT_TRUE(Near(back.Picture()->Bitmap()->Canvas()->Pixels(10, 10), TileColor(0, 0)));
    }
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"a.BMP", "b.bmp", "c.jpg", "d.jpg", "e.jpg", "f.jpg",
                                               "p.bmp"}))
      << "no other file, no temporary left";
}

TEST_F(ImageViewer, AFailedBmpExportLeavesTheOldFileAndNoOther) {
  Open(WriteBmp("p.bmp", 200, 200));  // 120 000 bytes of pixels
  dir_.Write("old.bmp", "old");
  // The file system refuses files past 4096 bytes: the write fails part way.
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  Answers().PushFileName(AnsiString(dir_.File("old.bmp")));
  Answers().Push(plat::Answer{IDYES, {}, 1});  // replace it
  EXPECT_THROW(view_->bExport->Click(), Exception);
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(dir_.Read("old.bmp"), "old");
  EXPECT_EQ(Files(), (std::vector<std::string>{"old.bmp", "p.bmp"}));

  // Nor does a name that cannot be taken leave a file behind.
  std::filesystem::create_directory(dir_.File("pasta.bmp"));
  Answers().PushFileName(AnsiString(dir_.File("pasta.bmp")));
  Answers().Push(plat::Answer{IDYES, {}, 1});
  EXPECT_THROW(view_->bExport->Click(), Exception);
  EXPECT_EQ(Files(), (std::vector<std::string>{"old.bmp", "p.bmp", "pasta.bmp"}));
}

// With no picture shown, printing, copying and exporting do nothing at all: after a failed
// opening (the control still holds the picture before it), and after a JPEG export of an icon
// has left the control without pixels.
TEST_F(ImageViewer, WithoutAShownPictureTheCommandsDoNothing) {
  auto expect_nothing = [&] {
    Clipboard()->SetAsText("antes");
    formStatus->lStatus->SetCaption("marca");
    Answers().asked.clear();
    Answers().PushFileName(AnsiString(dir_.File("saida.bmp")));
    view_->bImprimir->Click();
    view_->bCopiar->Click();
    view_->bExport->Click();
    EXPECT_TRUE(Answers().asked.empty()) << "no dialog, no message";
    EXPECT_EQ(Clipboard()->AsText(), "antes");
    EXPECT_EQ(formStatus->lStatus->Caption(), "marca");
    EXPECT_FALSE(std::filesystem::exists(dir_.File("saida.bmp")));
  };
  {
    SCOPED_TRACE("a failed opening after a good one");
    Open(WriteBmp("p.bmp", 64, 48));
    Open(dir_.File("missing.bmp"));
    ASSERT_EQ(view_->JPEGImage->Picture()->Width(), 64) << "the control keeps the earlier one";
    expect_nothing();
  }
  {
    SCOPED_TRACE("an icon exported as JPEG");
    const std::string make_icon = "convert -size 16x16 xc:blue 'ICO:" + dir_.File("i.ico") + "'";
    ASSERT_EQ(std::system(make_icon.c_str()), 0);
    Open(dir_.File("i.ico"));
    ASSERT_EQ(ViewBitmap(), (TSize{16, 16}));
    Answers().PushFileName(AnsiString(dir_.File("i.jpg")));
    EXPECT_THROW(view_->bExport->Click(), Exception);
    EXPECT_EQ(ViewBitmap(), (TSize{16, 16})) << "the view keeps its copy";
    expect_nothing();
  }
}

TEST(PicturePrintLayout, PageFractionSizeAndPlace) {
  struct Case {
    int w, h, pw, ph;
    long double f;
    int dw, dh, x0, y;
  } cases[] = {
      {200, 200, 800, 990, 0.3L, 240, 240, 280, 375},    // 0.0667 raised to 0.3
      {640, 480, 800, 990, 0.512L, 410, 308, 195, 341},  // 307.5 rounds to the even 308
      {1000, 800, 800, 990, 1, 800, 640, 0, 175},        // 1.333 lowered to 1
      {480, 640, 990, 800, 0.512L, 308, 410, 341, 195},  // limited by the height
      {200, 103, 1000, 1000, 0.3L, 300, 154, 350, 423},  // 154.5 rounds to the even 154
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    const TPicturePrintLayout l = LayOutPicturePrint(c.w, c.h, c.pw, c.ph);
    EXPECT_NEAR(static_cast<double>(l.F), static_cast<double>(c.f), 1e-12);
    EXPECT_EQ(l.DW, c.dw);
    EXPECT_EQ(l.DH, c.dh);
    EXPECT_EQ(l.X0, c.x0);
    EXPECT_EQ(l.Y, c.y);
  }
  const TPicturePrintLayout one = LayOutPicturePrint(640, 480, 800, 990);
  ASSERT_EQ(one.Tiles.size(), 1u);
  EXPECT_EQ(one.Tiles[0].Source, Rect(0, 0, 640, 480));
  EXPECT_EQ(one.Tiles[0].Dest, Rect(195, 341, 605, 649));
}

TEST(PicturePrintLayout, TilesOfAtMost640By480InRowsWithoutGaps) {
  // 1300 x 500 on 800 x 990: F 1, DW 800, DH Round(500 * 800 / 1300) = 308.
  const TPicturePrintLayout l = LayOutPicturePrint(1300, 500, 800, 990);
  ASSERT_EQ(l.DH, 308);
  const TRect sources[] = {Rect(0, 0, 640, 480),      Rect(640, 0, 1280, 480),
                           Rect(1280, 0, 1300, 480),  Rect(0, 480, 640, 500),
                           Rect(640, 480, 1280, 500), Rect(1280, 480, 1300, 500)};
  // Widths Round(640 * 800 / 1300) = 394 twice and Round(20 * 800 / 1300) = 12; heights
  // Round(480 * 308 / 500) = 296 and Round(20 * 308 / 500) = 12.
  const TRect dests[] = {Rect(0, 341, 394, 637),   Rect(394, 341, 788, 637),
                         Rect(788, 341, 800, 637), Rect(0, 637, 394, 649),
                         Rect(394, 637, 788, 649), Rect(788, 637, 800, 649)};
  ASSERT_EQ(l.Tiles.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(l.Tiles[i].Source, sources[i]);
    EXPECT_EQ(l.Tiles[i].Dest, dests[i]);
  }
}

}  // namespace
