// The word search and the page generation on a generated corpus, next to the plain passes
// they are measured against (one memmem of the word over the whole topic text, one copy of a
// topic's bytes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "bench/engine/corpus.h"
#include "engine/ormeca_engine.h"
#include "engine/topic_index.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_box.h"
#include "platform/ui/tree_view.h"

namespace {

struct CorpusEngine {
  std::string folder;
  std::unique_ptr<TScrollBox> box;
  std::unique_ptr<TTreeView> tree;
  std::unique_ptr<TDiradezi> engine;
  int holding = 0;

  explicit CorpusEngine(int entries) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quiltara-bench-XXXXXX").string();
    folder = ::mkdtemp(tmpl.data());
    bench::Corpus corpus = bench::MakeCorpus(entries);
    holding = corpus.holding;
    std::string index = bench::WriteCorpus(corpus, folder);
    box = std::make_unique<TScrollBox>(nullptr);
    box->SetBounds(0, 0, 600, 60);
    auto* base = new TPanel(box.get());
    base->SetParent(box.get());
    base->SetBounds(0, 0, 1, 36);
    tree = std::make_unique<TTreeView>(nullptr);
    engine = std::make_unique<TDiradezi>(index, tree.get(), base);
    // What the main window's tree change handler does.
    tree->OnChange = [this](TObject*, TTreeNode* node) {
      engine->SelectTopic(node != nullptr ? node->AbsoluteIndex() : -1);
      benchmark::DoNotOptimize(engine->GetTopicHtml());
    };
  }
  ~CorpusEngine() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

CorpusEngine& Engine(int entries) {
  static std::map<int, std::unique_ptr<CorpusEngine>> engines;
  auto& e = engines[entries];
  if (!e) e = std::make_unique<CorpusEngine>(entries);
  return *e;
}

void BM_MemmemPass(benchmark::State& state) {
  const AnsiString& data = Engine(static_cast<int>(state.range(0))).engine->FData;
  const std::size_t n = std::strlen(bench::kRareWord);
  for (auto _ : state) {
    int hits = 0;
    const char* p = data.data();
    const char* end = data.data() + data.size();
    while (const void* at = ::memmem(p, static_cast<std::size_t>(end - p), bench::kRareWord, n)) {
      ++hits;
      p = static_cast<const char*>(at) + n;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_MemmemPass)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SearchFilter(benchmark::State& state) {
  CorpusEngine& e = Engine(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(e.engine->FilterEntries(bench::kRareWord));
  state.counters["kept"] = e.engine->EntryCount();
  state.counters["holding"] = e.holding;
  e.engine->FilterEntries("");
  e.engine->FSearchWord.clear();
}
BENCHMARK(BM_SearchFilter)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SetSearchWord(benchmark::State& state) {
  CorpusEngine& e = Engine(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    e.engine->SetSearchWord("");
    state.ResumeTiming();
    e.engine->SetSearchWord(bench::kRareWord);
  }
  state.counters["kept"] = e.engine->EntryCount();
  e.engine->SetSearchWord("");
}
BENCHMARK(BM_SetSearchWord)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The growth target compares the two corpora under the same conditions: the searches on both
// take turns, so a slow spell of the machine weighs on both alike.
void BM_SearchGrowth(benchmark::State& state) {
  CorpusEngine* engines[] = {&Engine(1000), &Engine(5000)};
  double seconds[2] = {};
  for (auto _ : state) {
    double both = 0;
    for (int k = 0; k < 2; ++k) {
      engines[k]->engine->SetSearchWord("");
      const auto start = std::chrono::steady_clock::now();
      engines[k]->engine->SetSearchWord(bench::kRareWord);
      const double took =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      seconds[k] += took;
      both += took;
    }
    state.SetIterationTime(both);
  }
  for (CorpusEngine* e : engines) e->engine->SetSearchWord("");
  const double n = static_cast<double>(state.iterations());
  state.counters["ms_1000"] = seconds[0] / n * 1e3;
  state.counters["ms_5000"] = seconds[1] / n * 1e3;
  state.counters["growth"] = seconds[1] / seconds[0];
}
BENCHMARK(BM_SearchGrowth)->UseManualTime()->Unit(benchmark::kMillisecond);

// A topic of about 4 KB with a picture and a sound tag that holds the rare word, as shown
// after a search for it.
int SampleTopic(TDiradezi& engine) {
  for (int i = 0; i < engine.EntryCount(); ++i) {
    engine.FCurrent = i;
    if (engine.GetEntryLevel(i) == 1 &&
        engine.GetTopicHtml().find(bench::kRareWord) != AnsiString::npos)
      return i;
  }
  return -1;
}

void BM_GetTopicHtml(benchmark::State& state) {
  TDiradezi& engine = *Engine(5000).engine;
  engine.FCurrent = SampleTopic(engine);
  engine.FSearchWord = bench::kRareWord;
  std::size_t size = 0;
  for (auto _ : state) {
    AnsiString page = engine.GetTopicHtml();
    size = page.size();
    benchmark::DoNotOptimize(page);
  }
  state.counters["page_bytes"] = static_cast<double>(size);
  state.counters["refs"] = engine.FMedia->Count();
  engine.FSearchWord.clear();
}
BENCHMARK(BM_GetTopicHtml);

void BM_CopyTopic(benchmark::State& state) {
  TDiradezi& engine = *Engine(5000).engine;
  const AnsiString key = engine.FEntries->Get(SampleTopic(engine));
  const std::size_t at = engine.FData.find(key) + key.size();
  const std::size_t end = engine.FData.find("\r\n+", at);
  const std::string_view text(engine.FData.data() + at, end - at);
  for (auto _ : state) {
    AnsiString copy(text);
    benchmark::DoNotOptimize(copy);
  }
  state.counters["topic_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_CopyTopic);

// The page target in one run: blocks of page generations and of plain copies take turns, and
// the counter gives the ratio of their times.
void BM_TopicHtmlOverCopy(benchmark::State& state) {
  TDiradezi& engine = *Engine(5000).engine;
  engine.FCurrent = SampleTopic(engine);
  const AnsiString key = engine.FEntries->Get(engine.FCurrent);
  const std::size_t at = engine.FData.find(key) + key.size();
  const std::string_view text(engine.FData.data() + at, engine.FData.find("\r\n+", at) - at);
  engine.FSearchWord = bench::kRareWord;
  constexpr int kBlock = 200;
  double page_seconds = 0, copy_seconds = 0;
  auto timed = [](auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  for (auto _ : state) {
    const double page = timed([&] {
      AnsiString html = engine.GetTopicHtml();
      benchmark::DoNotOptimize(html);
    });
    copy_seconds += timed([&] {
      AnsiString copy(text);
      benchmark::DoNotOptimize(copy);
    });
    page_seconds += page;
    state.SetIterationTime(page);  // one iteration is a block
  }
  engine.FSearchWord.clear();
  const double calls = static_cast<double>(state.iterations()) * kBlock;
  state.counters["page_ns"] = page_seconds / calls * 1e9;
  state.counters["copy_ns"] = copy_seconds / calls * 1e9;
  state.counters["ratio"] = page_seconds / copy_seconds;
}
BENCHMARK(BM_TopicHtmlOverCopy)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Creation: both files read, the pages remembered, the tree and the strip built.
void BM_Create(benchmark::State& state) {
  CorpusEngine& e = Engine(static_cast<int>(state.range(0)));
  const AnsiString index = AnsiString(e.folder) + "/tarvo.idx";
  for (auto _ : state) {
    TScrollBox box(nullptr);
    box.SetBounds(0, 0, 600, 60);
    auto* base = new TPanel(&box);
    base->SetParent(&box);
    base->SetBounds(0, 0, 1, 36);
    TTreeView tree(nullptr);
    TDiradezi engine(index, &tree, base);
    benchmark::DoNotOptimize(engine.EntryCount());
  }
}
BENCHMARK(BM_Create)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
