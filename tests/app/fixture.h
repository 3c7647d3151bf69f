// A small "dados" folder for the window tests, written into a private folder that becomes the
// program folder: two periods, a sub-topic, a page with a picture and a sound, and a word
// ("quartzo") that stands in exactly two topics of different periods.
#pragma once

#include <string>

#include "platform/base/base.h"
#include "tests/support/temp_dir.h"

namespace fixture {

inline std::string Crlf(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

inline const char* const kIndex =
    "; test index\n"
    "\n"
    "Era das pedras\n"
    "+Alfa\n"
    "++Alfa um\n"
    "+Beta\n"
    "Era dos metais\n"
    "+Gama\n"
    "+Delta\n";

// Delta is long enough to scroll.
inline std::string TopicText() {
  std::string t =
      ">>> test topics\n"
      "+Alfa\n"
      ">Alfa\n"
      "<p>Um cristal de quartzo e uma figura.</p>\n"
      "[img:figura.png|A figura|Comentário com | barra]\n"
      "[snd:som.wav|O som|Um som curto]\n"
      "++Alfa um\n"
      "<p>Sub-tópico sem a palavra.</p>\n"
      "+Beta\n"
      "<p>Beta fala de cobre.</p>\n"
      "+Gama\n"
      "<p>Gama fala de quartzo também.</p>\n"
      "+Delta\n";
  for (int i = 0; i < 120; ++i) t += "<p>Linha longa de Delta, parágrafo " + std::to_string(i) + ".</p>\n";
  return t;
}

// Writes the folder and returns the program folder path (with its trailing separator).
inline AnsiString Write(const TempDir& dir, bool with_index = true) {
  if (with_index) {
    dir.Write("dados/tarvo.idx", Crlf(kIndex));
    dir.Write("dados/tarvo.dat", Utf8ToAnsi(Crlf(TopicText())));
  }
  return AnsiString(dir.Path()) + "/";
}

}  // namespace fixture
