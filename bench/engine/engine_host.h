// What the main window hands the engine: a tree and a strip base inside a scroll box. Declare
// the engine after it, so that the engine goes first (the base owns the strip's tiles).
#pragma once

#include "platform/ui/panel.h"
#include "platform/ui/scroll_box.h"
#include "platform/ui/tree_view.h"

namespace bench {

struct EngineHost {
  TScrollBox box{nullptr};
  TPanel* base = nullptr;
  TTreeView tree{nullptr};

  EngineHost() {
    box.SetBounds(0, 0, 600, 60);
    base = new TPanel(&box);
    base->SetParent(&box);
    base->SetBounds(0, 0, 1, 36);
  }
  EngineHost(const EngineHost&) = delete;
  EngineHost& operator=(const EngineHost&) = delete;
};

}  // namespace bench
