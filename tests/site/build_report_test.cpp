/*
 * Tests the text the build reports: diagnostic_line writes a place, a severity and the converter's
 * message for an outcome, ConversionOutcomes collects the lines of one page and whether it failed,
 * and the line helpers write per-page and summary lines.
 */
#include "site/build_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vuq {
namespace {

TEST(BuildReport, ADiagnosticNamesItsPlaceItsSeverityAndTheConvertersWords) {
  struct Case {
    const char* name;
    Outcome outcome;
    const char* line;
  };
  // The place drops the column, then the line, when the outcome's location gives fewer numbers;
  // photo_list_empty has no severity of its own yet still appears as error.
  const Case cases[] = {
      {"an error at a column",
       {OutcomeKind::import_not_found, "parts/nav.inc", {"trips/alps.txt", 3, 12}},
       "trips/alps.txt:3:12: error: File parts/nav.inc not found"},
      {"a warning at a column",
       {OutcomeKind::check_code, "", {"a.txt", 2, 20}},
       "a.txt:2:20: warning: Check code"},
      {"a whole line",
       {OutcomeKind::source_read_failed, "a.txt", {"a.txt", 4}},
       "a.txt:4: error: FAILED IN READING a.txt"},
      {"the whole source",
       {OutcomeKind::page_is_link, "HTML//a.html", {"a.txt"}},
       "a.txt: error: OUTPUT FILE HTML//a.html IS A LINK"},
      {"a message without severity",
       {OutcomeKind::photo_list_empty, "", {"a.txt", 1, 15}},
       "a.txt:1:15: error: Parameters required in VUQ_Link_Foto"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(diagnostic_line(c.outcome), c.line);
  }
}

// Notes such as imported add no line; failed imports give a line but do not fail the page, while a
// failed source read, memory or page write does.
TEST(BuildReport, OnlyAFailureOfTheSourceOrItsPageFailsThePage) {
  struct Case {
    const char* name;
    OutcomeKind kind;
    std::size_t lines;
    bool page_failed;
  };
  const Case cases[] = {
      {"a note", OutcomeKind::imported, 0, false},
      {"a directive found", OutcomeKind::directive_found, 0, false},
      {"a warning", OutcomeKind::check_code, 1, false},
      {"an import not found", OutcomeKind::import_not_found, 1, false},
      {"an import cut short", OutcomeKind::import_read_failed, 1, false},
      {"a source read failed", OutcomeKind::source_read_failed, 1, true},
      {"out of memory", OutcomeKind::out_of_memory, 1, true},
      {"a page write failed", OutcomeKind::page_write_failed, 1, true},
      {"a page refused", OutcomeKind::page_not_regular, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConversionOutcomes outcomes;
    outcomes.heard({c.kind, "x", {"a.txt", 1, 1}});
    EXPECT_EQ(outcomes.lines.size(), c.lines);
    EXPECT_EQ(outcomes.page_failed, c.page_failed);
    // clear empties the lines and resets page_failed, so one object can serve page after page.
    outcomes.clear();
    EXPECT_TRUE(outcomes.lines.empty());
    EXPECT_FALSE(outcomes.page_failed);
  }
}

TEST(BuildReport, TheLinesOfAPageAndTheSummary) {
  EXPECT_EQ(converted_line("trips/alps.txt", "HTML/trips/alps.html"),
            "converted trips/alps.txt -> HTML/trips/alps.html");
  EXPECT_EQ(not_converted_line("a.txt", "HTML/a.html"),
            "not converted a.txt: HTML/a.html is left as it was");
  // Fields are pages, converted, up to date, removed, errors, warnings; a count of one takes the
  // singular, as with 1 page, 1 error and 1 warning.
  EXPECT_EQ(summary_line({12, 12, 0, 0, 0, 2}),
            "12 pages: 12 converted, 0 up to date, 0 removed; 0 errors, 2 warnings");
  EXPECT_EQ(summary_line({1, 0, 0, 0, 1, 1}),
            "1 page: 0 converted, 0 up to date, 0 removed; 1 error, 1 warning");
}

}  // namespace
}  // namespace vuq
