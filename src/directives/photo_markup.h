#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "io/page_writer.h"

namespace vuq {

// What makes the two lines of each picture: in both templates the first "$" becomes the picture
// number; the class is the same for every picture.
struct PictureTemplates {
  std::string link_template;
  std::string image_template;
  std::string image_class;
};

// VUQ_Foto_Link(link_template, image_template, image_class, per_row, picture_total)
struct PhotoListFields {
  PictureTemplates pictures;
  std::int32_t per_row = 0;
  std::int32_t picture_total = 0;
};

// VUQ_Link_Foto_Tab(link_template, image_template, table_class, image_class, per_row,
// picture_total)
struct PhotoTableFields {
  PictureTemplates pictures;
  std::string table_class;
  std::int32_t per_row = 0;
  std::int32_t picture_total = 0;
};

// The fields are cut from the whole directive line with its blanks removed, so a blank inside a
// field is lost too. The counts are read as their leading whole number.
PhotoListFields read_photo_list_fields(std::string_view line);
PhotoTableFields read_photo_table_fields(std::string_view line);

// Rows for `total` pictures at `per_row` to a row: the quotient truncated toward zero, plus one
// when the remainder is positive. 0 when per_row is 0 or the quotient does not fit 32 bits.
std::int32_t row_count(std::int32_t total, std::int32_t per_row);

// The blanks before a line `depth` blanks deeper than a directive line indented by `indent`;
// none for a negative sum, and no overflow for a large one.
std::size_t blanks_at(std::int32_t indent, std::int32_t depth);

// Writes the two lines of a numbered picture: the anchor `depth` blanks deeper than the directive
// line and the image eight blanks deeper still.
class PictureWriter {
 public:
  PictureWriter(PictureTemplates templates, std::int32_t indent, std::int32_t depth);

  void write(PageWriter& page, std::int32_t number) const;

 private:
  PictureTemplates templates_;
  std::size_t anchor_blanks_;
  std::size_t image_blanks_;
};

}  // namespace vuq
