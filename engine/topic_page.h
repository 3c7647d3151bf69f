// The page of a topic: its text with the heading lines and the picture and sound tags turned
// into HTML, and the word scan that finds or marks a search word outside markup.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/ansi_string.h"

namespace ormeca {

inline constexpr std::string_view kHeadingOpen = "<font size=\"+1\"><b><li>";
inline constexpr std::string_view kBoldClose = "</b></font>";
inline constexpr std::string_view kHighlightOpen = "<font color=\"#FF0000\"><b>";
inline constexpr std::string_view kParagraph = "<p>";

// Builds the page of an entry's text (without highlighting) into page, and the media references
// of the page, pictures first, into media. program_dir leads the link icons' paths.
void BuildTopicPage(std::string_view text, const AnsiString& program_dir, AnsiString& page,
                    std::vector<AnsiString>& media);
// The same page without its references.
void BuildTopicPage(std::string_view text, const AnsiString& program_dir, AnsiString& page);

// The word scan. upper_word is already upper-cased with AnsiUpperCase and not empty.
// Finding mode: whether page holds the word outside markup and outside the rest of any line
// from a "+" or ">>>" on.
bool PageHoldsWord(std::string_view page, std::string_view upper_word);
// Highlighting mode: every such occurrence wrapped in red bold.
AnsiString HighlightWord(std::string_view page, std::string_view upper_word);

// What the word scan compares on a page, made once per page: the stretches outside markup and
// outside the rest of any line from a "+" or ">>>" on, upper-cased. For a word that holds no
// "<", "+" or ">" the scan's occurrences all lie inside these stretches, so they are found there
// directly; other words go through the scan itself.
class VisibleText {
 public:
  void Build(std::string_view page);
  static bool Serves(std::string_view upper_word);
  // For a word that Serves: the same answers as PageHoldsWord and HighlightWord on the page
  // this was built from.
  bool Holds(std::string_view upper_word) const;
  AnsiString Highlight(std::string_view page, std::string_view upper_word) const;
  // The stretches upper-cased, each followed by "<".
  std::string_view Stretches() const { return upper_; }
  // Stretch i of the page as it stands there (start and length in the page).
  std::size_t StretchCount() const { return runs_.size(); }
  std::pair<std::size_t, std::size_t> StretchInPage(std::size_t i) const {
    const std::size_t end = i + 1 < runs_.size() ? runs_[i + 1].visible : upper_.size();
    return {runs_[i].page, end - runs_[i].visible - 1};
  }

 private:
  struct Run {
    std::size_t visible;  // start in upper_
    std::size_t page;     // start in the page
  };
  // The stretches upper-cased, each followed by "<", which no served word holds.
  AnsiString upper_;
  std::vector<Run> runs_;
};

// Finds an upper-cased word in text of any case, as a plain substring (the word scan on a
// stretch, which holds nothing that makes it skip).
class UpperFinder {
 public:
  explicit UpperFinder(std::string_view upper_word);
  bool In(std::string_view text) const;

 private:
  bool Matches(const unsigned char* s) const;
  bool InAvx2(const unsigned char* s, std::size_t n) const;
  // From p on, one place at a time.
  bool InTail(const unsigned char* s, std::size_t p, std::size_t n) const;

  std::string_view w_;
  const unsigned char* upper_;
  unsigned char first_[4];
  unsigned char last_[4];
  bool vector_ok_ = true;
};

}  // namespace ormeca
