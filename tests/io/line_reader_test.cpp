#include "io/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/memory_channels.h"

namespace vuq {
namespace {

using Lines = std::vector<std::string>;

struct ReadRun {
  Lines lines;
  Lines with_feed;
  ReadOutcome outcome;
};

ReadRun read_all(ByteSource& source) {
  ReadRun run;
  run.outcome = read_lines(source, [&](const SourceLine& line) {
    run.lines.emplace_back(line.text);
    run.with_feed.emplace_back(line.with_feed);
    return true;
  });
  return run;
}

TEST(ReadLines, FollowsTheEndOfFileRuleWhateverTheBlockSize) {
  struct Case {
    const char* name;
    std::string text;
    Lines lines;
  };
  const Case cases[] = {
      {"final line feed yields one more empty line", "a\nb\n", {"a", "b", ""}},
      {"no final line feed", "a\nb", {"a", "b"}},
      {"empty source yields one empty line", "", {""}},
      {"lone line feed yields two", "\n", {"", ""}},
      {"carriage returns and NUL bytes are kept",
       std::string("x\r\n\0y", 5),
       {"x\r", std::string("\0y", 2)}},
  };
  for (const Case& c : cases) {
    for (std::size_t block : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
      SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
      testing::MemorySource source(c.text, block);
      ReadRun run = read_all(source);
      EXPECT_EQ(run.lines, c.lines);
      EXPECT_EQ(run.outcome, ReadOutcome::ended);
      // A terminal would wait for more after its end of file.
      EXPECT_EQ(source.reads_past_end, 0);
      // Every line but the last comes with the line feed that ends it.
      Lines with_feed;
      for (const std::string& line : c.lines) with_feed.push_back(line + "\n");
      with_feed.back().clear();
      EXPECT_EQ(run.with_feed, with_feed);
    }
  }
}

TEST(ReadLines, LinesLongerThanTheBufferArriveWhole) {
  const std::string long_line(3 * 128 * 1024 + 5, 'x');
  const std::string text = "a\n" + long_line + "\n" + long_line + "b";
  // A source that yields one byte a read, as a pipe fed byte by byte does, makes as many reads
  // for a line as it has bytes: a reader that went deeper for each would run out of stack.
  for (std::size_t block : {std::size_t{1}, std::size_t{100000}}) {
    SCOPED_TRACE(block);
    testing::MemorySource source(text, block);
    ReadRun run = read_all(source);
    EXPECT_EQ(run.lines, (Lines{"a", long_line, long_line + "b"}));
  }
}

TEST(ReadLines, LineLongerThanTheBoundIsCutAndEndsTheReading) {
  const std::string longest(kLongestLine, 'x');
  struct Case {
    const char* name;
    std::string text;
    Lines lines;
    ReadOutcome outcome;
  };
  const Case cases[] = {
      {"a line of the longest length, then more",
       "a\n" + longest + "\nb",
       {"a", longest, "b"},
       ReadOutcome::ended},
      {"the longest line at the end", longest, {longest}, ReadOutcome::ended},
      {"one byte more, ended by a line feed", longest + "y\nb", {longest}, ReadOutcome::too_long},
      {"one byte more at the end", "a\n" + longest + "y", {"a", longest}, ReadOutcome::too_long},
  };
  for (const Case& c : cases) {
    // In one read, where the line feed is found past the bound, and in many.
    for (std::size_t block : {c.text.size(), std::size_t{100000}}) {
      SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
      testing::MemorySource source(c.text, block);
      ReadRun run = read_all(source);
      EXPECT_EQ(run.lines, c.lines);
      EXPECT_EQ(run.outcome, c.outcome);
      // The cut line is the last, with no line feed of its own.
      EXPECT_EQ(run.with_feed.back(), "");
    }
  }
}

TEST(ReadLines, SourceThatNeverEndsItsLineIsReadOnlyToTheBound) {
  // A device or a file of /proc that yields bytes for ever, and never a line feed.
  struct Endless : ByteSource {
    std::size_t given = 0;
    std::ptrdiff_t read(char* buffer, std::size_t size) override {
      std::fill(buffer, buffer + size, 'z');
      given += size;
      return static_cast<std::ptrdiff_t>(size);
    }
  } source;
  ReadRun run = read_all(source);
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_EQ(run.lines[0].size(), kLongestLine);
  EXPECT_EQ(run.outcome, ReadOutcome::too_long);
  EXPECT_LE(source.given, 2 * kLongestLine);
}

TEST(ReadLines, AskForLargeBlocks) {
  // A source that gives everything it is asked for shows the size of each request.
  struct Recorder : ByteSource {
    std::vector<std::size_t> requests;
    std::ptrdiff_t read(char*, std::size_t size) override {
      requests.push_back(size);
      return 0;
    }
  } source;
  read_all(source);
  ASSERT_EQ(source.requests.size(), 1u);
  EXPECT_GE(source.requests[0], std::size_t{64} * 1024);
}

TEST(ReadLines, ReadFailureEndsWithoutThePartialLine) {
  testing::MemorySource source("a\nb", 2, /*fail_at_end=*/true);
  ReadRun run = read_all(source);
  EXPECT_EQ(run.lines, (Lines{"a"}));
  EXPECT_EQ(run.outcome, ReadOutcome::failed);
  EXPECT_EQ(source.reads_after_failure, 1);
}

// Each read brings exactly one line here, so a line is handed out on the read that brought it:
// a reader that read ahead would keep a terminal waiting for a line not yet typed.
TEST(ReadLines, HandsOutEachLineBeforeReadingOnAndStopsWhenAsked) {
  testing::MemorySource source("a\nb\nc\n", 2);
  bool stopped = false;
  source.reading_forbidden = [&] { return stopped; };
  int seen = 0;
  ReadOutcome outcome = read_lines(source, [&](const SourceLine&) {
    EXPECT_EQ(source.reads, seen + 1);
    stopped = ++seen == 2;
    return !stopped;
  });
  EXPECT_EQ(outcome, ReadOutcome::stopped);
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(source.forbidden_reads, 0);
}

}  // namespace
}  // namespace vuq
