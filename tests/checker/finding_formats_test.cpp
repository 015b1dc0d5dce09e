/*
 * Tests the gcc finding format: one finding is written with its notes, a run's summary line is
 * written from its counts, and a format is looked up from the name an option gives.
 */
#include "checker/finding_formats.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vuq {
namespace {

// Builds a fresh gcc writer for each call and returns the text it produces for the single finding.
std::string gcc_text(const Finding& finding, Silence silence = Silence::none) {
  std::string out;
  make_finding_writer(FindingFormat::gcc, "1.0", false)->finding(finding, silence, out);
  return out;
}

TEST(GccFormat, WritesWhatEditorsRead) {
  // The first note has no place of its own and is printed at the finding's 3:7. The second carries
  // a.txt:2:1.
  const Finding at_line{Check::unknown_directive,
                        "parts/head.inc",
                        3,
                        7,
                        "'VUQ_import' ...",
                        {"did you mean VUQ_Import?", {"a.txt", 2, 1, "imported here"}}};
  EXPECT_EQ(gcc_text(at_line),
            "parts/head.inc:3:7: warning: 'VUQ_import' ... [unknown-directive]\n"
            "parts/head.inc:3:7: note: did you mean VUQ_Import?\n"
            "a.txt:2:1: note: imported here\n");
  EXPECT_EQ(gcc_text(Finding{Check::page_refused, "a.txt", 0, 0, "not written", {"why"}}),
            "a.txt: error: not written [page-refused]\n"
            "a.txt: note: why\n");
  // With a line but column 0, the column is printed as 1.
  EXPECT_EQ(gcc_text(Finding{Check::missing_file, "a.txt", 2, 0, "gone", {}}),
            "a.txt:2:1: warning: gone [missing-file]\n");
  // A silenced finding writes nothing in either way of silencing.
  EXPECT_EQ(gcc_text(at_line, Silence::in_source), "");
  EXPECT_EQ(gcc_text(at_line, Silence::by_option), "");
}

TEST(GccFormat, SummaryCountsInTheSingularAndPluralAndNamesSilencedOnesWhenThereAreAny) {
  struct Case {
    const char* name;
    FindingCounts counts;
    const char* summary;
  };
  // Counts are sources, errors, warnings and silenced. A count of 1 takes the singular, and the
  // silenced part appears only when it is nonzero.
  const Case cases[] = {
      {"nothing found", {3, 0, 0, 0}, "3 sources checked: 0 errors, 0 warnings\n"},
      {"one of each", {1, 1, 1, 0}, "1 source checked: 1 error, 1 warning\n"},
      {"silenced", {2, 0, 4, 3}, "2 sources checked: 0 errors, 4 warnings (3 silenced)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    std::unique_ptr<FindingWriter> writer = make_finding_writer(FindingFormat::gcc, "1.0", false);
    writer->begin(out);
    writer->end(c.counts, out);
    EXPECT_EQ(out, c.summary);
  }
}

// Names match only in lower case, and the empty name matches no format.
TEST(FindingFormat, NamedAsTheOptionNamesIt) {
  EXPECT_EQ(finding_format_named("gcc"), FindingFormat::gcc);
  EXPECT_EQ(finding_format_named("json"), FindingFormat::json);
  EXPECT_EQ(finding_format_named("sarif"), FindingFormat::sarif);
  EXPECT_EQ(finding_format_named("JSON"), std::nullopt);
  EXPECT_EQ(finding_format_named(""), std::nullopt);
}

}  // namespace
}  // namespace vuq
