#include "converter/directive_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "language/directive_line.h"

namespace vuq {
namespace {

TEST(DirectiveTable, TheFourDirectivesInSearchOrderEachCheckedButExclude) {
  const DirectiveTable table = directive_table();
  std::vector<std::string> names;
  for (std::size_t i = 0; i < table.size; ++i) {
    const Directive& entry = table.entries[i];
    names.emplace_back(entry.name);
    EXPECT_EQ(entry.argument_checked, entry.name != "VUQ_Exclude") << entry.name;
    EXPECT_NE(entry.handle, nullptr);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"VUQ_Exclude", "VUQ_Import", "VUQ_Link_Foto_Tab",
                                             "VUQ_Foto_Link"}));
}

}  // namespace
}  // namespace vuq
