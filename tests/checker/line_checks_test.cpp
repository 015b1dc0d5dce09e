/*
 * Tests check_line, which looks at one line of a source with the directive table and the directive
 * find_directive chose, and appends findings for what the converter would pass over without a
 * word. checks_of runs it and gives each finding as "check@column" with columns counted from 1.
 * The last test also checks the wording of findings and notes and nearest_directive_name, which
 * suggests the table's name closest to a misspelt one.
 */
#include "checker/line_checks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "converter/directive_table.h"
#include "language/directive_line.h"

namespace vuq {
namespace {

// Each finding as "check@column".
std::vector<std::string> checks_of(std::string_view line, std::size_t number) {
  const DirectiveTable table = directive_table();
  std::vector<Finding> findings;
  // The chosen directive is passed in; the second test passes an index of its own instead.
  check_line(line, table, find_directive(line, table.entries, table.size), {"a.txt", number},
             findings);
  std::vector<std::string> found;
  for (const Finding& finding : findings) {
    EXPECT_EQ(finding.path, "a.txt");
    EXPECT_EQ(finding.line, number);
    found.push_back(std::string(info_of(finding.check).name) + "@" +
                    std::to_string(finding.column));
  }
  return found;
}

TEST(CheckLine, FindsWhatTheConverterPassesOverInSilence) {
  struct Case {
    const char* name;
    const char* line;
    std::vector<std::string> expected;
    // Only a first line may begin with an unseen byte-order mark, so the default is another line
    // and that case passes 1.
    std::size_t number = 4;  // of the line in its file
  };
  // Field findings point at the first argument, column 15 after "VUQ_Foto_Link(" and 19 after
  // "VUQ_Link_Foto_Tab("; in "VUQ_Foto_Link(a$, b$, c, 3, six)" the 's' is byte 28, column 29, and
  // in "VUQ_Import(a;b.inc)" the ';' is column 13.
  const std::vector<Case> cases = {
      {"ordinary line", "<p>Hello</p>", {}},
      {"clean photo list", "  VUQ_Foto_Link(../img/$.png, ../img/t$.png, thumb, 3, 6)", {}},
      {"clean table", "VUQ_Link_Foto_Tab(a$.png, b$.png, gallery, thumb, 3, 6)", {}},
      {"misspelt in case", "VUQ_import(parts/head.inc)", {"unknown-directive@1"}},
      {"misspelt word inside text", "<p>x VUQ_Photo_Link(a)</p>", {"unknown-directive@6"}},
      {"prefix inside a longer word", "MYVUQ_Imprt(parts)", {}},
      {"a file named with the prefix", "<img src=\"../img/VUQ_logo.png\">", {}},
      {"a misspelt name without an argument", "VUQ_Imprt parts", {"unknown-directive@1"}},
      {"a longer name still runs its directive", "VUQ_Exclude2(<p>)", {}},
      {"table class left out", "VUQ_Link_Foto_Tab(l$, i$, thumb, 3, 6)", {"photo-fields@19"}},
      {"too many fields", "VUQ_Foto_Link(a$, b$, c, 3, 6, 7)", {"photo-fields@15"}},
      {"template without $", "VUQ_Foto_Link(a.png, b$.png, c, 3, 6)", {"template-dollar@15"}},
      {"blanks inside a template",
       "VUQ_Foto_Link(my alps/$.png, b$, c, 3, 6)",
       {"removed-blanks@17"}},
      {"quotes", "VUQ_Foto_Link(\"a$.png\", b$, c, 3, 6)", {"template-quotes@15"}},
      {"total in words", "VUQ_Foto_Link(a$, b$, c, 3, six)", {"photo-count@29"}},
      {"count with a tail", "VUQ_Foto_Link(a$, b$, c, 2x, 6)", {"photo-count@26"}},
      {"count below 1", "VUQ_Foto_Link(a$, b$, c, 3, 0)", {"photo-count@29"}},
      {"count with a plus sign", "VUQ_Foto_Link(a$, b$, c, +3, 6)", {}},
      {"prose naming a directive", "<p>made by VUQ_Foto_Link, see</p>", {"dropped-text@12"}},
      {"prose after a directive name", "VUQ_Import the header", {"dropped-text@1"}},
      {"exclude without '(' shows the rest of the line", "VUQ_Exclude <b>shown</b>", {}},
      {"a name outside an excluded argument", "VUQ_Exclude VUQ_Import(x)", {"two-directives@13"}},
      {"comment around a directive",
       "<!-- VUQ_Import(f.inc) -->",
       {"dropped-text@1", "dropped-text@24"}},
      {"two directive names",
       "VUQ_Import(a.inc) VUQ_Foto_Link(x)",
       {"two-directives@19", "check-code@17"}},
      {"a name inside an excluded line is how a page shows it",
       "VUQ_Exclude(<code>VUQ_Import(x)</code>)",
       {}},
      {"a name after the excluded argument's own ')'",
       "VUQ_Exclude(x) VUQ_Import(parts/head.inc)",
       {"two-directives@16"}},
      {"a ')' of a pair inside the excluded argument does not end it",
       "VUQ_Exclude(f(x) VUQ_Import(y))",
       {}},
      {"check code", "VUQ_Import(a;b.inc)", {"check-code@13"}},
      {"exclude is not checked for code", "VUQ_Exclude(f(x);)", {}},
      {"carriage return at the end is no text", "VUQ_Import(a.inc)\r", {}},
      {"a byte-order mark begins a file unseen", "\xEF\xBB\xBFVUQ_Import(a.inc)", {}, 1},
      {"a byte-order mark past the first line is text",
       "\xEF\xBB\xBFVUQ_Import(a.inc)",
       {"dropped-text@1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(checks_of(c.line, c.number), c.expected);
  }
}

TEST(CheckLine, SaysWhatTheConverterReadsAndSuggestsTheNearestName) {
  const DirectiveTable table = directive_table();
  std::vector<Finding> findings;
  // A count like "1.5" is reported with the number the converter takes from it, 1.
  check_line("VUQ_Foto_Link(a$, b$, c, 3, 1.5)", table, 3, {"a.txt", 1}, findings);
  ASSERT_EQ(findings.size(), 1U);
  EXPECT_NE(findings[0].message.find("the converter reads 1"), std::string::npos);

  findings.clear();
  check_line("VUQ_Exclude(x) VUQ_Import(parts/head.inc)", table, 0, {"a.txt", 1}, findings);
  ASSERT_EQ(findings.size(), 1U);
  // The note gives the text the page gets because VUQ_Exclude's argument runs to the last ')' of
  // the line.
  EXPECT_EQ(findings[0].notes,
            std::vector<Note>{"the argument of VUQ_Exclude runs to the line's last ')': "
                              "the page gets 'x) VUQ_Import(parts/head.inc'"});

  // Suggestions get past a wrong letter case, a swapped word or one missing letter.
  EXPECT_EQ(nearest_directive_name("VUQ_Photo_Link", table), "VUQ_Foto_Link");
  EXPECT_EQ(nearest_directive_name("vuq_import", table), "VUQ_Import");
  EXPECT_EQ(nearest_directive_name("VUQ_Link_Photo_Tab", table), "VUQ_Link_Foto_Tab");
  EXPECT_EQ(nearest_directive_name("VUQ_Exlude", table), "VUQ_Exclude");
}

}  // namespace
}  // namespace vuq
