// The handle table: the order of handles and the counter's wrap.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

#include "data/BlowfishTable.h"

namespace {

using ReZididAzi::detail::BlowfishTable;

// Works on tables of its own rather than through the handle functions, so the first handle is
// known: 0 by default, or the number given to the constructor. AddCipher passes ownership of a new
// cipher to the table and returns its handle.
int AddCipher(BlowfishTable& table) {
  return table.Add(std::make_unique<Blowfish>("table"));
}

TEST(BlowfishTable, HandlesRunInOrderOfCreationWithoutReuse) {
  BlowfishTable table;
  EXPECT_EQ(AddCipher(table), 0);
  EXPECT_EQ(AddCipher(table), 1);
  EXPECT_TRUE(table.Remove(0));
  EXPECT_EQ(AddCipher(table), 2);
  EXPECT_FALSE(table.Remove(0));
}

TEST(BlowfishTable, CounterWrapsFromTheLargestHandleToZero) {
  // Starting one below INT_MAX reaches the wrap on the third Add.
  BlowfishTable table(INT_MAX - 1);
  EXPECT_EQ(AddCipher(table), INT_MAX - 1);
  EXPECT_EQ(AddCipher(table), INT_MAX);
  EXPECT_EQ(AddCipher(table), 0);
  EXPECT_EQ(AddCipher(table), 1);
}

TEST(BlowfishTable, UnknownHandlesAreRefused) {
  BlowfishTable table;
  unsigned char block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(table.Encode(0, block, sizeof block));
  EXPECT_FALSE(table.Decode(0, block, sizeof block));
  const unsigned char expected[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // A refused call must also leave the caller's block unchanged.
  EXPECT_EQ(std::memcmp(block, expected, sizeof block), 0);
}

}  // namespace
