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
  // A source line goes with the line feed it has, or gets one when it has none.
  page.copy_line({"copied\r", "copied\r\n"});
  page.copy_line({"last", ""});
  EXPECT_EQ(file.writes, (Writes{"first\n", "<a href=\"1.html\">\n", "    <td>\n", "x\n", "\n",
                                 "copied\r\n", "last\n"}));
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
  EXPECT_EQ(page.lines_after_failure(), 0u);
  page.write_line("ef");
  page.copy_line({"gh", "gh\n"});
  page.copy_line({"ij", ""});
  EXPECT_EQ(file.writes, (Writes{"ab\n", "cd\n"}));
  // Every line asked for after the failure is counted, so that a caller's test sees a loop
  // that goes on without writing.
  EXPECT_EQ(page.lines_after_failure(), 3u);
}

}  // namespace
}  // namespace vuq
