// The word search and the page generation on a corpus of real vocabulary, next to the plain
// passes they are measured against (one memmem of the word over the whole topic text, one copy
// of a topic's bytes). Every search iteration takes a new word of its class, so no work is
// served from what the last word left in a cache, and only the call a reader waits for is on
// the clock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "bench/engine/corpus.h"
#include "bench/engine/engine_host.h"
#include "engine/ormeca_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

enum WordClass { kRare, kFrequent, kAbsent, kClasses };
const char* const kClassNames[kClasses] = {"rare", "frequent", "absent"};
constexpr std::size_t kPoolSize = 24;

struct CorpusEngine {
  std::string folder;
  bench::EngineHost host;
  std::unique_ptr<TDiradezi> engine;
  std::vector<AnsiString> pool[kClasses];
  double share[kClasses] = {};  // mean share of the tested entries that hold a pool's word
  std::size_t next[kClasses] = {};

  explicit CorpusEngine(int entries) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quiltara-bench-XXXXXX").string();
    folder = ::mkdtemp(tmpl.data());
    const std::string index = bench::WriteCorpus(bench::MakeCorpus(entries), folder);
    engine = std::make_unique<TDiradezi>(index, &host.tree, host.base);
    // What the main window's tree change handler does.
    host.tree.OnChange = [this](TObject*, TTreeNode* node) {
      engine->SelectTopic(node != nullptr ? node->AbsoluteIndex() : -1);
      benchmark::DoNotOptimize(engine->GetTopicHtml());
    };
    FillPools();
  }
  ~CorpusEngine() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  const AnsiString& Next(WordClass c) {
    const AnsiString& w = pool[c][next[c]];
    next[c] = (next[c] + 1) % pool[c].size();
    return w;
  }

  // Tested entries (topics and deeper) whose page holds the word, by the engine's own filter.
  int Holding(const AnsiString& word) {
    engine->FilterEntries(word);
    int n = 0;
    for (int i = 0; i < engine->EntryCount(); ++i) n += engine->GetEntryLevel(i) >= 1;
    engine->FilterEntries("");
    return n;
  }

 private:
  // Words of the vocabulary by the share of tested entries whose text holds them as a word,
  // then confirmed by the filter: rare ones in about 1%, frequent ones in about 30%; absent
  // ones are halves of two real words joined, which no entry holds.
  void FillPools() {
    int tested = 0;
    for (int i = 0; i < engine->EntryCount(); ++i) tested += engine->GetEntryLevel(i) >= 1;
    const std::unordered_map<std::string, int> df = WordShares();
    const std::vector<std::string>& words = bench::Vocabulary();
    // Bounds of the share as a word, then of the share the filter finds (substrings count).
    const double bounds[2][2] = {{0.007, 0.014}, {0.2, 0.3}};
    const double real_bounds[2][2] = {{0.006, 0.016}, {0.24, 0.36}};
    for (int c : {kRare, kFrequent}) {
      int sum = 0;
      for (const std::string& w : words) {
        if (pool[c].size() == kPoolSize) break;
        auto it = df.find(w);
        if (w.size() < 4 || it == df.end()) continue;
        const double s = static_cast<double>(it->second) / tested;
        if (s < bounds[c][0] || s > bounds[c][1]) continue;
        const int held = Holding(w);
        const double real = static_cast<double>(held) / tested;
        if (real < real_bounds[c][0] || real > real_bounds[c][1]) continue;
        pool[c].push_back(w);
        sum += held;
      }
      share[c] = static_cast<double>(sum) / tested / static_cast<double>(pool[c].size());
    }
    for (std::size_t i = 0; pool[kAbsent].size() < kPoolSize; i += 2) {
      const std::string& a = words[i % words.size()];
      const std::string& b = words[(i + 1) % words.size()];
      if (a.size() < 6 || b.size() < 6) continue;
      AnsiString w = a.substr(0, a.size() / 2) + b.substr(b.size() / 2);
      if (Holding(w) == 0) pool[kAbsent].push_back(w);
    }
  }

  // For each word of the topic text, in how many entries' texts it stands.
  std::unordered_map<std::string, int> WordShares() const {
    std::unordered_map<std::string, int> df;
    const std::string_view data = engine->FData;
    std::unordered_set<std::string_view> seen;
    std::size_t start = 0;
    auto is_letter = [](unsigned char c) { return std::isalpha(c) || c >= 0xC0; };
    for (std::size_t p = 0; p <= data.size(); ++p) {
      if (p == data.size() || data.compare(p, 3, "\r\n+") == 0) {
        for (std::string_view w : seen) ++df[std::string(w)];
        seen.clear();
      }
      if (p < data.size() && is_letter(static_cast<unsigned char>(data[p]))) continue;
      if (p > start) seen.insert(data.substr(start, p - start));
      start = p + 1;
    }
    return df;
  }
};

