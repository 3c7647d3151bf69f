#include <gtest/gtest.h>

#include "platform/base/base.h"

TEST(TBits, OpenBitAndGrowth) {
  TBits bits;
  EXPECT_EQ(bits.OpenBit(), 0);
  bits.Set(0, true);
  bits.Set(1, true);
  EXPECT_EQ(bits.OpenBit(), 2);
  bits.Set(5, true);
  EXPECT_EQ(bits.Size(), 6);
  EXPECT_EQ(bits.OpenBit(), 2);
  bits.Set(0, false);
  EXPECT_EQ(bits.OpenBit(), 0);
  bits.SetSize(1);
  EXPECT_FALSE(bits.Get(5));
  EXPECT_THROW(bits.Set(-1, true), EBitsError);
}

TEST(Events, HandlerCanBeSavedDetachedAndAttachedAgain) {
  int calls = 0;
  TNotifyEvent onChange = [&](TObject*) { ++calls; };
  TNotifyEvent saved = onChange;
  onChange = nullptr;
  EXPECT_FALSE(onChange);
  onChange = saved;
  ASSERT_TRUE(onChange);
  onChange(nullptr);
  EXPECT_EQ(calls, 1);

  TList list;
  int a = 0, b = 0;
  list.Add(&a);
  list.Add(&b);
  EXPECT_EQ(list.Remove(&a), 0);
  EXPECT_EQ(list.IndexOf(&b), 0);
  EXPECT_THROW(list.Get(1), EListError);
}
