/*
 * Checks find_directive, which reports which name of a table occurs anywhere in a line, and
 * extract_argument, which takes the text within parentheses. The first table entry present wins
 * even over one earlier in the line. Matching is case-sensitive, and a name inside a longer word
 * still counts.
 */
#include "language/directive_line.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

namespace vuq {
namespace {

struct Name {
  std::string_view name;
};

// The language's four names in their search order.
constexpr Name kNames[] = {
    {"VUQ_Exclude"}, {"VUQ_Import"}, {"VUQ_Link_Foto_Tab"}, {"VUQ_Foto_Link"}};
// One past the last index of kNames, which find_directive returns when no name occurs.
constexpr std::size_t kNone = 4;

TEST(FindDirective, FirstNameInTableOrderWins) {
  struct Case {
    const char* line;
    std::size_t found;
  };
  const Case cases[] = {
      {"<p>plain</p>", kNone},
      {"", kNone},
      {"VUQ_Exclude(x)", 0},
      {"  VUQ_Import(a.txt)", 1},
      {"VUQ_Link_Foto_Tab(a,b,c,d,1,2)", 2},
      {"VUQ_Foto_Link(a,b,c,1,2)", 3},
      {"x VUQ_Foto_Linkage y", 3},
      {"VUQ_Foto_Link then VUQ_Exclude", 0},
      {"VUQ_Import VUQ_Link_Foto_Tab", 1},
      {"VUQ_Link_Foto_Tab VUQ_Foto_Link VUQ_Import", 1},
      {"VUQ_ VUQ_VUQ_Import", 1},
      {"vuq_exclude(x)", kNone},
      {"VUQ_EXCLUDE(x)", kNone},
      {"VUQ_Foto", kNone},
      {"VUQ_Foto_Lin", kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(find_directive(c.line, kNames, kNone), c.found);
  }
}

TEST(ExtractArgument, TakesTextBetweenFirstOpenAndLastClose) {
  struct Case {
    const char* line;
    const char* argument;
  };
  // With no "(" the argument starts at the line's start, and with no ")" after it the argument
  // runs to the end. A ")" standing before the first "(" counts as none, so ") VUQ_Import(a" gives
  // "a".
  const Case cases[] = {
      {"VUQ_Import(a.txt)", "a.txt"},
      {"VUQ_Import()", ""},
      {"VUQ_Import( a.txt )", " a.txt "},
      {"x VUQ_Exclude(y) z", "y"},
      {"VUQ_Import(a) and (b)", "a) and (b"},
      {"VUQ_Exclude(f(x);)", "f(x);"},
      {"VUQ_Import(notes.txt", "notes.txt"},
      {"VUQ_Import x)", "VUQ_Import x"},
      {") VUQ_Import(a", "a"},
      {"VUQ_Exclude", "VUQ_Exclude"},
      {"VUQ_Import(", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(extract_argument(c.line), c.argument);
  }
}

}  // namespace
}  // namespace vuq
