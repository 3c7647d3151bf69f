#include "engine/ormeca_engine.h"
#include "platform/gdi/colors.h"
#include "platform/ui/application.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_box.h"
#include "platform/ui/tree_view.h"

namespace {

constexpr int kTileWidth = 41;
constexpr int kStep = 40;  // tiles of a row overlap by one pixel
constexpr int kTreeLevels = 10;

// H / 2 rounded to the nearest integer, an exact half to the even neighbour.
int RowSplit(int height) {
  int half = height / 2;
  if (height % 2 != 0 && half % 2 != 0) ++half;
  return half;
}

void Colour(TPanel* tile, TColor face, TColor text) {
  tile->SetColor(face);
  tile->Font()->SetColor(text);
}

// Tiles are placed by hand: the strip need not realign for each tile that comes or goes.
class AlignPause {
 public:
  explicit AlignPause(TPanel* strip) : strip_(strip) { strip_->DisableAlign(); }
  ~AlignPause() { strip_->EnableAlign(); }
  AlignPause(const AlignPause&) = delete;
  AlignPause& operator=(const AlignPause&) = delete;

 private:
  TPanel* strip_;
};

}  // namespace

void TDiradezi::ReleaseTiles() {
  if (FPanels.empty()) return;
  AlignPause pause(FStrip);
  // Released one by one, each tile's release is told to every tile left, so when the strip
  // owns nothing but the tiles (made in slot order) it frees them all at once.
  bool only_tiles = FStrip->ComponentCount() == static_cast<int>(FPanels.size());
  for (int i = 0; only_tiles && i < FStrip->ComponentCount(); ++i)
    only_tiles = FStrip->Components(i) == FPanels[static_cast<std::size_t>(i)];
  if (only_tiles) {
    FStrip->DestroyComponents();
  } else {
    for (TPanel*& tile : FPanels) {
      if (tile == nullptr) continue;
      try {
        delete tile;
      } catch (...) {
        // One tile that fails to go must not keep the others.
      }
    }
  }
  FPanels.clear();
  FPanelCount = 0;
}

void TDiradezi::SelectFirstRoot() {
  FTree->SetSelected(FTree->Items()->GetFirstNode());
}

void TDiradezi::BuildTimeLine() {
  FTree->Hide();
  FStrip->Hide();
  if (Application != nullptr) Application->ProcessMessages();

  TTreeNodes* nodes = FTree->Items();
  nodes->Clear();
  // Node table: the node made last for each level. An entry deeper than the tree allows, or
  // more than one level below the entry before it, hangs under the deepest node that exists,
  // so every node still lands at the end of the walk and keeps its entry's index.
  TTreeNode* table[kTreeLevels] = {};
  int previous = -1;
  nodes->BeginUpdate();
  for (int i = 0; i < EntryCount(); ++i) {
    int level = std::min({GetEntryLevel(i), previous + 1, kTreeLevels - 1});
    const AnsiString title = GetEntryTitle(i);
    table[level] =
        level == 0 ? nodes->Add(nullptr, title) : nodes->AddChild(table[level - 1], title);
    previous = level;
  }
  nodes->EndUpdate();
  for (TTreeNode* root = nodes->GetFirstNode(); root != nullptr; root = root->getNextSibling())
    root->Expand(false);

  AlignPause pause(FStrip);
  ReleaseTiles();
  int topics = 0;
  for (int i = 0; i < EntryCount(); ++i) {
    int level = GetEntryLevel(i);
    if (level <= 1) ++FPanelCount;
    if (level == 1) ++topics;
  }
  FPanels.assign(static_cast<std::size_t>(FPanelCount), nullptr);
  FStrip->SetWidth(kStep * topics + 1);

  const int height = FStrip->Height();
  const int split = RowSplit(height);
  auto make_tile = [&](int i, int left, bool period, const AnsiString& hint) {
    auto* tile = new TPanel(FStrip);
    tile->SetVisible(false);
    tile->SetTag(i);
    tile->OnClick = [this](TObject* sender) { StripPanelClick(sender); };
    tile->OnDblClick = tile->OnClick;
    tile->SetShowHint(false);
    tile->Font()->SetName("Arial");
    tile->Font()->SetSize(10);
    tile->Font()->SetStyle(TFontStyles{fsBold});
    if (period) {
      tile->Font()->SetColor(clBtnText);
      tile->SetAlignment(taLeftJustify);
      tile->SetBorderWidth(3);
      tile->SetColor(clBtnFace);
    } else {
      bool current = i == FCurrent;
      tile->Font()->SetColor(current ? clCaptionText : clWindowText);
      tile->SetColor(current ? clActiveCaption : clWindow);
    }
    tile->SetParent(FStrip);
    tile->SetBevelInner(bvNone);
    tile->SetBevelOuter(bvNone);
    tile->SetCursor(1);
    tile->SetCtl3D(false);
    tile->SetBorderStyle(bsSingle);
    if (period)
      tile->SetBounds(left, 0, kTileWidth, split + 1);
    else
      tile->SetBounds(left, split, kTileWidth, height - split);
    tile->SetHint(hint);
    tile->SetCaption(GetEntryTitle(i));
    tile->Show();
    return tile;
  };

  int x = 0;
  TPanel* period = nullptr;
  int period_slot = -1;
  int period_topics = 0;
  AnsiString period_title;
  int slot = 0;
  for (int i = 0; i < EntryCount(); ++i) {
    const int level = GetEntryLevel(i);
    const bool last = i == EntryCount() - 1;
    const bool last_topic = last && level == 1;
    if ((level == 0 || last) && period != nullptr) {
      if (period_topics == 0 && !last_topic) {
        // A period without a topic takes one column of its own.
        period->SetWidth(kTileWidth);
        FStrip->SetWidth(FStrip->Width() + kStep);
        x += kStep;
      } else {
        period->SetWidth(x - period->Left() + 1 + (last_topic ? kStep : 0));
        if (period->Width() <= kTileWidth) {
          // A single topic: period and topic are two columns wide.
          period->SetWidth(2 * kStep + 1);
          FStrip->SetWidth(FStrip->Width() + kStep);
          if (!last_topic) {
            FPanels[static_cast<std::size_t>(period_slot + 1)]->SetWidth(2 * kStep + 1);
            x += kStep;
          }
        }
      }
    }
    if (level == 0) {
      period_title = GetEntryTitle(i);
      period = make_tile(i, x, true, period_title);
      period_slot = slot;
      period_topics = 0;
      FPanels[static_cast<std::size_t>(slot++)] = period;
      if (last) FStrip->SetWidth(FStrip->Width() + kStep);  // a last period without a topic
    } else if (level == 1) {
      TPanel* tile = make_tile(i, x, false, period_title + "\\" + GetEntryTitle(i));
      FPanels[static_cast<std::size_t>(slot++)] = tile;
      if (last && period != nullptr && period_slot == slot - 2 && period->Width() > kTileWidth)
        tile->SetWidth(period->Width());
      x = tile->Left() + tile->Width() - 1;
      ++period_topics;
    }
  }

  FTree->Show();
  FStrip->Show();
}

