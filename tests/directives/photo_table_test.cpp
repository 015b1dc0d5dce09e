/*
 * Checks expand_photo_table, which turns a VUQ_Link_Foto_Tab line into a table of rows and cells
 * with one picture per cell. Each level is nested 8 blanks deeper than the one before, starting
 * from the line's own lead. cell, kOpen, kClose, kRowOpen and kRowClose are the expected pieces at
 * lead 0, so each layout case is built by joining them in order. Every test uses a fresh Capture
 * and checks the console and the error count along with the page.
 */
#include "directives/photo_table.h"

#include <gtest/gtest.h>

#include <string>

#include "language/directive_line.h"
#include "support/capture.h"

namespace vuq {
namespace {

std::string expand(const std::string& line, testing::Capture& capture) {
  expand_photo_table({line, extract_argument(line)}, capture.conversion);
  return capture.output.text;
}

std::string expand(const std::string& line) {
  testing::Capture capture;
  return expand(line, capture);
}

// The four lines of one cell, at a table indentation of 0.
std::string cell(int number) {
  // A cell sits at depth 16, its anchor at 24 and its image at 32. "l" and "i" match the templates
  // l$ and i$, and "t" is the image class the cases use.
  const std::string n = std::to_string(number);
  return "                <td>\n"
         "                        <a href=\"l" +
         n +
         "\">\n"
         "                                <img class=\"t\" src=\"i" +
         n +
         "\"></a>\n"
         "                </td>\n";
}

const std::string kOpen = "<table class=\"g\">\n";
const std::string kClose = "</table>\n";
const std::string kRowOpen = "        <tr>\n";
const std::string kRowClose = "        </tr>\n";

TEST(ExpandPhotoTable, WorkedExample) {
  // Indented by 4, per_row 2, total 5: three rows, the last one holding picture 5 alone.
  const std::string expected =
      "    <table class=\"gallery\">\n"
      "            <tr>\n"
      "                    <td>\n"
      "                            <a href=\"big/1.html\">\n"
      "                                    <img class=\"thumb\" src=\"small/1.jpg\"></a>\n"
      "                    </td>\n"
      "                    <td>\n"
      "                            <a href=\"big/2.html\">\n"
      "                                    <img class=\"thumb\" src=\"small/2.jpg\"></a>\n"
      "                    </td>\n"
      "            </tr>\n"
      "            <tr>\n"
      "                    <td>\n"
      "                            <a href=\"big/3.html\">\n"
      "                                    <img class=\"thumb\" src=\"small/3.jpg\"></a>\n"
      "                    </td>\n"
      "                    <td>\n"
      "                            <a href=\"big/4.html\">\n"
      "                                    <img class=\"thumb\" src=\"small/4.jpg\"></a>\n"
      "                    </td>\n"
      "            </tr>\n"
      "            <tr>\n"
      "                    <td>\n"
      "                            <a href=\"big/5.html\">\n"
      "                                    <img class=\"thumb\" src=\"small/5.jpg\"></a>\n"
      "                    </td>\n"
      "            </tr>\n"
      "    </table>\n";
  testing::Capture capture;
  // Five pictures at two per row need 3 rows. The last row holds a single cell and is not padded
  // with empty ones.
  EXPECT_EQ(expand("    VUQ_Link_Foto_Tab(big/$.html, small/$.jpg, gallery, thumb, 2, 5)", capture),
            expected);
  EXPECT_EQ(capture.console.text, "");
}

TEST(ExpandPhotoTable, RowLayouts) {
  struct Case {
    const char* name;
    const char* line;
    std::string expected;
  };
  // The number of rows comes from row_count, and the cells stop at the total. Per row 5 with total
  // 3 gives one row of three cells, not five. Per row -5 with total 3 gives one row with no
  // picture in it. Per row -2 with total 5 gives -2 rows, so none are written. Per row -1 with the
  // smallest total gives 0 rows instead of overflowing. In every case the table tags are still
  // written.
  const Case cases[] = {
      {"per row covers the total: one row", "VUQ_Link_Foto_Tab(l$,i$,g,t,5,3)",
       kOpen + kRowOpen + cell(1) + cell(2) + cell(3) + kRowClose + kClose},
      {"total a multiple of per row: no empty row", "VUQ_Link_Foto_Tab(l$,i$,g,t,2,4)",
       kOpen + kRowOpen + cell(1) + cell(2) + kRowClose + kRowOpen + cell(3) + cell(4) + kRowClose +
           kClose},
      {"fields past the sixth are ignored", "VUQ_Link_Foto_Tab(l$,i$,g,t,1,1,9,9);",
       kOpen + kRowOpen + cell(1) + kRowClose + kClose},
      {"total zero", "VUQ_Link_Foto_Tab(l$,i$,g,t,2,0)", kOpen + kClose},
      {"total negative", "VUQ_Link_Foto_Tab(l$,i$,g,t,2,-4)", kOpen + kClose},
      {"negative per row beyond the total: one empty row", "VUQ_Link_Foto_Tab(l$,i$,g,t,-5,3)",
       kOpen + kRowOpen + kRowClose + kClose},
      {"negative per row within the total", "VUQ_Link_Foto_Tab(l$,i$,g,t,-2,5)", kOpen + kClose},
      {"negative per row and total: rows but no picture", "VUQ_Link_Foto_Tab(l$,i$,g,t,-2,-5)",
       kOpen + kClose},
      {"per row zero", "VUQ_Link_Foto_Tab(l$,i$,g,t,0,5)", kOpen + kClose},
      {"non-numeric counts", "VUQ_Link_Foto_Tab(l$,i$,g,t,x,y)", kOpen + kClose},
      {"quotient beyond 32 bits", "VUQ_Link_Foto_Tab(l$,i$,g,t,-1,-2147483648)", kOpen + kClose},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Capture capture;
    EXPECT_EQ(expand(c.line, capture), c.expected);
    EXPECT_EQ(capture.console.text, "");
    EXPECT_EQ(capture.report.error_count(), 0);
  }
}

TEST(ExpandPhotoTable, IndentsEveryLevelWithBlanks) {
  // One tab is a lead of 8, and each level adds 8: table 8, row 16, cell 24, anchor 32, image 40.
  // Each closing tag goes back to its opening depth.
  std::string out = expand("\tVUQ_Link_Foto_Tab(l$,i$,g,t,1,1)");
  EXPECT_EQ(out, std::string(8, ' ') + "<table class=\"g\">\n" + std::string(16, ' ') + "<tr>\n" +
                     std::string(24, ' ') + "<td>\n" + std::string(32, ' ') + "<a href=\"l1\">\n" +
                     std::string(40, ' ') + "<img class=\"t\" src=\"i1\"></a>\n" +
                     std::string(24, ' ') + "</td>\n" + std::string(16, ' ') + "</tr>\n" +
                     std::string(8, ' ') + "</table>\n");
}

TEST(ExpandPhotoTable, EmptyArgumentIsAnError) {
  testing::Capture capture;
  EXPECT_EQ(expand("VUQ_Link_Foto_Tab()", capture), "");
  // Nothing is written, not even the table tags, and the message counts as one error.
  EXPECT_EQ(capture.console.text, "ERROR: Parameters required in VUQ_Link_Foto_Tab\n");
  EXPECT_EQ(capture.report.error_count(), 1);
}

TEST(ExpandPhotoTable, WriteFailureStopsTheLargestExpansionAtOnce) {
  // Both a one-column table and a single row of the largest width hold 2147483647 pictures on a
  // page that takes only 200 bytes. The first case tests how the row loop stops, the second how
  // the cell loop stops.
  for (const char* per_row : {"1", "2147483647"}) {
    SCOPED_TRACE(per_row);
    testing::Capture capture(200);
    const std::string line = std::string("VUQ_Link_Foto_Tab(l$,i$,g,t,") + per_row + ",2147483647)";
    expand(line, capture);
    EXPECT_TRUE(capture.page.failed());
    EXPECT_EQ(capture.console.text, "");
    EXPECT_LE(capture.output.text.size(), 200u);
    // Neither the rows nor the cells go on once the page has failed: at most the picture in
    // hand and the lines that close its cell, its row and the table are asked for.
    EXPECT_LE(capture.page.lines_after_failure(), 5u);
  }
}

}  // namespace
}  // namespace vuq
