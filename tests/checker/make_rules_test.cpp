/*
 * Tests make_rule, which joins a page, its source and its imports into one make dependency line,
 * and shown_name, which puts '?' for the bytes a message must not carry. make_rule either escapes
 * each name's make syntax or leaves the whole rule out and gives the reason. The cases table
 * drives the first test. Each case builds the page name from the source and expects either the
 * rule plus a line feed, or an empty line with why_left_out set. The boolean passed to make_rule
 * chooses whether a backslash separates folders.
 */
#include "checker/make_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace vuq {
namespace {

// Every name make reads as syntax: escaped where make reads the escape back as the very name,
// otherwise left out. The source's name also reaches the shell unquoted, through the recipe
// `vuq2html $<`.
TEST(MakeRule, WritesEachNameAsMakeReadsItOrSaysWhyNot) {
  // One row per kind of byte; in every row exactly one of rule and left_out is empty.
  struct Case {
    const char* name;
    std::string source;
    std::string import;
    std::string rule;      // the rule written; empty when it is left out
    std::string left_out;  // then, why
  };
  const std::string pwned = "z\n$(shell touch PWNED)\n.txt";
  // A dollar in an import is doubled, but in the source it leaves the rule out, because the recipe
  // hands the source's name to the shell. In the row of backslashes before an escaped byte, the
  // two backslashes before '#' become four and '#' gets its own, five in all. A single backslash
  // before an ordinary byte stays as it is.
  const Case cases[] = {
      {"blank", "my page.txt", "parts/my head.inc",
       "HTML/my\\ page.html: my\\ page.txt parts/my\\ head.inc", ""},
      {"dollar in an import", "a.txt", "parts/price$.inc", "HTML/a.html: a.txt parts/price$$.inc",
       ""},
      {"hash", "a #1.txt", "parts/#1.inc", "HTML/a\\ \\#1.html: a\\ \\#1.txt parts/\\#1.inc", ""},
      {"colon", "a:b.txt", "parts/c:d.inc", "HTML/a\\:b.html: a\\:b.txt parts/c\\:d.inc", ""},
      {"equals sign in an import", "a.txt", "=x.inc", "HTML/a.html: a.txt \\=x.inc", ""},
      {"percent sign in an import", "a.txt", "parts/100%.inc", "HTML/a.html: a.txt parts/100%.inc",
       ""},
      {"wildcards in an import", "a.txt", "parts/[*?].inc",
       "HTML/a.html: a.txt parts/\\[\\*\\?].inc", ""},
      {"bar alone as an import", "a.txt", "|", "HTML/a.html: a.txt \\|", ""},
      {"backslash before an ordinary byte", "a.txt", "parts/b\\x", "HTML/a.html: a.txt parts/b\\x",
       ""},
      {"backslashes before an escaped byte", "a.txt", "parts/b\\\\#x",
       "HTML/a.html: a.txt parts/b\\\\\\\\\\#x", ""},
      {"parentheses not around a member", "a.txt", "parts/nav(2).inc",
       "HTML/a.html: a.txt parts/nav(2).inc", ""},
      {"tilde inside a name", "a~1.txt", "parts/~x.inc", "HTML/a~1.html: a~1.txt parts/~x.inc", ""},
      {"quote in an import", "a.txt", "parts/say\"hi\".inc",
       "HTML/a.html: a.txt parts/say\"hi\".inc", ""},
      {"line feeds and an expansion", pwned, "parts/x.inc", "",
       "make cannot read a line feed in a name: "
       "HTML/z?"
       "?(shell touch PWNED)?.html"},
      {"carriage return", "a\rb.txt", "parts/x.inc", "",
       "make cannot read a carriage return in a name: HTML/a?b.html"},
      {"tab in an import", "a.txt", "parts/a\tb.inc", "",
       "make cannot read a tab in a name: parts/a?b.inc"},
      {"semicolon", "a.txt", "parts/a;b.inc", "",
       "make reads ';' as the start of a recipe: parts/a;b.inc"},
      {"equals sign in a page", "a=b.txt", "parts/x.inc", "",
       "make cannot read '=' in the name of a target: HTML/a=b.html"},
      {"percent sign in a page", "100%.txt", "parts/x.inc", "",
       "make cannot read '%' in the name of a target: "
       "HTML/100%.html"},
      {"member of an archive", "a.txt", "parts/nav(2)", "",
       "make reads 'name(member)' as a member of an archive: "
       "parts/nav(2)"},
      {"home folder", "a.txt", "~/x.inc", "", "make reads a leading '~' as a home folder: ~/x.inc"},
      {"backslash at the end", "a.txt", "parts/b\\", "",
       "make reads a backslash at the end of a name as joining two "
       "lines: parts/b?"},
      {"dollar in a source", "a$b.txt", "parts/x.inc", "",
       "the shell of the recipe would read a dollar sign in the "
       "source's name: a?b.txt"},
      {"hash leading a source", "#1.txt", "parts/x.inc", "",
       "the shell of the recipe would read a leading '#' as a comment: "
       "#1.txt"},
      {"bar in a source", "|.txt", "parts/x.inc", "",
       "the shell of the recipe would read '|' in the source's name: "
       "|.txt"},
      {"asterisk in a source", "a*b.txt", "parts/x.inc", "",
       "the shell of the recipe would read '*' in the source's name: "
       "a*b.txt"},
      {"member of an archive as a source", "lib(mem)", "parts/x.inc", "",
       "the shell of the recipe would read '(' in the source's "
       "name: lib(mem)"},
      {"quote in a source", "a\"b.txt", "parts/x.inc", "",
       "the shell of the recipe would read '\"' in the source's name: "
       "a\"b.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps the source up to its last dot and adds .html under HTML/, so 'a #1.txt' gives 'HTML/a
    // #1.html'. For 'lib(mem)', which has no dot, rfind gives npos and substr keeps the whole
    // name.
    const std::string page = "HTML/" + c.source.substr(0, c.source.rfind('.')) + ".html";
    const MakeRule rule = make_rule(
        {{page, MakeRole::page}, {c.source, MakeRole::source}, {c.import, MakeRole::import}},
        false);
    // A written rule ends with a line feed; a rule left out is the empty string.
    EXPECT_EQ(rule.line, c.rule.empty() ? "" : c.rule + "\n");
    EXPECT_EQ(rule.why_left_out, c.left_out);
  }
}

TEST(MakeRule, WritesABackslashThatSeparatesFoldersAsASlash) {
  // With true, a backslash in an import is read as a folder separator and written as '/'. With
  // false, as in the table, it is kept as a byte of the name.
  const MakeRule rule = make_rule({{"HTML/a.html", MakeRole::page},
                                   {"a.txt", MakeRole::source},
                                   {"parts\\head.inc", MakeRole::import}},
                                  true);
  EXPECT_EQ(rule.line, "HTML/a.html: a.txt parts/head.inc\n");
}

TEST(ShownName, CarriesNoLineBreakDollarOrBackslash) {
  // Line feed, dollar, backslash, carriage return and tab each become one '?', while a blank is
  // kept.
  EXPECT_EQ(shown_name("a\nb$c\\d\re\tf"), "a?b?c?d?e?f");
  EXPECT_EQ(shown_name("my page.txt"), "my page.txt");
}

}  // namespace
}  // namespace vuq
