#include "io/page_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_channels.h"

namespace vuq {
namespace {

using Writes = std::vector<std::string>;

TEST(PageWriter, WritesEachLineWithItsLineFeedInOneWrite) {
  testing::MemorySink file;
  PageWriter page(file);
  page.write_line("first");
  page.write_line({"<a href=\"", "1.html", "\">"});
  page.write_indented_line(4, {"<td>"});
  page.write_indented_line(0, {"", "x", ""});
  page.write_line("");
  EXPECT_EQ(file.writes, (Writes{"first\n", "<a href=\"1.html\">\n", "    <td>\n", "x\n", "\n"}));
  EXPECT_FALSE(page.failed());
}

TEST(PageWriter, LongerLinesAfterShortOnesAreWrittenWhole) {
  testing::MemorySink file;
  PageWriter page(file);
  const std::string wide(5000, 'w');
  page.write_line("a");
  page.write_indented_line(300, {wide, wide});
  page.write_line("b");
  EXPECT_EQ(file.text, "a\n" + std::string(300, ' ') + wide + wide + "\nb\n");
}

TEST(PageWriter, NothingIsWrittenAfterTheFirstFailure) {
  testing::MemorySink file(4);
  PageWriter page(file);
  page.write_line("ab");
  EXPECT_FALSE(page.failed());
  page.write_line("cd");
  EXPECT_TRUE(page.failed());
  page.write_line("ef");
  EXPECT_EQ(file.writes, (Writes{"ab\n", "cd\n"}));
}

}  // namespace
}  // namespace vuq
