// The program's own resources: files under resources/ (and the window layouts under app/),
// compiled into the program by the build. Looked up by type and upper-case name.
#pragma once

#include <cstddef>
#include <string_view>

namespace plat {

struct ResourceEntry {
  const char* type;  // "BITMAP", "CURSOR", "ICON", "LAYOUT", ...
  const char* name;  // upper case: "MAO", "BBCOK", "TFORMORMECAMAIN"
  const unsigned char* data;
  std::size_t size;
};

struct ResourceBytes {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  explicit operator bool() const { return data != nullptr; }
};

// Case-insensitive on the name; an empty result when there is no such resource.
ResourceBytes FindResource(std::string_view type, std::string_view name);

// The table made by the build (resources/CMakeLists.txt).
const ResourceEntry* ResourceTable(std::size_t& count);

}  // namespace plat
