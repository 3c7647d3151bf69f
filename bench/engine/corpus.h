// A made-up topic index and topic text of any size, shaped like the shipped one: periods,
// topics and sub-topics, about 4 KB of text each with headings, markup and picture and sound
// tags. The text is drawn from Debian's Brazilian Portuguese word list, so its words and their
// letter pairs and triples are those of real text.
#pragma once

#include <string>
#include <vector>

namespace bench {

// Where scripts/install-deps puts the word list (package wbrazilian).
inline constexpr const char* kWordListPath = "/usr/share/dict/brazilian";

// The word list's words in Windows-1252 (those that it can spell), in a fixed shuffled order:
// the draw below makes the first ones the most frequent. Throws std::runtime_error when the
// list cannot be read.
const std::vector<std::string>& Vocabulary();

struct Corpus {
  std::string index;  // the index's bytes
  std::string data;   // the topic text's bytes
  int entries = 0;
};

// entries: how many index entries; the same count always gives the same bytes.
Corpus MakeCorpus(int entries);
// Writes tarvo.idx and tarvo.dat into folder; returns the index's path.
std::string WriteCorpus(const Corpus& corpus, const std::string& folder);

}  // namespace bench
