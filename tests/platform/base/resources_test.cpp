/*
 * Looks up a name that must be absent, then every table entry by its own type and name.
 */
#include <gtest/gtest.h>

#include "platform/base/resources.h"

TEST(Resources, MissingNameGivesNothing) {
  EXPECT_FALSE(plat::FindResource("BITMAP", "NO_SUCH_RESOURCE_NAME"));
  std::size_t count = 0;
  const plat::ResourceEntry* table = plat::ResourceTable(count);
  ASSERT_NE(table, nullptr);
  for (std::size_t i = 0; i < count; ++i) {
    auto found = plat::FindResource(table[i].type, table[i].name);
    // Pointers are compared, so the lookup must return the table's own data.
    EXPECT_EQ(found.data, table[i].data);
    EXPECT_EQ(found.size, table[i].size);
  }
}