void TDiradezi::SyncSelection() {
  if (FCurrent >= 0 && FCurrent < EntryCount() && GetEntryLevel(FCurrent) == 0) {
    SelectTopic(FCurrent);  // moves on past the period and runs this again
    return;
  }
  int highlight = FCurrent;
  if (FCurrent >= 0 && GetEntryLevel(FCurrent) >= 2) {
    for (int j = FCurrent - 1; j >= 0; --j) {
      if (GetEntryLevel(j) <= 1) {
        highlight = j;
        break;
      }
    }
  }

  for (TPanel* tile : FPanels) {
    if (tile == nullptr) continue;
    if (tile->Tag() == highlight) {
      Colour(tile, clActiveCaption, clCaptionText);
      auto* box = tile->Parent() ? dynamic_cast<TScrollBox*>(tile->Parent()->Parent()) : nullptr;
      if (box != nullptr && box->HorzScrollBar()->Visible()) {
        TControlScrollBar* bar = box->HorzScrollBar();
        const int pos = bar->Position();
        const bool out_of_sight =
            tile->Left() + tile->Width() < pos || tile->Left() >= pos + box->Width();
        if (FTree->Focused() || out_of_sight) bar->SetPosition(tile->Left() - box->Width() / 2);
      }
    } else if (tile->Top() == 0) {
      Colour(tile, clBtnFace, clBtnText);
    } else {
      Colour(tile, clWindow, clWindowText);
    }
  }

  if (FCurrent < 0) return;
  TTreeNode* selected = FTree->Selected();
  const int index = selected != nullptr ? selected->AbsoluteIndex() : -1;
  if (index != FCurrent && FCurrent < FTree->Items()->Count())
    FTree->SetSelected(FTree->Items()->Item(FCurrent));
}

void TDiradezi::StripPanelClick(TObject* Sender) {
  TPanel* tile = As<TPanel>(Sender);
  if (tile == nullptr) throw EInvalidCast("Invalid class typecast");
  SelectTopic(tile->Tag());
}

void TDiradezi::SetSearchWord(const AnsiString& Word) {
  if (Word == FSearchWord) return;
  FTree->Hide();
  FStrip->Hide();
  // No page is loaded for the states in between.
  TTVChangedEvent handler = FTree->OnChange;
  FTree->OnChange = nullptr;
  FTree->Items()->Clear();
  const bool kept = FilterEntries(Word);
  FTree->OnChange = handler;
  if (!Word.empty() && !kept) {
    SetSearchWord("");  // nothing holds the word: the complete timeline again
    return;
  }
  BuildTimeLine();
  SelectTopic(0);
}
