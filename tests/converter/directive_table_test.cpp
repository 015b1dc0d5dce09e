#include "converter/directive_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "language/directive_line.h"
#include "support/capture.h"

namespace vuq {
namespace {

TEST(DirectiveTable, TheFourDirectivesInSearchOrderEachCheckedButExclude) {
  const DirectiveTable table = directive_table();
  std::vector<std::string> names;
  for (std::size_t i = 0; i < table.size; ++i) {
    const Directive& entry = table.entries[i];
    names.emplace_back(entry.name);
    EXPECT_EQ(entry.argument_checked, entry.name != "VUQ_Exclude") << entry.name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"VUQ_Exclude", "VUQ_Import", "VUQ_Link_Foto_Tab",
                                             "VUQ_Foto_Link"}));
}

// What each directive writes is tested with the directive; here a line of each only has to
// show that its name is handed to that directive and to no other.
TEST(DirectiveTable, EachNameIsHandedToTheDirectiveThatDoesItsWork) {
  struct Case {
    std::string_view name;
    const char* line;
    std::string page_begins;  // with what that directive alone writes for the line
  };
  const Case cases[] = {
      {"VUQ_Exclude", "VUQ_Exclude(<hr>)", "<hr>\n"},
      {"VUQ_Import", "VUQ_Import(part.inc)", "<p>part</p>\n"},
      {"VUQ_Link_Foto_Tab", "VUQ_Link_Foto_Tab(l$,i$,g,t,1,1)", "<table class=\"g\">\n"},
      {"VUQ_Foto_Link", "VUQ_Foto_Link(l$,i$,c,1,1)", "<a href=\"l1\">\n"},
  };
  const DirectiveTable table = directive_table();
  for (std::size_t i = 0; i < table.size; ++i) {
    const Directive& entry = table.entries[i];
    SCOPED_TRACE(entry.name);
    const Case* c = std::find_if(std::begin(cases), std::end(cases),
                                 [&](const Case& known) { return known.name == entry.name; });
    ASSERT_NE(c, std::end(cases));
    testing::Capture capture;
    capture.files.add_file("part.inc", "<p>part</p>\n");
    entry.handle({c->line, extract_argument(c->line)}, capture.conversion);
    EXPECT_EQ(capture.output.text.substr(0, c->page_begins.size()), c->page_begins);
    EXPECT_EQ(capture.report.error_count(), 0);
  }
}

}  // namespace
}  // namespace vuq
