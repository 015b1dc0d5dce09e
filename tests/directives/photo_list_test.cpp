/*
 * Checks expand_photo_list, which turns one VUQ_Foto_Link line into an anchor and image pair per
 * picture, numbered from 1, at the line's own lead. expand builds the DirectiveLine from the line
 * and extract_argument, runs the expansion into a Capture and returns the page text. The console
 * and the report are checked separately through the same Capture.
 */
#include "directives/photo_list.h"

#include <gtest/gtest.h>

#include <string>

#include "language/directive_line.h"
#include "support/capture.h"

namespace vuq {
namespace {

std::string expand(const std::string& line, testing::Capture& capture) {
  expand_photo_list({line, extract_argument(line)}, capture.conversion);
  return capture.output.text;
}

std::string expand(const std::string& line) {
  testing::Capture capture;
  return expand(line, capture);
}

TEST(ExpandPhotoList, WorkedExample) {
  const std::string expected =
      "    <a href=\"pic1.html\">\n"
      "            <img class=\"thumb\" src=\"img/pic1.jpg\"></a>\n"
      "    <a href=\"pic2.html\">\n"
      "            <img class=\"thumb\" src=\"img/pic2.jpg\"></a>\n"
      "    <a href=\"pic3.html\">\n"
      "            <img class=\"thumb\" src=\"img/pic3.jpg\"></a>\n";
  // The fourth field does not change the list for any value of 1 or more. The fifth field, 3,
  // alone sets how many pictures are written.
  for (const char* per_row : {"2", "1", "3", "50"}) {
    SCOPED_TRACE(per_row);
    testing::Capture capture;
    std::string line =
        std::string("    VUQ_Foto_Link(pic$.html, img/pic$.jpg, thumb, ") + per_row + ", 3)";
    EXPECT_EQ(expand(line, capture), expected);
    EXPECT_EQ(capture.console.text, "");
  }
}

// How wide a lead is, a tab and the other control bytes counting 8, is indent_width's rule
// (fields_test); this shows that the list takes it and writes it as blanks.
TEST(ExpandPhotoList, IndentsWithBlanksOnly) {
  // Two blanks and a tab make a lead of 10, so the anchor is indented by 10 and the image 8
  // further, at 18.
  EXPECT_EQ(expand("  \tVUQ_Foto_Link(a,b,c,1,1)"), std::string(10, ' ') + "<a href=\"a\">\n" +
                                                        std::string(18, ' ') +
                                                        "<img class=\"c\" src=\"b\"></a>\n");
}

TEST(ExpandPhotoList, TemplatesAndClass) {
  struct Case {
    const char* line;
    const char* expected;
  };
  // Only the first $ of each template takes the number; later ones stay as they are, and the class
  // is never numbered. A template with no $ gives every picture the same text.
  const Case cases[] = {
      {"VUQ_Foto_Link(same.html,same.jpg,c,1,2)",
       "<a href=\"same.html\">\n        <img class=\"c\" src=\"same.jpg\"></a>\n"
       "<a href=\"same.html\">\n        <img class=\"c\" src=\"same.jpg\"></a>\n"},
      {"VUQ_Foto_Link(a$b$,$$.jpg,c$,1,1)",
       "<a href=\"a1b$\">\n        <img class=\"c$\" src=\"1$.jpg\"></a>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(expand(c.line), c.expected);
  }
}

TEST(ExpandPhotoList, NumbersPastNineWithoutLeadingZeros) {
  // With 12 pictures the numbers run from 9 to 10 without padding and stop at 12.
  std::string out = expand("VUQ_Foto_Link(p$,i$,c,4,12)");
  EXPECT_NE(out.find("<a href=\"p9\">\n        <img class=\"c\" src=\"i9\"></a>\n<a href=\"p10\">"),
            std::string::npos);
  EXPECT_NE(out.find("src=\"i12\"></a>\n"), std::string::npos);
  EXPECT_EQ(out.find("p13"), std::string::npos);
}

TEST(ExpandPhotoList, WritesNothingForCountsBelowOne) {
  // A count below 1, a non-numeric field or a blank argument writes nothing and reports nothing.
  // Only an empty argument counts as an error.
  for (const char* line :
       {"VUQ_Foto_Link(a,b,c,2,0)", "VUQ_Foto_Link(a,b,c,2,-3)", "VUQ_Foto_Link(a,b,c,0,3)",
        "VUQ_Foto_Link(a,b,c,-1,3)", "VUQ_Foto_Link(a,b,c,x,y)", "VUQ_Foto_Link( )"}) {
    SCOPED_TRACE(line);
    testing::Capture capture;
    EXPECT_EQ(expand(line, capture), "");
    EXPECT_EQ(capture.console.text, "");
    EXPECT_EQ(capture.report.error_count(), 0);
  }
}

TEST(ExpandPhotoList, EmptyArgumentIsAnError) {
  testing::Capture capture;
  EXPECT_EQ(expand("VUQ_Foto_Link()", capture), "");
  EXPECT_EQ(capture.console.text, "ERROR: Parameters required in VUQ_Link_Foto\n");
  EXPECT_EQ(capture.report.error_count(), 1);
}

TEST(ExpandPhotoList, WriteFailureStopsTheLargestExpansionAtOnce) {
  // The page takes only 100 bytes while the total is the largest 32-bit count. The loop has to
  // stop right after the failure, asking for at most one more line, instead of running through
  // every picture.
  testing::Capture capture(100);
  const std::string line = "VUQ_Foto_Link(p$,i$,c,1,2147483647)";
  expand(line, capture);
  EXPECT_TRUE(capture.page.failed());
  EXPECT_EQ(capture.console.text, "");
  EXPECT_LE(capture.output.text.size(), 100u);
  EXPECT_LE(capture.page.lines_after_failure(), 1u);
}

}  // namespace
}  // namespace vuq
