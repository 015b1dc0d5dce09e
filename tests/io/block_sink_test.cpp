/*
 * Checks that BlockSink gathers whole messages into blocks of at most its size, hands each full
 * block to its sink in one write and hands on the rest at flush. It also checks that once a block
 * is refused, write and flush return false. Each case writes into a MemorySink and compares the
 * writes it recorded.
 */
#include "io/block_sink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_channels.h"

namespace vuq {
namespace {

TEST(BlockSink, GathersWholeMessagesIntoBlocksOfAtMostItsSize) {
  struct Case {
    const char* name;
    std::vector<std::string> messages;
    std::vector<std::string> writes;
  };
  // With a size of 8, "abc" and "defgh" make exactly 8 bytes and leave as one write, while "abc",
  // "def" and "ghi" would make 9, so "ghi" starts a second block.
  const Case cases[] = {
      {"nothing is written before the flush", {"ab", "cd"}, {"abcd"}},
      {"a block that is just full stays whole", {"abc", "defgh"}, {"abcdefgh"}},
      {"a message that would cross the size starts the next block",
       {"abc", "def", "ghi"},
       {"abcdef", "ghi"}},
      {"a message larger than a block goes alone",
       {"ab", "0123456789", "c"},
       {"ab", "0123456789", "c"}},
      {"empty messages write nothing", {"", ""}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::MemorySink out;
    BlockSink blocks(out, 8);
    for (const std::string& message : c.messages) EXPECT_TRUE(blocks.write(message));
    EXPECT_TRUE(blocks.flush());
    EXPECT_EQ(out.writes, c.writes);
  }
}

TEST(BlockSink, AFailedBlockIsReportedAndNothingIsWrittenAfterIt) {
  testing::MemorySink out(5);
  BlockSink blocks(out, 4);
  EXPECT_TRUE(blocks.write("abc"));
  EXPECT_TRUE(blocks.write("def"));   // hands on "abc", which fits
  EXPECT_FALSE(blocks.write("ghi"));  // hands on "def", which does not
  EXPECT_TRUE(blocks.failed());
  // After the failure both write and flush report false, and the final check shows nothing more
  // reached the sink.
  EXPECT_FALSE(blocks.write("jkl"));
  EXPECT_FALSE(blocks.flush());
  EXPECT_EQ(out.writes_after_failure, 0);
}

TEST(BlockSink, AFailureAtTheFlushIsReported) {
  testing::MemorySink out(2);
  BlockSink blocks(out);
  EXPECT_TRUE(blocks.write("abc"));
  EXPECT_FALSE(blocks.flush());
  EXPECT_FALSE(blocks.write("d"));
}

}  // namespace
}  // namespace vuq
