/*
 * Checks convert_lines, the loop that copies a source to the page line by line and passes
 * directive lines to a table of handlers. The two handlers here record what they receive in the
 * global seen vector. run_loop clears seen before each run, so a test sees only its own calls.
 * Capture bundles the page, console and report, and run_loop returns what each holds along with
 * the loop's ReadOutcome and the warning and error counts.
 */
#include "directives/line_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/capture.h"
#include "support/memory_channels.h"

namespace vuq {
namespace {

// Handlers that leave a trace of what they were given, so the loop is seen on its own.
std::vector<std::string> seen;

// Records the whole line and its argument joined by " | ", then writes one marker line. The test
// can then see that the handler's output takes the place of the line on the page.
void note_line(const DirectiveLine& line, Conversion& conversion) {
  seen.push_back(std::string(line.text) + " | " + std::string(line.argument));
  conversion.page.write_line("<generated>");
}

// Writes nothing to the page, so a line it handles leaves the page empty.
void note_quietly(const DirectiveLine& line, Conversion&) { seen.emplace_back(line.argument); }

// The boolean sets whether the loop checks the argument's shape: VUQ_Plain's argument is not
// checked, VUQ_Checked's is, so only the latter can warn.
constexpr Directive kTable[] = {
    {"VUQ_Plain", DirectiveKind::exclude, false, note_line},
    {"VUQ_Checked", DirectiveKind::import, true, note_quietly},
};

struct LoopRun {
  ReadOutcome outcome;
  std::string page;
  std::string console;
  std::int32_t warnings;
  std::int32_t errors;
};

LoopRun run_loop(ByteSource& source, testing::Capture& capture) {
  seen.clear();
  // The span's count of 2 has to match the two entries of kTable.
  const ReadOutcome outcome = convert_lines(source, {kTable, 2}, capture.conversion);
  return {outcome, capture.output.text, capture.console.text, capture.report.warning_count(),
          capture.report.error_count()};
}

LoopRun run_loop(const std::string& text) {
  testing::MemorySource source(text);
  testing::Capture capture;
  return run_loop(source, capture);
}

// How a source is cut into lines, a final line feed included, is the line reader's rule.
TEST(ConvertLines, CopiesOrdinaryLinesByteForByte) {
  struct Case {
    const char* name;
    std::string source;
    std::string page;
  };
  // Each expected page ends with one more line feed than its source, because the last piece, empty
  // or not, is written as a line with its own line feed.
  const Case cases[] = {
      {"blanks, tabs, carriage returns and high bytes", "\t x\r\n\x01\xff\n",
       "\t x\r\n\x01\xff\n\n"},
      {"a NUL byte in the last line", std::string("a\n\0b", 4), std::string("a\n\0b\n", 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopRun run = run_loop(c.source);
    EXPECT_EQ(run.outcome, ReadOutcome::ended);
    EXPECT_EQ(run.page, c.page);
    EXPECT_EQ(run.console, "");
  }
}

TEST(ConvertLines, HandsTheWholeLineAndItsArgumentToTheHandlerInPlaceOfTheLine) {
  LoopRun run = run_loop("before\n  x VUQ_Plain(a; b) y\nafter");
  // The handler gets the full line, lead and trailing text included, while the argument is only
  // what lies inside the parentheses. The surrounding "x" and "y" never reach the page.
  EXPECT_EQ(seen, (std::vector<std::string>{"  x VUQ_Plain(a; b) y | a; b"}));
  EXPECT_EQ(run.page, "before\n<generated>\nafter\n");
  EXPECT_EQ(run.console, "Found Command: VUQ_Plain\n");  // its argument is never checked
  EXPECT_EQ(run.warnings, 0);
}

TEST(ConvertLines, WarnsOncePerLineWhoseCheckedArgumentLooksMalformed) {
  struct Case {
    const char* line;
    int warnings;
  };
  // A stray semicolon or an unbalanced or repeated parenthesis each give one warning, and a line
  // with several faults, such as ";;(", still gives only one. A plain or empty argument gives
  // none.
  const Case cases[] = {
      {"VUQ_Checked(a;b)", 1}, {"VUQ_Checked(a(b)", 1}, {"VUQ_Checked(a) and (b)", 1},
      {"VUQ_Checked(;;()", 1}, {"VUQ_Checked(x)", 0},   {"VUQ_Checked()", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LoopRun run = run_loop(c.line);
    EXPECT_EQ(run.console, std::string("Found Command: VUQ_Checked\n") +
                               (c.warnings ? "WARNING: Check code\n" : ""));
    EXPECT_EQ(run.warnings, c.warnings);
    EXPECT_EQ(run.page, "");
  }
  // Three lines, two of them malformed, give 2 warnings, so the count is one per line across the
  // whole run.
  EXPECT_EQ(run_loop("VUQ_Checked(;)\nVUQ_Checked(a)\nVUQ_Checked(()\n").warnings, 2);
}

TEST(ConvertLines, ReadFailureEndsTheLoopWithoutThePartialLine) {
  // The source holds "a\nb" and fails when it reaches its end, so the unfinished "b" is never
  // written and the outcome is failed rather than ended.
  testing::MemorySource source("a\nb", 2, /*fail_at_end=*/true);
  testing::Capture capture;
  LoopRun run = run_loop(source, capture);
  EXPECT_EQ(run.outcome, ReadOutcome::failed);
  EXPECT_EQ(run.page, "a\n");
  EXPECT_EQ(source.reads_after_failure, 1);
}

TEST(ConvertLines, WriteFailureStopsReadingTheSource) {
  // The page takes 3 bytes. "a\n" fits, but the handler's "<generated>" line does not.
  // reading_forbidden counts any read made after that failure, and the loop must make none.
  testing::Capture capture(3);
  testing::MemorySource source("a\nVUQ_Plain(x)\nc\nd\n", 2);
  source.reading_forbidden = [&] { return capture.page.failed(); };
  LoopRun run = run_loop(source, capture);
  EXPECT_EQ(run.outcome, ReadOutcome::stopped);
  EXPECT_TRUE(capture.page.failed());
  EXPECT_EQ(capture.page.lines_after_failure(), 0u);  // no line after the one that failed
  EXPECT_EQ(source.forbidden_reads, 0);
}

}  // namespace
}  // namespace vuq