CorpusEngine& Engine(int entries) {
  static std::map<int, std::unique_ptr<CorpusEngine>> engines;
  auto& e = engines[entries];
  if (!e) e = std::make_unique<CorpusEngine>(entries);
  return *e;
}

std::size_t MemmemPass(std::string_view data, const AnsiString& word) {
  std::size_t hits = 0;
  const char* p = data.data();
  const char* end = data.data() + data.size();
  while (const void* at =
             ::memmem(p, static_cast<std::size_t>(end - p), word.data(), word.size())) {
    ++hits;
    p = static_cast<const char*>(at) + word.size();
  }
  return hits;
}

// The filter phase of a search (FilterEntries: which entries hold the word) against one memmem
// pass of the same word over the whole topic text, taking turns word by word.
void BM_FilterOverMemmem(benchmark::State& state) {
  const auto c = static_cast<WordClass>(state.range(0));
  CorpusEngine& e = Engine(5000);
  double filter = 0, memmem = 0;
  for (auto _ : state) {
    const AnsiString& word = e.Next(c);
    auto start = Clock::now();
    benchmark::DoNotOptimize(e.engine->FilterEntries(word));
    const double took = Since(start);
    filter += took;
    state.SetIterationTime(took);
    start = Clock::now();
    benchmark::DoNotOptimize(MemmemPass(e.engine->FData, word));
    memmem += Since(start);
  }
  e.engine->FilterEntries("");
  const double n = static_cast<double>(state.iterations());
  state.SetLabel(kClassNames[c]);
  state.counters["filter_ms"] = filter / n * 1e3;
  state.counters["memmem_ms"] = memmem / n * 1e3;
  state.counters["ratio"] = filter / memmem;
  state.counters["share"] = e.share[c];
}
BENCHMARK(BM_FilterOverMemmem)
    ->Arg(kRare)
    ->Arg(kFrequent)
    ->Arg(kAbsent)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The whole search call as the search box makes it, from the complete timeline: filter, tree
