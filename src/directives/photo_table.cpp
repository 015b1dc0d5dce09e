/*
 * Expands the picture-table directive: the fields are read from the directive line, row_count
 * gives the number of rows, and one PictureWriter built for depth 24 writes the link and image of
 * each cell. Everything goes to the conversion's page, and both loops stop early once the page
 * reports a failure.
 */
#include "directives/photo_table.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "directives/photo_markup.h"

namespace vuq {

void expand_photo_table(const DirectiveLine& line, Conversion& conversion) {
  // An empty argument is reported and nothing is written, not even the table tags.
  if (line.argument.empty()) {
    conversion.tell(OutcomeKind::photo_table_empty, line.argument, line, line.argument);
    return;
  }
  PhotoTableFields table = read_photo_table_fields(line.text);
  const std::int32_t per_row = table.per_row;
  const std::int32_t total = table.picture_total;
  // For example, 7 pictures at 3 to a row: 7 / 3 is 2 with remainder 1, so 3 rows.
  const std::int32_t rows = row_count(total, per_row);

  const std::int32_t indent = line.indent();
  const std::size_t table_blanks = blanks_at(indent, 0);
  const std::size_t row_blanks = blanks_at(indent, 8);
  const std::size_t cell_blanks = blanks_at(indent, 16);
  const PictureWriter pictures(std::move(table.pictures), indent, 24);
  PageWriter& page = conversion.page;

  page.write_indented_line(table_blanks, {"<table class=\"", table.table_class, "\">"});
  // Both counts must be positive: a negative per-row count with a negative total gives a
  // positive number of rows, but there is no picture to put in them.
  if (rows > 0 && total > 0) {
    // Pictures are numbered from 1, since the number is raised before each is written; the inner
    // loop also stops at the total, so with 7 and 3 the last row holds one cell.
    std::int32_t number = 0;
    std::int32_t row = 0;
    do {
      page.write_indented_line(row_blanks, {"<tr>"});
      std::int32_t cell = 0;
      while (cell < per_row && number < total && !page.failed()) {
        ++number;
        page.write_indented_line(cell_blanks, {"<td>"});
        pictures.write(page, number);
        page.write_indented_line(cell_blanks, {"</td>"});
        ++cell;
      }
      page.write_indented_line(row_blanks, {"</tr>"});
      ++row;
    } while (row < rows && number < total && !page.failed());
  }
  // The closing tag is written whatever the counts, so a table with no pictures still opens and
  // closes.
  page.write_indented_line(table_blanks, {"</table>"});
}

}  // namespace vuq
