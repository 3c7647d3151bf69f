#include "bench/engine/corpus.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace bench {

namespace {

// Windows-1252 words (accents included) that never contain kRareWord.
const char* const kWords[] = {"hist\xF3ria",
                              "col\xF4nia",
                              "imp\xE9rio",
                              "rep\xFA"
                              "blica",
                              "engenho",
                              "a\xE7\xFA"
                              "car",
                              "ouro",
                              "bandeirantes",
                              "jesu\xEDtas",
                              "capitania",
                              "tratado",
                              "revolta",
                              "c\xE2mara",
                              "governador",
                              "porto",
                              "navega\xE7\xE3o",
                              "com\xE9rcio",
                              "caf\xE9",
                              "ferrovia",
                              "prov\xEDncia",
                              "constitui\xE7\xE3o",
                              "elei\xE7\xE3o",
                              "regente",
                              "aboli\xE7\xE3o",
                              "de",
                              "da",
                              "do",
                              "e",
                              "em",
                              "para",
                              "com",
                              "os",
                              "as",
                              "que",
                              "uma",
                              "pelo",
                              "sobre",
                              "entre",
                              "s\xE9"
                              "culo"};
constexpr int kWordCount = sizeof(kWords) / sizeof(kWords[0]);

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 2654435761u + 1) {}
  int Below(int n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<int>(state_ % static_cast<std::uint64_t>(n));
  }

 private:
  std::uint64_t state_;
};

void AppendParagraph(std::string& out, Random& rnd, int bytes) {
  std::size_t line_start = out.size();
  std::size_t end = out.size() + static_cast<std::size_t>(bytes);
  while (out.size() < end) {
    out += kWords[rnd.Below(kWordCount)];
    if (out.size() - line_start > 80) {
      out += ".\r\n";
      line_start = out.size();
    } else {
      out += ' ';
    }
  }
  out += "\r\n";
}

}  // namespace

Corpus MakeCorpus(int entries) {
  Corpus c;
  c.entries = entries;
  Random rnd(static_cast<std::uint64_t>(entries));
  // One period, then topics of two sub-topics each: 8 topics make 25 entries.
  int period = 0, topic = 0, sub = 0, tested = 0;
  for (int i = 0; i < entries; ++i) {
    std::string key;
    int slot = i % 25;
    if (slot == 0) {
      key = "Per\xEDodo " + std::to_string(++period);
      c.data += ">>>\r\n" + key + "\r\n";
      AppendParagraph(c.data, rnd, 200);
    } else {
      bool is_topic = (slot - 1) % 3 == 0;
      if (is_topic) {
        key = "+T\xF3pico " + std::to_string(period) + "." + std::to_string(++topic);
        sub = 0;
      } else {
        key = "++Subt\xF3pico " + std::to_string(topic) + "." + std::to_string(++sub) + "|x|" +
              std::to_string(i);
      }
      c.data += key + "\r\n";
      c.data += ">Origens\r\n";
      AppendParagraph(c.data, rnd, 1500);
      c.data += "[img:f" + std::to_string(i) + ".jpg|Figura " + std::to_string(i) +
                "|Gravura da \xE9poca]\r\n";
      if (tested++ % 100 == 37) {
        c.data += "Os " + std::string(kRareWord) + "s resistiram.\r\n";
        ++c.holding;
      }
      c.data += ">Consequ\xEAncias\r\n";
      AppendParagraph(c.data, rnd, 2300);
      c.data += "[snd:s" + std::to_string(i) + ".wav|Narra\xE7\xE3o " + std::to_string(i) +
                "|Trecho lido]\r\n";
    }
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
