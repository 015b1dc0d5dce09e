#include "checker/heard_outcomes.h"

#include <gtest/gtest.h>

namespace vuq {
namespace {

TEST(HeardOutcomes, KeepsWhatALineToldApartFromWhatTheSourceTold) {
  HeardOutcomes heard;
  heard.heard({OutcomeKind::converting, "a.txt", {"a.txt"}});
  heard.heard({OutcomeKind::directive_found, "VUQ_Import", {"a.txt", 2, 1}});
  heard.heard({OutcomeKind::import_not_found, "x.inc", {"a.txt", 2, 12}});
  // Memory that ran out while a line was converted ends the source, whatever line it was.
  heard.heard({OutcomeKind::out_of_memory, "a.txt", {"a.txt"}});
  ASSERT_EQ(heard.of_line.size(), 2u);
  ASSERT_EQ(heard.of_source.size(), 2u);
  EXPECT_EQ(heard.of_source[1].kind, OutcomeKind::out_of_memory);
  ASSERT_NE(heard.line_error(), nullptr);
  EXPECT_EQ(heard.line_error()->subject, "x.inc");
  EXPECT_EQ(heard.line_error()->column, 12u);
  EXPECT_EQ(quoted_report(*heard.line_error()),
            "the converter reports \"ERROR: File x.inc not found\"");
  heard.clear();
  EXPECT_EQ(heard.line_error(), nullptr);
}

}  // namespace
}  // namespace vuq
