/*
 * Tests JsonFindingWriter, which writes findings as one JSON array: begin opens it, each finding
 * call adds one object on its own line with a comma before the next, and end closes it. Each
 * object carries the place, severity, check name, message, its notes and whether it is silenced.
 */
#include "checker/json_findings.h"

#include <gtest/gtest.h>

#include <string>

namespace vuq {
namespace {

TEST(JsonFindings, AnArrayOfOneObjectAFindingWithItsNotesAtTheirPlaces) {
  JsonFindingWriter writer;
  std::string out;
  writer.begin(out);
  writer.finding(Finding{Check::import_not_found,
                         "a.txt",
                         1,
                         12,
                         "the file 'p\"q' is not there",
                         {"check the name", {"b.txt", 2, 0, "imported here"}}},
                 Silence::none, out);
  // Silence::in_source shows as "suppressed": true, and same_page is written as a warning.
  writer.finding(Finding{Check::same_page, "b.md", 0, 0, "same page", {"keep one"}},
                 Silence::in_source, out);
  writer.end(FindingCounts{}, out);
  EXPECT_EQ(out,
            "[\n"
            R"({"file": "a.txt", "line": 1, "column": 12, "severity": "error", )"
            R"("check": "import-not-found", "message": "the file 'p\"q' is not there", )"
            R"("notes": [{"file": "a.txt", "line": 1, "column": 12, "message": "check the name"}, )"
            R"({"file": "b.txt", "line": 2, "column": 1, "message": "imported here"}], )"
            R"("suppressed": false},)"
            "\n"
            R"({"file": "b.md", "line": null, "column": null, "severity": "warning", )"
            R"("check": "same-page", "message": "same page", )"
            R"("notes": [{"file": "b.md", "line": null, "column": null, "message": "keep one"}], )"
            R"("suppressed": true})"
            "\n]\n");
}

TEST(JsonFindings, NoFindingsMakeAnEmptyArray) {
  JsonFindingWriter writer;
  std::string out;
  writer.begin(out);
  // The counts passed to end do not add anything to the output; with no findings the array is "[]"
  // and a newline.
  writer.end(FindingCounts{2, 0, 0, 0}, out);
  EXPECT_EQ(out, "[]\n");
}

}  // namespace
}  // namespace vuq
