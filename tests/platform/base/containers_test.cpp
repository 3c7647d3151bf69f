/*
 * Drives the bit set and the pointer list through their edge cases, each test carrying one
 * object's state from step to step, so the order of the calls decides the expected values.
 */
#include <gtest/gtest.h>

#include "platform/base/base.h"

TEST(TBits, OpenBitAndGrowth) {
  TBits bits;
  EXPECT_EQ(bits.OpenBit(), 0);
  bits.Set(0, true);
  bits.Set(1, true);
  EXPECT_EQ(bits.OpenBit(), 2);
  bits.Set(5, true);
  // Setting bit 5 grows the set to 6; bits 2 to 4 are clear, so the lowest open one stays 2.
  EXPECT_EQ(bits.Size(), 6);
  EXPECT_EQ(bits.OpenBit(), 2);
  bits.Set(0, false);
  EXPECT_EQ(bits.OpenBit(), 0);
  bits.SetSize(1);
  EXPECT_FALSE(bits.Get(5));
  EXPECT_THROW(bits.Set(-1, true), EBitsError);
}

TEST(TList, KeepsOrderAndRefusesIndexesOutsideIt) {
  TList list;
  int a = 0, b = 0, c = 0;
  list.Add(&a);
  list.Add(&b);
  list.Add(&a);
  EXPECT_EQ(list.Remove(&a), 0);  // the first occurrence only
  EXPECT_EQ(list.IndexOf(&b), 0);
  EXPECT_EQ(list.IndexOf(&a), 1);
  EXPECT_EQ(list.Remove(&c), -1);
  list.Insert(2, &c);  // at the end
  list.Insert(0, &c);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list[0], &c);
  EXPECT_EQ(list[3], &c);
  // The list goes from c, b, a, c to c, a, a, c, then loses its head.
  list.Put(1, &a);
  list.Delete(0);
  EXPECT_EQ(list.Get(0), &a);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_THROW(list.Get(3), EListError);
  EXPECT_THROW(list.Get(-1), EListError);
  EXPECT_THROW(list.Put(3, &a), EListError);
  EXPECT_THROW(list.Delete(3), EListError);
  EXPECT_THROW(list.Insert(4, &a), EListError);
  EXPECT_EQ(list.Count(), 3);
}
