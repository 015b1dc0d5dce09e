/*
 * Tests ConsoleReport, which writes lines and messages to a console sink and counts warnings and
 * errors. line joins its pieces, adds a newline and sends them in one write; message and
 * error_message send their text as given. Only warning_line adds to the warning count, and
 * error_line and error_message add to the error count.
 */
#include "converter/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_channels.h"

namespace vuq {
namespace {

using Writes = std::vector<std::string>;

TEST(ConsoleReport, EveryLineAndMessageGoesOutInOneWrite) {
  testing::MemorySink console;
  ConsoleReport report(console);
  report.line("Converting File a.txt");
  report.error_message("ERROR: a NOT FOUND\n");
  report.line({"Found Command: ", "VUQ_Import"});
  report.line("");
  EXPECT_EQ(console.writes, (Writes{"Converting File a.txt\n", "ERROR: a NOT FOUND\n",
                                    "Found Command: VUQ_Import\n", "\n"}));
}

TEST(ConsoleReport, CountsWarningsAndErrorsApart) {
  testing::MemorySink console;
  ConsoleReport report(console);
  report.warning_line("WARNING: Check code");
  report.warning_line("WARNING: Check code");
  report.error_line({"ERROR: x"});
  report.error_message("ERROR: y\n");
  report.line("plain");
  report.message("plain\n");
  EXPECT_EQ(report.warning_count(), 2);
  EXPECT_EQ(report.error_count(), 2);
}

// The sink fails the second write. That failed write is still logged, later text is not sent at
// all, and both errors are still counted.
TEST(ConsoleReport, ConsoleThatFailsIsLeftAloneAndTheCountsGoOn) {
  testing::MemorySink console(10);
  ConsoleReport report(console);
  report.line("first");                        // fits
  report.error_line({"ERROR: does not fit"});  // fails: the console is gone
  report.error_message("ERROR: later\n");
  report.line("later");
  EXPECT_EQ(console.writes, (Writes{"first\n", "ERROR: does not fit\n"}));
  EXPECT_EQ(report.error_count(), 2);
}

}  // namespace
}  // namespace vuq
