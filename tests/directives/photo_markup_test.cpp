/*
 * Checks the helpers the photo directives share. These are reading a line's fields into
 * PhotoListFields or PhotoTableFields, row_count, blanks_at and PictureWriter. kMax and kMin are
 * the 32-bit limits, used to show that the arithmetic neither overflows nor wraps.
 */
#include "directives/photo_markup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "support/memory_channels.h"

namespace vuq {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(PhotoFields, ListAndTableFieldsByName) {
  const PhotoListFields list =
      read_photo_list_fields("  VUQ_Foto_Link(p$.html, img/$.jpg, two words, 4, 10)");
  EXPECT_EQ(list.pictures.link_template, "p$.html");
  EXPECT_EQ(list.pictures.image_template, "img/$.jpg");
  // Blanks inside a field are dropped, so "two words" becomes "twowords".
  EXPECT_EQ(list.pictures.image_class, "twowords");
  EXPECT_EQ(list.per_row, 4);
  EXPECT_EQ(list.picture_total, 10);

  // The table reads six fields in this order: link template, image template, table class, image
  // class, per row, total. The trailing semicolon is ignored.
  const PhotoTableFields table =
      read_photo_table_fields("VUQ_Link_Foto_Tab(l$, i$, gallery, thumb, 3, 7);");
  EXPECT_EQ(table.pictures.link_template, "l$");
  EXPECT_EQ(table.pictures.image_template, "i$");
  EXPECT_EQ(table.table_class, "gallery");
  EXPECT_EQ(table.pictures.image_class, "thumb");
  EXPECT_EQ(table.per_row, 3);
  EXPECT_EQ(table.picture_total, 7);
}

// How missing fields repeat what is left is directive_fields' rule (fields_test); this only
// shows that the photo directives cut their lines by it.
TEST(PhotoFields, MissingFieldsRepeatWhatIsLeft) {
  // With five fields the fifth is read for both counts.
  const PhotoTableFields table = read_photo_table_fields("VUQ_Link_Foto_Tab(l$,i$,g,t,3)");
  EXPECT_EQ(table.per_row, 3);
  EXPECT_EQ(table.picture_total, 3);
}

TEST(RowCount, RoundsUpPositiveRemaindersOnly) {
  struct Case {
    std::int32_t total;
    std::int32_t per_row;
    std::int32_t rows;
  };
  // The result is the truncated quotient plus one when the remainder is positive. For example,
  // 5/-2 truncates to -2 with remainder 1, giving -1, while -5/2 gives -2 with remainder -1 and
  // stays at -2. A zero per_row gives 0, kMin/-1 gives 0 instead of overflowing, and kMax/2 rounds
  // up to 1073741824.
  const Case cases[] = {
      {5, 2, 3},       {4, 2, 2},
      {3, 5, 1},       {1, 1, 1},
      {0, 3, 0},       {-5, 2, -2},
      {3, -5, 1},      {5, -2, -1},
      {6, -3, -2},     {7, 0, 0},
      {kMin, -1, 0},   {kMin, 1, kMin},
      {kMax, 1, kMax}, {kMax, 2, 1073741824},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.total) + " / " + std::to_string(c.per_row));
    EXPECT_EQ(row_count(c.total, c.per_row), c.rows);
  }
}

TEST(BlanksAt, AddsTheDepthWithoutOverflowOrNegativeWidths) {
  // The result is the lead plus the depth, so 4 and 8 give 12. kMax plus 32 is exact in size_t,
  // and a negative sum gives 0.
  EXPECT_EQ(blanks_at(4, 8), 12u);
  EXPECT_EQ(blanks_at(kMax, 32), std::size_t{kMax} + 32);
  EXPECT_EQ(blanks_at(-40, 32), 0u);
}

TEST(PictureWriter, WritesAnchorAndImageWithTheNumberInEachTemplate) {
  testing::MemorySink file;
  PageWriter page(file);
  // Written with 2 and 0, the anchor comes at 2 blanks and the image 8 further in, at 10. Only the
  // first $ of each template takes 10, and the class is written as given.
  const PictureWriter pictures({"p$.html", "img/$-$.jpg", "c$"}, 2, 0);
  pictures.write(page, 10);
  EXPECT_EQ(file.text,
            "  <a href=\"p10.html\">\n"
            "          <img class=\"c$\" src=\"img/10-$.jpg\"></a>\n");
}

}  // namespace
}  // namespace vuq