// and strip rebuilt, the first kept topic's page generated. Only the call is timed; the cancel
// that brings the complete timeline back before it is BM_Cancel's.
void BM_SetSearchWord(benchmark::State& state) {
  const auto c = static_cast<WordClass>(state.range(0));
  CorpusEngine& e = Engine(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    e.engine->SetSearchWord("");
    const AnsiString& word = e.Next(c);
    const auto start = Clock::now();
    e.engine->SetSearchWord(word);
    state.SetIterationTime(Since(start));
  }
  e.engine->SetSearchWord("");
  state.SetLabel(kClassNames[c]);
  state.counters["share"] = e.share[c];
}
BENCHMARK(BM_SetSearchWord)
    ->ArgsProduct({{kRare, kFrequent, kAbsent}, {1000, 5000}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The cancel: from a search for a rare word back to the complete timeline, its first topic's
// page generated.
void BM_Cancel(benchmark::State& state) {
  CorpusEngine& e = Engine(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    e.engine->SetSearchWord(e.Next(kRare));
    const auto start = Clock::now();
    e.engine->SetSearchWord("");
    state.SetIterationTime(Since(start));
  }
}
BENCHMARK(BM_Cancel)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Growth from 1,000 to 5,000 entries of the whole search for a rare word: the two corpora take
// turns, so a slow spell of the machine weighs on both alike.
void BM_SearchGrowth(benchmark::State& state) {
  CorpusEngine* engines[] = {&Engine(1000), &Engine(5000)};
  double seconds[2] = {};
  for (auto _ : state) {
    double both = 0;
    for (int k = 0; k < 2; ++k) {
      engines[k]->engine->SetSearchWord("");
      const AnsiString& word = engines[k]->Next(kRare);
      const auto start = Clock::now();
      engines[k]->engine->SetSearchWord(word);
      const double took = Since(start);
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

// A topic of about 4 KB that holds a rare word, with a picture and a sound tag, as shown after
// a search for that word.
struct SampleTopic {
  int entry = -1;
  AnsiString word;
  std::string_view text;  // the topic's bytes in the topic text
};

SampleTopic Sample(TDiradezi& engine, CorpusEngine& e) {
  SampleTopic s;
  s.word = e.pool[kRare][0];
  const AnsiString upper = AnsiUpperCase(s.word);
  engine.FSearchWord.clear();
  for (int i = 0; i < engine.EntryCount() && s.entry < 0; ++i) {
    engine.FCurrent = i;
    if (engine.GetEntryLevel(i) == 1 &&
        AnsiUpperCase(engine.GetTopicHtml()).find(upper) != AnsiString::npos)
      s.entry = i;
  }
  engine.FCurrent = s.entry;
  const AnsiString& key = engine.FEntries->Get(s.entry);
  const std::size_t at = engine.FData.find(key) + key.size();
  s.text = std::string_view(engine.FData).substr(at, engine.FData.find("\r\n+", at) - at);
  return s;
}

// The page target in one run: blocks of page generations and of plain copies take turns, and
// the counter gives the ratio of their times.
void BM_TopicHtmlOverCopy(benchmark::State& state) {
  CorpusEngine& e = Engine(5000);
  TDiradezi& engine = *e.engine;
  const SampleTopic s = Sample(engine, e);
  engine.FSearchWord = s.word;
  constexpr int kBlock = 200;
  double page_seconds = 0, copy_seconds = 0;
  auto timed = [](auto&& work) {
    const auto start = Clock::now();
    for (int i = 0; i < kBlock; ++i) work();
    return Since(start);
  };
  std::size_t size = 0;
  for (auto _ : state) {
    const double page = timed([&] {
      AnsiString html = engine.GetTopicHtml();
      size = html.size();
      benchmark::DoNotOptimize(html);
    });
    copy_seconds += timed([&] {
      AnsiString copy(s.text);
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
  state.counters["page_bytes"] = static_cast<double>(size);
  state.counters["topic_bytes"] = static_cast<double>(s.text.size());
}
BENCHMARK(BM_TopicHtmlOverCopy)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Creation: both files read, the keys found in the topic text, the tree and the strip built (the
// search index waits for the first search).
void BM_Create(benchmark::State& state) {
  CorpusEngine& e = Engine(static_cast<int>(state.range(0)));
  const AnsiString index = AnsiString(e.folder) + "/tarvo.idx";
  for (auto _ : state) {
    bench::EngineHost host;
    TDiradezi engine(index, &host.tree, host.base);
    benchmark::DoNotOptimize(engine.EntryCount());
  }
  state.counters["text_MB"] = static_cast<double>(e.engine->FData.size()) / 1e6;
}
BENCHMARK(BM_Create)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first search after creation, which also makes the search index (once per run). Only the
// search is on the clock.
void BM_FirstSearch(benchmark::State& state) {
  CorpusEngine& e = Engine(static_cast<int>(state.range(0)));
  const AnsiString index = AnsiString(e.folder) + "/tarvo.idx";
  for (auto _ : state) {
    bench::EngineHost host;
    TDiradezi engine(index, &host.tree, host.base);
    const auto start = Clock::now();
    engine.SetSearchWord(e.Next(kRare));
    state.SetIterationTime(Since(start));
  }
}
BENCHMARK(BM_FirstSearch)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

namespace {

// Files shaped to make the engine's work outgrow its input, each at two sizes: creation and a
// first search (which makes the search index), with the growth of the time against the growth
// of the input.
struct HostileCase {
  const char* name;
  std::string index, data;
  AnsiString word;
};

HostileCase Hostile(int kind, int scale) {
  HostileCase c;
  switch (kind) {
    case 0:  // picture openers without a "]"
      c.name = "unclosed_openers";
      c.index = "P\r\n+a\r\n";
      c.data = "+a\r\n";
      for (int i = 0; i < 20000 * scale; ++i) c.data += "x [img:";
      c.word = "fim";
      break;
    case 1:  // a long key of "+" signs over a text of them
      c.name = "plus_key";
      c.index = "P\r\n" + std::string(static_cast<std::size_t>(25000 * scale), '+') + "\r\n";
      c.data = std::string(static_cast<std::size_t>(75000 * scale), '+') + "\r\nbbb";
      c.word = "bbb";
      break;
    case 2:  // one topic listed again and again, over a long text
      c.name = "duplicate_entries";
      c.index = "P\r\n";
      for (int i = 0; i < 5000 * scale; ++i) c.index += "+a\r\n";
      c.data = "+a\r\n";
      while (c.data.size() < 200000) c.data += "palavra comum de um texto longo\r\n";
      c.word = "comum";
      break;
    default:  // line feeds alone: every text runs on to the end of the file
      c.name = "lf_only";
      c.index = "P\r\n";
      for (int i = 0; i < 1000 * scale; ++i) {
        const std::string key = "+k" + std::to_string(i);
        c.index += key + "\r\n";
        c.data += key + "\npalavra comum [img:f.jpg|t|c] e mais texto de um topico\n";
        while (c.data.size() % 245 != 0) c.data += 'z';
      }
      c.word = "comum";
      break;
  }
  return c;
}

void BM_HostileGrowth(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  double seconds[2] = {};
  std::size_t bytes[2] = {};
  std::string name;
  for (auto _ : state) {
    double both = 0;
    for (int k = 0; k < 2; ++k) {
      const HostileCase c = Hostile(kind, k == 0 ? 1 : 4);
      name = c.name;
      bytes[k] = c.index.size() + c.data.size();
      std::string tmpl =
          (std::filesystem::temp_directory_path() / "quiltara-hostile-XXXXXX").string();
      const std::string folder = ::mkdtemp(tmpl.data());
      std::ofstream(folder + "/tarvo.idx", std::ios::binary) << c.index;
      std::ofstream(folder + "/tarvo.dat", std::ios::binary) << c.data;
      {
        bench::EngineHost host;
        const auto start = Clock::now();
        TDiradezi engine(AnsiString(folder) + "/tarvo.idx", &host.tree, host.base);
        engine.SetSearchWord(c.word);
        const double took = Since(start);
        seconds[k] += took;
        both += took;
      }
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
    state.SetIterationTime(both);
  }
  const double n = static_cast<double>(state.iterations());
  state.SetLabel(name);
  state.counters["ms_small"] = seconds[0] / n * 1e3;
  state.counters["ms_large"] = seconds[1] / n * 1e3;
  state.counters["input_growth"] = static_cast<double>(bytes[1]) / static_cast<double>(bytes[0]);
  state.counters["time_growth"] = seconds[1] / seconds[0];
}
BENCHMARK(BM_HostileGrowth)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
