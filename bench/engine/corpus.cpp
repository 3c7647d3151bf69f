/*
 * Builds a repeatable synthetic index and its text from a shuffled word list, and writes them as
 * two files. The list is read and shuffled once, on first use, and later draws share it. One
 * generator, seeded with the entry count, is handed through all the helpers that pick words and
 * markup, so adding, dropping or reordering a single draw shifts the text after it. Index and text
 * grow together in one pass.
 */
#include "bench/engine/corpus.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

namespace bench {

namespace {

class Random {
 public:
  // The + 1 gives seed 0 a nonzero state; from zero the shifts and xors below would yield zero
  // forever.
  explicit Random(std::uint64_t seed) : state_(seed * 2654435761u + 1) {}
  std::uint64_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
  // Keeps the top 53 bits, as many as a double holds exactly, so the result is at least 0 and
  // below 1.
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

 private:
  std::uint64_t state_;
};

// One UTF-8 line in Windows-1252, or empty when it holds a character beyond Latin-1 (which
// Windows-1252 spells the same from 0xA0 on) or a control character.
std::string ToAnsi(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0x20 && c < 0x80) {
      out += static_cast<char>(c);
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
      const auto next = static_cast<unsigned char>(utf8[++i]);
      // Joins the lead byte's low bits to the next byte's six: C3 A3 gives 3 * 64 + 0x23 = 0xE3.
      // Lead byte C2 can also give 0x80 to 0x9F, which the next line refuses.
      const unsigned code = (c & 0x1Fu) << 6 | (next & 0x3Fu);
      if ((next & 0xC0) != 0x80 || code < 0xA0) return {};
      out += static_cast<char>(code);
    } else {
      return {};
    }
  }
  return out;
}

// The short words that make up a good part of any Portuguese text.
const char* const kCommon[] = {"de",  "a",    "o",    "que",    "e",   "do",   "da",    "em",
                               "um",  "para", "com",  "n\xE3o", "uma", "os",   "no",    "se",
                               "na",  "por",  "mais", "as",     "dos", "como", "mas",   "ao",
                               "ele", "das",  "\xE0", "seu",    "sua", "ou",   "quando"};
constexpr std::size_t kCommonCount = std::size(kCommon);

// Zipf's law over the vocabulary: rank r is drawn with a weight of about 1 / (r + 1).
const std::string& DrawWord(Random& rnd) {
  const std::vector<std::string>& words = Vocabulary();
  if (rnd.Below(100) < 35) {
    static const std::vector<std::string> common(kCommon, kCommon + kCommonCount);
    return common[rnd.Below(kCommonCount)];
  }
  const double n = static_cast<double>(words.size());
  // Equal steps of the exponent cover ever wider spans of ranks: with 999 words, a draw of 0.5
  // gives 1000^0.5 - 1, rank 30, so about half the draws fall on the first 31 words. The min below
  // catches a result rounded up to n.
  auto rank = static_cast<std::size_t>(std::exp(rnd.Unit() * std::log(n + 1)) - 1);
  return words[std::min(rank, words.size() - 1)];
}

// About bytes of sentences of drawn words, lines of some 80 characters, now and then a word in
// bold or italics.
void AppendParagraph(std::string& out, Random& rnd, int bytes) {
  std::size_t line_start = out.size();
  const std::size_t end = out.size() + static_cast<std::size_t>(bytes);
  while (out.size() < end) {
    const std::string& word = DrawWord(rnd);
    switch (rnd.Below(40)) {
      case 0:
        out += "<b>" + word + "</b>";
        break;
      case 1:
        out += "<i>" + word + "</i>";
        break;
      default:
        out += word;
    }
    // The length is checked after a word is added, so lines run somewhat past 80, tags included.
    if (out.size() - line_start > 80) {
      out += ".\r\n";
      line_start = out.size();
    } else {
      out += rnd.Below(12) == 0 ? ", " : " ";
    }
  }
  out += "\r\n";
}

std::string Words(Random& rnd, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    if (i > 0) s += ' ';
    s += DrawWord(rnd);
  }
  return s;
}

}  // namespace

const std::vector<std::string>& Vocabulary() {
  static const std::vector<std::string> words = [] {
    std::ifstream in(kWordListPath);
    if (!in) throw std::runtime_error(std::string("cannot read the word list ") + kWordListPath);
    std::vector<std::string> list;
    std::unordered_set<std::string> seen;
    for (std::string line; std::getline(in, line);) {
      std::string word = ToAnsi(line);
      if (!word.empty() && seen.insert(word).second) list.push_back(std::move(word));
    }
    if (list.empty()) throw std::runtime_error(std::string("empty word list ") + kWordListPath);
    Random rnd(20261219);
    // Fisher-Yates from the end; the fixed seed gives the same order on each run. An empty list
    // would wrap size() - 1, hence the throw above.
    for (std::size_t i = list.size() - 1; i > 0; --i) std::swap(list[i], list[rnd.Below(i + 1)]);
    return list;
  }();
  return words;
}

Corpus MakeCorpus(int entries) {
  Corpus c;
  c.entries = entries;
  Random rnd(static_cast<std::uint64_t>(entries));
  // One period, then topics of two sub-topics each: 8 topics make 25 entries.
  int period = 0, topic = 0, sub = 0;
  for (int i = 0; i < entries; ++i) {
    std::string key;
    const int slot = i % 25;
    if (slot == 0) {
      key = "Per\xEDodo " + std::to_string(++period);
      c.data += ">>>\r\n" + key + "\r\n";
      AppendParagraph(c.data, rnd, 200);
    } else {
      // Appended piece by piece (operator+ on a literal trips a false -Wrestrict of GCC 12).
      const auto cat = [](std::string& to, std::initializer_list<std::string_view> pieces) {
        // The views may point into temporary strings that live only until the call ends, so the
        // pieces are copied at once.
        for (std::string_view p : pieces) to += p;
      };
      // Slots 1, 4 and so on to 22 open a topic, and the two after each are its sub-topics. Topic
      // numbers run on across periods: entry 26 is topic 2.9, entry 27 sub-topic 9.1.
      if ((slot - 1) % 3 == 0) {
        cat(key, {"+", Words(rnd, 2), " ", std::to_string(period), ".", std::to_string(++topic)});
        sub = 0;
      } else {
        cat(key, {"++", Words(rnd, 2), " ", std::to_string(topic), ".", std::to_string(++sub),
                  "|x|", std::to_string(i)});
      }
      cat(c.data, {key, "\r\n>", Words(rnd, 1), "\r\n"});
      AppendParagraph(c.data, rnd, 1500);
      // A braced list is evaluated left to right, which fixes the order of the two draws; as plain
      // function arguments their order would be up to the compiler.
      cat(c.data, {"[img:f", std::to_string(i), ".jpg|", Words(rnd, 2), "|", Words(rnd, 4),
                   "]\r\n>", Words(rnd, 2), "\r\n"});
      AppendParagraph(c.data, rnd, 2300);
      cat(c.data,
          {"[snd:s", std::to_string(i), ".wav|", Words(rnd, 2), "|", Words(rnd, 3), "]\r\n"});
    }
    // The index line repeats the key line of the text exactly, markers and suffix included.
    c.index += key + "\r\n";
  }
  return c;
}

std::string WriteCorpus(const Corpus& corpus, const std::string& folder) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/tarvo.dat", std::ios::binary) << corpus.data;
  std::ofstream(folder + "/tarvo.idx", std::ios::binary) << corpus.index;
  return folder + "/tarvo.idx";
}

}  // namespace bench
