// An engine over index and topic text bytes, with a tree and a strip base inside a scroll box,
// and a tree change handler that does what the main window's does.
#pragma once

#include <memory>
#include <string>

#include "engine/ormeca_engine.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_box.h"
#include "platform/ui/tree_view.h"
#include "tests/support/temp_dir.h"

struct EngineFixture {
  TempDir dir;
  std::unique_ptr<TScrollBox> box;
  TPanel* base = nullptr;
  std::unique_ptr<TTreeView> tree;
  std::unique_ptr<TDiradezi> engine;
  AnsiString page;  // the page the handler loaded last
  int loads = 0;

  // Index and topic text are given with "\n" line breaks and written with CR LF.
  explicit EngineFixture(const std::string& index, const std::string& data = "",
                         int strip_height = 36) {
    box = std::make_unique<TScrollBox>(nullptr);
    box->SetBounds(0, 0, 200, 60);
    base = new TPanel(box.get());
    base->SetParent(box.get());
    base->SetBounds(0, 0, 1, strip_height);
    tree = std::make_unique<TTreeView>(nullptr);
    tree->OnChange = [this](TObject*, TTreeNode* node) {
      if (!engine) return;  // as while the engine is being created
      engine->SelectTopic(node != nullptr ? node->AbsoluteIndex() : -1);
      page = engine->GetTopicHtml();
      ++loads;
    };
    dir.Write("tarvo.idx", Crlf(index));
    dir.Write("tarvo.dat", Crlf(data));
    engine = std::make_unique<TDiradezi>(dir.File("tarvo.idx"), tree.get(), base);
  }
  ~EngineFixture() {
    engine.reset();  // before the strip base that owns the tiles
  }

  static std::string Crlf(const std::string& s) {
    std::string out;
    for (char c : s) {
      if (c == '\n') out += '\r';
      out += c;
    }
    return out;
  }

  // The tile that shows entry i, or nullptr.
  TPanel* Tile(int i) const {
    for (TPanel* t : engine->FPanels)
      if (t != nullptr && t->Tag() == i) return t;
    return nullptr;
  }
  int SelectedNode() const {
    return tree->Selected() != nullptr ? tree->Selected()->AbsoluteIndex() : -1;
  }
};
