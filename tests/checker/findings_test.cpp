/*
 * Tests the check table and FindingPrinter. The printer hands each finding to a FindingWriter,
 * counts errors, warnings and silenced findings, and gathers the text into blocks of
 * BlockSink::kBlockSize that end on a whole finding. Once a write fails, nothing more reaches the
 * sink. begin is written only together with the first output, and print_summary ends the output.
 */
#include "checker/findings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/memory_channels.h"

namespace vuq {
namespace {

// Each row's enum value equals its index, its name is unique, and check_named turns the name back
// into the same check.
TEST(CheckTable, EveryCheckHasItsOwnRowAndName) {
  std::set<std::string_view> names;
  for (std::size_t row = 0; row < check_table().size(); ++row) {
    EXPECT_EQ(static_cast<std::size_t>(check_table()[row].check), row);
    EXPECT_TRUE(names.insert(check_table()[row].name).second) << check_table()[row].name;
    EXPECT_EQ(check_named(check_table()[row].name), check_table()[row].check);
  }
  EXPECT_EQ(info_of(Check::check_failed).name, "check-failed");
  EXPECT_EQ(check_named("missing"), std::nullopt);
}

// Writes what it is handed in a form that shows each call.
class RecordingWriter final : public FindingWriter {
 public:
  void begin(std::string& out) override { out += "begin\n"; }
  // Marks silenced findings so the expected text shows that the printer still passes them on.
  void finding(const Finding& finding, Silence silence, std::string& out) override {
    out += finding.message + (silence == Silence::none ? "\n" : " (silenced)\n");
  }
  void end(const FindingCounts& counts, std::string& out) override {
    out += "end " + std::to_string(counts.sources) + " " + std::to_string(counts.errors) + " " +
           std::to_string(counts.warnings) + " " + std::to_string(counts.silenced) + "\n";
  }
};

// "end 2 1 1 2" means 2 sources, 1 error from page_refused, 1 warning from unknown_directive and 2
// silenced. Silenced findings count in neither errors nor warnings, whatever their check.
TEST(FindingPrinter, HandsEachFindingToItsWriterAndCountsSilencedOnesApart) {
  testing::MemorySink out;
  RecordingWriter writer;
  FindingPrinter printer(out, writer);
  printer.print(Finding{Check::unknown_directive, "a.txt", 3, 7, "one", {}});
  printer.print(Finding{Check::page_refused, "a.txt", 0, 0, "two", {}});
  printer.print(Finding{Check::missing_file, "a.txt", 4, 1, "three", {}}, Silence::in_source);
  printer.print(Finding{Check::page_refused, "b.txt", 0, 0, "four", {}}, Silence::by_option);
  printer.print_summary(2);
  EXPECT_EQ(out.text, "begin\none\ntwo\nthree (silenced)\nfour (silenced)\nend 2 1 1 2\n");
  EXPECT_EQ(printer.error_count(), 1);
  EXPECT_EQ(printer.warning_count(), 1);
  EXPECT_EQ(printer.silenced_count(), 2);
}

// Each finding makes a line of 100 bytes, so 2000 make 200000 bytes, written in whole blocks
// before the summary. The summary flushes one more write. "end 1 0 2000 0\n" is 15 bytes, and
// missing_file counts as a warning.
TEST(FindingPrinter, WritesInBlocksThatEndWithAWholeFinding) {
  testing::MemorySink out;
  RecordingWriter writer;
  FindingPrinter printer(out, writer);
  const std::string message(99, 'x');  // a line of 100 bytes
  for (int i = 0; i < 2000; ++i)
    printer.print(Finding{Check::missing_file, "a", 1, 1, message, {}});
  EXPECT_EQ(out.writes.size(), 2000 * 100 / BlockSink::kBlockSize);
  printer.print_summary(1);
  EXPECT_EQ(out.writes.size(), 2000 * 100 / BlockSink::kBlockSize + 1);
  for (const std::string& block : out.writes) EXPECT_EQ(block.back(), '\n');
  EXPECT_EQ(out.text.size(), 6 + 2000 * 100 + 15);  // "begin\n", the findings, "end 1 0 2000 0\n"
}

// The sink here is built with kBlockSize. Once one of its writes has failed, output_failed is set
// and none of the later writes, summary included, reach it.
TEST(FindingPrinter, AWriteThatFailsIsReportedAndEndsTheOutput) {
  testing::MemorySink out(BlockSink::kBlockSize);
  RecordingWriter writer;
  FindingPrinter printer(out, writer);
  const std::string message(999, 'x');
  for (int i = 0; i < 200; ++i) printer.print(Finding{Check::missing_file, "a", 1, 1, message, {}});
  printer.print_summary(1);
  EXPECT_TRUE(printer.output_failed());
  EXPECT_EQ(out.writes_after_failure, 0);
}

// With no findings, begin is held back and goes out in the same single write as the summary.
TEST(FindingPrinter, NothingToWriteBeforeTheSummary) {
  testing::MemorySink out;
  RecordingWriter writer;
  FindingPrinter printer(out, writer);
  printer.print_summary(3);
  EXPECT_EQ(out.writes, std::vector<std::string>{"begin\nend 3 0 0 0\n"});
  EXPECT_FALSE(printer.output_failed());
}

}  // namespace
}  // namespace vuq
