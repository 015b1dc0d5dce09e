#include "checker/findings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/memory_channels.h"

namespace vuq {
namespace {

TEST(CheckTable, EveryCheckHasItsOwnRowAndName) {
  std::set<std::string_view> names;
  for (std::size_t row = 0; row < check_table().size(); ++row) {
    EXPECT_EQ(static_cast<std::size_t>(check_table()[row].check), row);
    EXPECT_TRUE(names.insert(check_table()[row].name).second) << check_table()[row].name;
  }
  EXPECT_EQ(info_of(Check::check_failed).name, "check-failed");
}

TEST(FindingPrinter, WritesWhatEditorsReadThenCountsInTheSummary) {
  testing::MemorySink out;
  FindingPrinter printer(out);
  Finding line_finding{Check::unknown_directive,
                       "parts/head.inc",
                       3,
                       7,
                       "'VUQ_import' ...",
                       {"did you mean VUQ_Import?", {"a.txt", 2, 1, "imported here"}}};
  printer.print(line_finding);
  printer.print(Finding{Check::page_refused, "a.txt", 0, 0, "not written", {}});
  printer.print_summary(1);
  EXPECT_EQ(out.text,
            "parts/head.inc:3:7: warning: 'VUQ_import' ... [unknown-directive]\n"
            "parts/head.inc:3:7: note: did you mean VUQ_Import?\n"
            "a.txt:2:1: note: imported here\n"
            "a.txt: error: not written [page-refused]\n"
            "1 source checked: 1 error, 1 warning\n");
  // A finding with its notes is one write, so that nothing comes between them.
  EXPECT_EQ(out.writes.size(), 3U);
}

TEST(FindingPrinter, SummaryOfNothingFound) {
  testing::MemorySink out;
  FindingPrinter printer(out);
  printer.print_summary(3);
  EXPECT_EQ(out.text, "3 sources checked: 0 errors, 0 warnings\n");
  EXPECT_EQ(printer.error_count() + printer.warning_count(), 0);
}

}  // namespace
}  // namespace vuq
