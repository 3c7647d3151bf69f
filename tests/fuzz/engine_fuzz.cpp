// The content engine over hostile data. The input is the topic index, a NUL byte, the topic
// text, and optionally a second NUL byte and the search word; without one the word is the
// first run of three or more letters or digits in the second half of the topic text. Every
// entry's page is made; then the search's choice of entries must be the one the plain word
// scan of those pages gives.
#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ormeca_engine.h"
#include "engine/search_filter.h"
#include "engine/topic_page.h"
#include "platform/base/exceptions.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_box.h"
#include "platform/ui/tree_view.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::string WordOf(std::string_view text) {
  std::string word;
  for (std::size_t i = text.size() / 2; i < text.size(); ++i) {
    if (std::isalnum(static_cast<unsigned char>(text[i]))) {
      word += text[i];
    } else if (word.size() >= 3) {
      break;
    } else {
      word.clear();
    }
  }
  return word.size() >= 3 ? word : "";
}

std::string Trimmed(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return std::string(s.substr(a, b - a));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnsureOffscreenApplication();
  ProgramDir = (fuzz::ScratchDir() + "/").c_str();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  if (split == std::string_view::npos) return 0;
  const std::string_view index = input.substr(0, split);
  std::string_view text = input.substr(split + 1);
  std::string word;
  if (const std::size_t w = text.find('\0'); w != std::string_view::npos) {
    word = Trimmed(text.substr(w + 1));
    text = text.substr(0, w);
  } else {
    word = WordOf(text);
  }
  fuzz::WriteScratch("tarvo.idx", index.data(), index.size());
  fuzz::WriteScratch("tarvo.dat", text.data(), text.size());

  TScrollBox box(nullptr);
  box.SetBounds(0, 0, 200, 60);
  auto* base = new TPanel(&box);
  base->SetParent(&box);
  base->SetBounds(0, 0, 1, 36);
  TTreeView tree(nullptr);
  std::unique_ptr<TDiradezi> engine;
  tree.OnChange = [&](TObject*, TTreeNode* node) {
    if (!engine) return;
    engine->SelectTopic(node != nullptr ? node->AbsoluteIndex() : -1);
    engine->GetTopicHtml();
  };
  try {
    engine = std::make_unique<TDiradezi>((fuzz::ScratchDir() + "/tarvo.idx").c_str(), &tree, base);
  } catch (const Exception&) {
    return 0;
  }

  // Every page, plain: no search is active yet.
  const int count = engine->EntryCount();
  std::vector<AnsiString> complete, pages(static_cast<std::size_t>(count));
  std::vector<int> levels;
  for (int i = 0; i < count; ++i) {
    complete.push_back((*engine->FEntries)[i]);
    levels.push_back(engine->GetEntryLevel(i));
    engine->SelectTopic(i);
    AnsiString page = engine->GetTopicHtml();
    if (levels.back() >= 1) {
      FUZZ_CHECK(engine->FCurrent == i);
      pages[static_cast<std::size_t>(i)] = std::move(page);
    }
  }

  if (!word.empty()) {
    const AnsiString upper = AnsiUpperCase(AnsiString(word));
    const std::vector<int> expected = ormeca::FilterEntries(levels, [&](int i) {
      return ormeca::PageHoldsWord(pages[static_cast<std::size_t>(i)], upper);
    });
    const bool any = engine->FilterEntries(AnsiString(word));
    FUZZ_CHECK(any == !expected.empty());
    FUZZ_CHECK(engine->FEntries->Count() == static_cast<int>(expected.size()));
    for (std::size_t k = 0; k < expected.size(); ++k)
      FUZZ_CHECK((*engine->FEntries)[static_cast<int>(k)] ==
                 complete[static_cast<std::size_t>(expected[k])]);
    // The whole search, with the highlighted pages of what it kept, and back.
    engine->SetSearchWord(AnsiString(word));
    for (int i = 0; i < engine->EntryCount(); ++i) {
      engine->SelectTopic(i);
      engine->GetTopicHtml();
    }
    engine->SetSearchWord(AnsiString());
  }
  engine.reset();
  return 0;
}
