// Pages for the page view's tests: the media table that topic pages carry, and a small BMP.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/ansi_string.h"

namespace fixture {

// A 24-bit BMP of one colour.
inline std::string SolidBmp(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const int row = (width * 3 + 3) & ~3;
  const std::uint32_t pixels = static_cast<std::uint32_t>(row * height);
  std::string out;
  auto u16 = [&](std::uint32_t v) {
    out += char(v & 255);
    out += char((v >> 8) & 255);
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  out += "BM";
  u32(54 + pixels);
  u32(0);
  u32(54);
  u32(40);
  u32(static_cast<std::uint32_t>(width));
  u32(static_cast<std::uint32_t>(height));
  u16(1);
  u16(24);
  u32(0);
  u32(pixels);
  u32(2835);
  u32(2835);
  u32(0);
  u32(0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      out += char(b);
      out += char(g);
      out += char(r);
    }
    out.append(static_cast<std::size_t>(row - width * 3), '\0');
  }
  return out;
}

// A 32-bit icon of one colour, fully opaque.
inline std::string SolidIco(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::string out;
  auto u8 = [&](std::uint32_t v) { out += char(v & 255); };
  auto u16 = [&](std::uint32_t v) {
    u8(v);
    u8(v >> 8);
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  const std::uint32_t mask_row = static_cast<std::uint32_t>((size + 31) / 32 * 4);
  const std::uint32_t dib = 40 + static_cast<std::uint32_t>(size * size * 4) + mask_row * size;
  u16(0);
  u16(1);
  u16(1);
  u8(static_cast<std::uint32_t>(size));
  u8(static_cast<std::uint32_t>(size));
  u8(0);
  u8(0);
  u16(1);
  u16(32);
  u32(dib);
  u32(22);
  u32(40);
  u32(static_cast<std::uint32_t>(size));
  u32(static_cast<std::uint32_t>(size * 2));
  u16(1);
  u16(32);
  u32(0);
  u32(0);
  u32(0);
  u32(0);
  u32(0);
  u32(0);
  for (int i = 0; i < size * size; ++i) {
    u8(b);
    u8(g);
    u8(r);
    u8(255);
  }
  out.append(static_cast<std::size_t>(mask_row) * size, '\0');
  return out;
}

// One reference block of a topic page, as the engine writes it.
inline AnsiString ReferenceBlock(int n, const AnsiString& program_dir, const AnsiString& icon,
                                 const AnsiString& title) {
  const std::string num = std::to_string(n);
  return "<table><tr><td width=32><a href=\"ref:" + num + "\"><img src=\"" + program_dir + icon +
         "\" border=\"0\"></a></td><td><a href=\"ref:" + num + "\">" + title + "</a></td></table>";
}

inline AnsiString PictureHeader() {
  return "<table width=\"100%\" bgcolor=\"#F0F0F0\"><tr><td><b>Imagens de Referência</b></td></tr></table>"_ansi;
}

// A topic page with a heading, some text and one picture reference whose icon is
// program_dir + "dados\img.bmp".
inline AnsiString MediaPage(const AnsiString& program_dir) {
  return "\r\n<font size=\"+1\"><b><li>Descobrimento</b></font>\r\nA frota chegou à costa.\r\n"_ansi +
         PictureHeader() + ReferenceBlock(0, program_dir, "dados\\img.bmp", "Mapa da costa") +
         "<p>";
}

}  // namespace fixture
