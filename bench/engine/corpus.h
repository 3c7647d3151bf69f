// A made-up topic index and topic text of any size, shaped like the shipped one: periods,
// topics and sub-topics, about 4 KB of text each with headings and picture and sound tags.
#pragma once

#include <string>

namespace bench {

// The word that about 1% of the topics and sub-topics hold.
inline constexpr const char* kRareWord = "quilombola";

struct Corpus {
  std::string index;  // the index's bytes
  std::string data;   // the topic text's bytes
  int entries = 0;
  int holding = 0;  // entries whose text holds kRareWord
};

// entries: how many index entries; the same count always gives the same bytes.
Corpus MakeCorpus(int entries);
// Writes tarvo.idx and tarvo.dat into folder; returns the index's path.
std::string WriteCorpus(const Corpus& corpus, const std::string& folder);

}  // namespace bench
