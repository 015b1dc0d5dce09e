/*
 * Tests the SARIF log of the checker: sarif_uri, which turns a file path into a URI and a relative
 * flag, and SarifFindingWriter, which is driven as begin, then finding once per result, then end.
 * begin writes the tool and one rule for each entry of check_table. finding writes one result with
 * its location, its notes as related locations and any suppression. end closes the results array
 * and the log. The expected strings pin the exact layout, down to the newline and six blanks
 * before each result and the comma between results.
 */
#include "checker/sarif_findings.h"

#include <gtest/gtest.h>

#include <string>

namespace vuq {
namespace {

TEST(SarifUri, RelativeToTheSiteUnlessAbsoluteWithEveryOtherBytePercentEncoded) {
  struct Case {
    const char* name;
    std::string path;
    // When true, a backslash is a separator and becomes a slash, so "parts\\head.inc" gives
    // "parts/head.inc"; when false it is encoded as %5C.
    bool backslash_separates;
    std::string uri;
    bool relative;
  };
  const Case cases[] = {
      {"a plain name", "parts/head.inc", false, "parts/head.inc", true},
      {"a blank and a percent sign", "my page%.txt", false, "my%20page%25.txt", true},
      {"a colon, which would read as a scheme", "c:d.txt", false, "c%3Ad.txt", true},
      {"bytes of UTF-8 and not", "caf\xc3\xa9\xe9", false, "caf%C3%A9%E9", true},
      {"a folder above the site", "../shared/a.inc", false, "../shared/a.inc", true},
      {"a backslash in a Linux name", "a\\b.txt", false, "a%5Cb.txt", true},
      {"a backslash as a Windows separator", "parts\\head.inc", true, "parts/head.inc", true},
      {"an absolute path", "/srv/site/a b.txt", false, "file:///srv/site/a%20b.txt", false},
      {"a Windows drive", "C:\\site\\a.txt", true, "file:///C:/site/a.txt", false},
      {"a drive letter without a separator is relative", "C:a.txt", true, "C%3Aa.txt", true},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE tags each failure with the case name, so a failing row can be told apart from
    // the other runs of the loop.
    SCOPED_TRACE(c.name);
    const SarifUri uri = sarif_uri(c.path, c.backslash_separates);
    EXPECT_EQ(uri.uri, c.uri);
    EXPECT_EQ(uri.relative, c.relative);
  }
}

TEST(SarifFindings, TheToolHasARuleForEachCheckInTableOrder) {
  SarifFindingWriter writer("1.2.3", false);
  std::string out;
  writer.begin(out);
  // The version given to the constructor is written beside the tool's name.
  EXPECT_NE(out.find(R"("name": "vuq2html-check", "version": "1.2.3")"), std::string::npos);
  // Each search starts where the last match was found, so the test fails if the rules come out of
  // table order, not only if one is missing.
  std::size_t at = 0;
  for (const CheckInfo& info : check_table()) {
    at = out.find("{\"id\": \"" + std::string(info.name) + "\"", at);
    ASSERT_NE(at, std::string::npos) << info.name;
  }
  // One rule written out in full pins its shape: id, shortDescription text and
  // defaultConfiguration level.
  EXPECT_NE(
      out.find(R"({"id": "page-refused", "shortDescription": {"text": "a page that the )"
               R"(converter refuses to write"}, "defaultConfiguration": {"level": "error"}})"),
      std::string::npos);
}

TEST(SarifFindings, AResultWithItsLocationNotesAsRelatedLocationsAndItsSuppression) {
  struct Case {
    const char* name;
    Finding finding;
    Silence silence;
    std::string result;
  };
  // A relative path gets uriBaseId SRCROOT. This location is expected twice in the first case:
  // once as the result's own location and once for the note given only its text, which is placed
  // where the finding is.
  const std::string at_a =
      R"("physicalLocation": {"artifactLocation": {"uri": "a.txt", )"
      R"("uriBaseId": "SRCROOT"}, "region": {"startLine": 1, "startColumn": 12}})";
  const Case cases[] = {
      {"a finding at a line, with notes",
       Finding{Check::import_not_found,
               "a.txt",
               1,
               12,
               "the file 'p\"q' is not there",
               {"check the name", {"/b.txt", 2, 3, "imported here"}}},
       Silence::none,
       R"({"ruleId": "import-not-found", "ruleIndex": 11, "level": "error", )"
       R"("message": {"text": "the file 'p\"q' is not there"}, "locations": [{)" +
           at_a + R"(}], "relatedLocations": [{"id": 1, )" + at_a +
           R"(, "message": {"text": "check the name"}}, {"id": 2, "physicalLocation": )"
           R"({"artifactLocation": {"uri": "file:///b.txt"}, "region": {"startLine": 2, )"
           R"("startColumn": 3}}, "message": {"text": "imported here"}}]})"},
      {"a finding about a whole file, silenced by a comment",
       Finding{Check::same_page, "b.md", 0, 0, "same page", {}}, Silence::in_source,
       R"({"ruleId": "same-page", "ruleIndex": 17, "level": "warning", )"
       R"("message": {"text": "same page"}, "locations": [{"physicalLocation": )"
       R"({"artifactLocation": {"uri": "b.md", "uriBaseId": "SRCROOT"}, )"
       R"("region": {"byteOffset": 0}}}], "suppressions": [{"kind": "inSource"}]})"},
      {"silenced by the command line", Finding{Check::same_page, "b.md", 0, 0, "same page", {}},
       Silence::by_option,
       R"({"ruleId": "same-page", "ruleIndex": 17, "level": "warning", )"
       R"("message": {"text": "same page"}, "locations": [{"physicalLocation": )"
       R"({"artifactLocation": {"uri": "b.md", "uriBaseId": "SRCROOT"}, )"
       R"("region": {"byteOffset": 0}}}], "suppressions": [{"kind": "external"}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh writer that is begun first, so the result under test is the first one
    // after begin; what begin writes is kept apart in head.
    SarifFindingWriter writer("1.0", false);
    std::string head;
    writer.begin(head);
    std::string out;
    writer.finding(c.finding, c.silence, out);
    // Being the first result, it opens with a newline and six blanks and has no comma before it.
    EXPECT_EQ(out, "\n      " + c.result);
  }
}

TEST(SarifFindings, ResultsAreSeparatedAndTheLogClosed) {
  SarifFindingWriter writer("1.0", false);
  std::string out;
  writer.begin(out);
  // head marks where begin's text ends, so only what end writes is compared.
  const std::size_t head = out.size();
  writer.end(FindingCounts{}, out);
  // With no results, end closes the empty array right after begin's text.
  EXPECT_EQ(out.substr(head), "]\n  }]\n}\n");

  SarifFindingWriter two("1.0", false);
  out.clear();
  two.begin(out);
  // Clearing after begin leaves only the two results and the close in out.
  out.clear();
  const Finding finding{Check::same_page, "b.md", 0, 0, "x", {}};
  two.finding(finding, Silence::none, out);
  two.finding(finding, Silence::none, out);
  two.end(FindingCounts{}, out);
  // The first comma-plus-result sits one byte before the start of the last result, so the comma
  // comes before the second result and never before the first.
  EXPECT_EQ(out.find(",\n      {\"ruleId\""), out.rfind("\n      {\"ruleId\"") - 1);
  // After a result, the array closes on its own line: "}" ends the last result, then "\n    ]" and
  // the closing of the run and the log, 15 bytes in all.
  EXPECT_EQ(out.substr(out.size() - 15), "}\n    ]\n  }]\n}\n");
}

}  // namespace
}  // namespace vuq
