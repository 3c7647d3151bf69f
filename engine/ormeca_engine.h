// The content engine: the topic index and the topic text, the timeline tree and strip, the topic
// pages and the word search. One engine per run, owned by the main window.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/gram_index.h"
#include "engine/topic_page.h"
#include "engine/topic_text.h"
#include "platform/base/base.h"

class TTreeView;
class TPanel;
class TCanvas;
class TBitmap;
struct TRect;

// The program file's folder with its trailing separator; every data path is ProgramDir
// followed by a path that begins with "dados\".
extern AnsiString ProgramDir;

// The folder part of a program path: everything up to and including the last "/" or "\".
AnsiString ProgramFolder(const AnsiString& program_file);

class TDiradezi : public TObject {
 public:
  // Raises EInOutError "Arquivo de índice não encontrado" when the index or the topic text file
  // (the index's name with the extension ".dat") is missing, or when Tree or StripPanel is not
  // given.
  TDiradezi(const AnsiString& IndexFileName, TTreeView* Tree, TPanel* StripPanel);
  ~TDiradezi() override;

  int EntryCount() const;
  // 0 and the empty string for an index outside the list.
  int GetEntryLevel(int Index) const;
  AnsiString GetEntryTitle(int Index) const;
  // Makes entry Index current (a period moves on to the first entry after it that is not a
  // period; -1 or past the end gives no current entry) and brings strip and tree into step.
  void SelectTopic(int Index);

  // Rebuilds the tree and the strip from FEntries.
  void BuildTimeLine();
  // Colours the tiles for the current entry, scrolls the strip to it and selects its node.
  void SyncSelection();
  // Click and double-click handler of every strip tile.
  void StripPanelClick(TObject* Sender);

  // The page of the current entry; refills FMedia. Empty when there is no current entry or its
  // key is not in the topic text.
  AnsiString GetTopicHtml();

  // Keeps only the entries whose page holds Word (Word already trimmed); the empty word returns
  // to the complete timeline.
  void SetSearchWord(const AnsiString& Word);
  // The search's filter step alone, without the tree and the strip: FSearchWord := Word and
  // FEntries := the complete entry list kept by Word (all of it for the empty word). Returns
  // whether any entry is left.
  bool FilterEntries(const AnsiString& Word);

  AnsiString FSearchWord;
  // The whole topic text file, byte for byte.
  std::string_view FData;
  int FCurrent = -1;
  std::unique_ptr<TStringList> FIndexLines;
  std::unique_ptr<TStringList> FEntries;
  int FPanelCount = 0;
  std::vector<TPanel*> FPanels;
  TTreeView* FTree = nullptr;
  TPanel* FStrip = nullptr;
  std::unique_ptr<TStringList> FMedia;

 private:
  // The plain page (no highlighting) of an entry key and its media references; false when the
  // key is not in the topic text.
  bool BuildPlainPage(std::string_view key, AnsiString& page, std::vector<AnsiString>& media) const;
  void ReleaseTiles();
  void SelectFirstRoot();
  // The search index over the pages of every topic and sub-topic of the complete entry list,
  // made with the ProgramDir of the moment (the pages hold it). The topic text never changes,
  // so it is made once; the pages themselves are made again when they are needed.
  void IndexPages();
  // Whether the stretches kept for an indexed page hold the word.
  bool StretchesHold(std::size_t page, const ormeca::UpperFinder& word) const;

  // The bytes of the topic text, which FData shows.
  std::unique_ptr<char[]> data_bytes_;
  // The complete entry list (parts of the lines of FIndexLines) and the levels of its entries,
  // derived once from FIndexLines.
  std::vector<std::string_view> complete_;
  std::vector<int> complete_levels_;
  ormeca::TopicText text_;
  // Pages of the index: one per distinct text of a tested entry; each tested entry's page, -1
  // when its key is not in the topic text.
  std::vector<std::string_view> page_texts_;
  std::vector<int> page_of_entry_;
  ormeca::GramIndex grams_;
  // What the word scan compares on each indexed page (its visible stretches, in order), as
  // places of the same bytes in FData or in literals_ (the text that the page inserted), so
  // that a search need not make the page again. Page pg's stretches are
  // [first_stretch_[pg], first_stretch_[pg + 1]); a page not indexed has none and is made.
  struct Stretch {
    std::uint32_t at;  // kLiteral marks a place in literals_
    std::uint32_t size;
  };
  static constexpr std::uint32_t kLiteral = 0x80000000u;
  std::vector<Stretch> stretches_;
  std::vector<std::uint32_t> first_stretch_;
  std::vector<bool> page_indexed_;
  AnsiString literals_;
  AnsiString pages_dir_;
  bool indexed_ = false;
};

// Draws the whole bitmap, stretched into Rect, onto Canvas as a device-independent bitmap
// (how the picture window prints).
void StretchDrawDIB(TCanvas* Canvas, const TRect& Rect, TBitmap* Bitmap);
