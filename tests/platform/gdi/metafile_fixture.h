// Small metafiles made byte by byte: a placeable WMF that fills the top-left quarter red, and
// an EMF that fills the bottom-right quarter blue.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace metafile_fixture {

struct Bytes {
  std::string s;
  Bytes& u16(int v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
    return *this;
  }
  Bytes& u32(std::uint32_t v) {
    u16(static_cast<int>(v & 0xFFFF));
    return u16(static_cast<int>(v >> 16));
  }
  // A WMF record: size in words, function, parameters.
  Bytes& rec(int fn, std::initializer_list<int> words) {
    u32(static_cast<std::uint32_t>(3 + words.size()));
    u16(fn);
    for (int w : words) u16(w);
    return *this;
  }
};

inline std::string Wmf() {
  Bytes b;
  b.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(1000).u16(1000).u16(1000).u32(0).u16(0);
  b.u16(1).u16(9).u16(0x300).u32(0).u16(2).u32(0).u16(0);  // header, two objects
  b.rec(0x020B, {0, 0});                                   // window origin
  b.rec(0x020C, {100, 100});                               // window extent
  b.rec(0x02FC, {0, 0x00FF, 0x0000, 0});                   // solid red brush -> object 0
  b.rec(0x012D, {0});
  b.rec(0x02FA, {5, 0, 0, 0, 0});  // null pen -> object 1
  b.rec(0x012D, {1});
  b.rec(0x0999, {1, 2, 3});       // not a record we know
  b.rec(0x041B, {50, 50, 0, 0});  // rectangle 0,0 - 50,50
  b.rec(0x0000, {});
  return b.s;
}

inline std::string Emf() {
  Bytes b;
  std::uint32_t header[22] = {1,       88, 0, 0, 99, 99, 0, 0,    2540, 2540, 0x464D4520,
                              0x10000, 0,  5, 0, 0,  0,  0, 1000, 1000, 254,  254};
  for (std::uint32_t v : header) b.u32(v);
  b.u32(39).u32(24).u32(1).u32(0).u32(0xFF0000).u32(0);  // blue brush -> object 1
  b.u32(37).u32(12).u32(1);                              // select it
  b.u32(37).u32(12).u32(0x80000008);                     // stock null pen
  b.u32(43).u32(24).u32(50).u32(50).u32(100).u32(100);   // rectangle in device pixels
  b.u32(14).u32(20).u32(0).u32(0).u32(20);
  return b.s;
}

}  // namespace metafile_fixture
