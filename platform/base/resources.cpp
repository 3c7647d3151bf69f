/*
 * Searches the built-in table from the front and returns the first match; the type must match
 * exactly, while the name is upper-cased first.
 */
#include "platform/base/resources.h"

#include "platform/base/ansi_string.h"

namespace plat {

ResourceBytes FindResource(std::string_view type, std::string_view name) {
  std::size_t count = 0;
  const ResourceEntry* table = ResourceTable(count);
  AnsiString upper = UpperCase(name);
  for (std::size_t i = 0; i < count; ++i)
    if (type == table[i].type && upper == table[i].name) return {table[i].data, table[i].size};
  return {};
}

}  // namespace plat
