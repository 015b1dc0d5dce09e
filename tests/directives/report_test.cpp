#include "directives/report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/memory_channels.h"

namespace vuq {
namespace {

using Writes = std::vector<std::string>;

TEST(Tally, StopsAtItsLargestValueInsteadOfWrapping) {
  constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
  Tally tally(kLargest - 1);
  tally.raise();
  EXPECT_EQ(tally.value(), kLargest);
  tally.raise();
  EXPECT_EQ(tally.value(), kLargest);
}

TEST(Report, EveryLineGoesOutInOneWriteAndOnlyWarningsAndErrorsCount) {
  testing::MemorySink console;
  Report report(console);
  report.line("Converting File a.txt");
  report.error({"ERROR: ", "a", " NOT FOUND"});
  report.warning("WARNING: Check code");
  report.line({"Found Command: ", "VUQ_Import"});
  report.error("ERROR: Parameters required in VUQ_Link_Foto");
  report.line("");
  report.summary_line();
  EXPECT_EQ(console.writes,
            (Writes{"Converting File a.txt\n", "ERROR: a NOT FOUND\n", "WARNING: Check code\n",
                    "Found Command: VUQ_Import\n", "ERROR: Parameters required in VUQ_Link_Foto\n",
                    "\n", "WARNINGS : 1   ERRORS: 2\n"}));
  EXPECT_EQ(report.warning_count(), 1);
  EXPECT_EQ(report.error_count(), 2);
}

TEST(Report, ConsoleThatFailsIsLeftAloneAndTheCountsGoOn) {
  testing::MemorySink console(10);
  Report report(console);
  report.line("first");                 // fits
  report.error("ERROR: does not fit");  // fails: the console is gone
  report.error({"ERROR: ", "later"});
  report.line("later");
  EXPECT_EQ(console.writes, (Writes{"first\n", "ERROR: does not fit\n"}));
  EXPECT_EQ(report.error_count(), 2);
}

}  // namespace
}  // namespace vuq
