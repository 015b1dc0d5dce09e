/*
 * Checks that LostResults passes the given outcome through unchanged and silent when nothing was
 * noted, and otherwise turns it into could_not_run, writing one prefixed error line per note.
 */
#include "checker/lost_results.h"

#include <gtest/gtest.h>

#include "support/memory_channels.h"

namespace vuq {
namespace {

TEST(LostResults, AnythingLostEndsTheRunAsNotRunWithALineEach) {
  testing::MemorySink errors;
  EXPECT_EQ(LostResults().end_with(CheckOutcome::found, errors), CheckOutcome::found);
  EXPECT_EQ(errors.text, "");

  LostResults lost;
  lost.note("no rule for HTML/a.html: reading its source fails");
  // The name's line feed comes out as '?' after an 'out of memory: ' label, joined to the text
  // that follows.
  lost.note_out_of_memory("b\n.txt", " has no make rule");
  EXPECT_EQ(lost.end_with(CheckOutcome::clean, errors), CheckOutcome::could_not_run);
  EXPECT_EQ(errors.text,
            "vuq2html-check: no rule for HTML/a.html: reading its source fails\n"
            "vuq2html-check: out of memory: b?.txt has no make rule\n");
}

}  // namespace
}  // namespace vuq
