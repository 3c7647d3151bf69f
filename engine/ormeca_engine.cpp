#include "engine/ormeca_engine.h"

#include <future>

#include "engine/topic_index.h"
#include "engine/topic_page.h"
#include "platform/base/file_read.h"
#include "platform/ui/tree_view.h"

AnsiString ProgramDir;

AnsiString ProgramFolder(const AnsiString& program_file) {
  std::size_t cut = program_file.find_last_of("/\\");
  if (cut == AnsiString::npos) return {};
  return program_file.substr(0, cut + 1);
}

namespace {

// Set before any window exists, emptied when the program ends.
struct ProgramDirSetup {
  ProgramDirSetup() { ProgramDir = ProgramFolder(plat::ProgramFileName()); }
  ~ProgramDirSetup() { ProgramDir.clear(); }
} program_dir_setup;

[[noreturn]] void IndexMissing() {
  throw EInOutError("Arquivo de índice não encontrado"_ansi);
}

}  // namespace

TDiradezi::TDiradezi(const AnsiString& IndexFileName, TTreeView* Tree, TPanel* StripPanel) {
  FMedia = std::make_unique<TStringList>();
  FPanelCount = 0;
  const AnsiString data_file = ChangeFileExt(IndexFileName, ".dat");
  if (!FileExists(IndexFileName) || !FileExists(data_file) || Tree == nullptr ||
      StripPanel == nullptr)
    IndexMissing();
  FTree = Tree;
  FStrip = StripPanel;

  bool built = false;
  try {
    // The topic text is read while the index is loaded and the timeline built: neither needs
    // the other, and on a large text the read is what creation waits for longest. What goes
    // wrong with it is reported when the text is needed, after the index's own errors.
    std::future<void> text_read = std::async(std::launch::async, [this, data_file] {
      // Other programs may read and write the file meanwhile.
      TFileStream stream(data_file, fmOpenRead | fmShareDenyNone);
      const std::int64_t size = stream.Size();
      if (size < 0) throw EReadError("Stream read error");  // not a file that has a size
      // Every byte is written by the read: no need to clear them first.
      auto bytes = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size));
      plat::ReadFromStart(stream, bytes.get(), size);
      data_bytes_ = std::move(bytes);
      FData = std::string_view(data_bytes_.get(), static_cast<std::size_t>(size));
    });
    FIndexLines = std::make_unique<TStringList>();
    FEntries = std::make_unique<TStringList>();
    FEntries->LoadFromFile(IndexFileName);
    FIndexLines->LoadFromFile(IndexFileName);
    ormeca::CleanEntries(*FEntries);
    // Views into FIndexLines, which never changes after creation: no second copy of the index.
    complete_.reserve(FEntries->Lines().size());
    for (const AnsiString& line : FIndexLines->Lines())
      if (std::string_view entry = ormeca::CleanEntry(line); !entry.empty())
        complete_.push_back(entry);
    complete_levels_.reserve(complete_.size());
    for (std::string_view e : complete_) complete_levels_.push_back(ormeca::EntryLevel(e));

    BuildTimeLine();
    built = true;
    text_read.get();
    text_.Index(FData, complete_);
    SelectFirstRoot();
    SelectTopic(EntryCount() > 0 ? 0 : -1);
  } catch (...) {
    // The destructor does not run for a construction that fails: the tiles made so far go now,
    // and a tree built before the text failed to read does not show an engine that is not there.
    ReleaseTiles();
    if (built) FTree->Items()->Clear();
    throw;
  }
}

TDiradezi::~TDiradezi() {
  ReleaseTiles();
  FEntries.reset();
  FIndexLines.reset();
  FMedia.reset();
}

int TDiradezi::EntryCount() const {
  return FEntries ? FEntries->Count() : 0;
}

int TDiradezi::GetEntryLevel(int Index) const {
  if (Index < 0 || Index >= EntryCount()) return 0;
  return ormeca::EntryLevel(FEntries->Get(Index));
}

AnsiString TDiradezi::GetEntryTitle(int Index) const {
  if (Index < 0 || Index >= EntryCount()) return {};
  return ormeca::EntryTitle(FEntries->Get(Index));
}

void TDiradezi::SelectTopic(int Index) {
  while (Index >= 0 && Index < EntryCount() && GetEntryLevel(Index) == 0) ++Index;
  FCurrent = (Index >= 0 && Index < EntryCount()) ? Index : -1;
  SyncSelection();
}

bool TDiradezi::BuildPlainPage(std::string_view key, AnsiString& page,
                               std::vector<AnsiString>& media) const {
  std::string_view text;
  if (!text_.Find(key, text)) {
    page.clear();
    media.clear();
    return false;
  }
  ormeca::BuildTopicPage(text, ProgramDir, page, media);
  return true;
}

AnsiString TDiradezi::GetTopicHtml() {
  FMedia->Clear();
  if (FCurrent < 0 || FCurrent >= EntryCount()) return {};
  AnsiString html;
  std::vector<AnsiString> media;
  if (!BuildPlainPage(FEntries->Get(FCurrent), html, media)) return {};
  for (const AnsiString& m : media) FMedia->Add(m);
  if (FSearchWord.empty()) return html;
  return ormeca::HighlightWord(html, AnsiUpperCase(FSearchWord));
}
