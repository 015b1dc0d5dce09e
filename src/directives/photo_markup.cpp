/*
 * Reads the fields of the two photo directives from the whole line with its spaces removed, and
 * writes the anchor and image lines of one numbered picture. The list takes five fields; the table
 * takes six, with its class third and the image class fourth. PictureWriter fixes its blank counts
 * once and reuses them for every picture.
 */
#include "directives/photo_markup.h"

#include <limits>
#include <utility>
#include <vector>

#include "language/fields.h"

namespace vuq {
namespace {

std::vector<std::string> photo_fields(std::string_view line, int count) {
  return directive_fields(remove_spaces(line), count);
}

}  // namespace

PhotoListFields read_photo_list_fields(std::string_view line) {
  std::vector<std::string> fields = photo_fields(line, 5);
  PhotoListFields list;
  list.pictures = {std::move(fields[0]), std::move(fields[1]), std::move(fields[2])};
  list.per_row = read_number(fields[3]);
  list.picture_total = read_number(fields[4]);
  return list;
}

PhotoTableFields read_photo_table_fields(std::string_view line) {
  std::vector<std::string> fields = photo_fields(line, 6);
  PhotoTableFields table;
  table.pictures = {std::move(fields[0]), std::move(fields[1]), std::move(fields[3])};
  table.table_class = std::move(fields[2]);
  table.per_row = read_number(fields[4]);
  table.picture_total = read_number(fields[5]);
  return table;
}

// Rounds up on a positive remainder: a total of 10 at 4 per row gives 2 remainder 2, so 3 rows;
// zero per row and the one overflowing division give 0.
std::int32_t row_count(std::int32_t total, std::int32_t per_row) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  if (per_row == 0 || (total == kMin && per_row == -1)) return 0;
  std::int32_t quotient = total / per_row;
  return total % per_row > 0 ? quotient + 1 : quotient;
}

// Summed in 64 bits so that no pair of 32-bit values overflows; a sum of zero or less gives no
// blanks.
std::size_t blanks_at(std::int32_t indent, std::int32_t depth) {
  const std::int64_t sum = std::int64_t{indent} + depth;
  return sum > 0 ? static_cast<std::size_t>(sum) : 0;
}

// Images sit eight blanks deeper than their anchor: indent 4 at depth 0 gives 4 and 12.
PictureWriter::PictureWriter(PictureTemplates templates, std::int32_t indent, std::int32_t depth)
    : templates_(std::move(templates)),
      anchor_blanks_(blanks_at(indent, depth)),
      image_blanks_(blanks_at(indent, depth + 8)) {}

void PictureWriter::write(PageWriter& page, std::int32_t number) const {
  page.write_indented_line(
      anchor_blanks_, {"<a href=\"", substitute_number(templates_.link_template, number), "\">"});
  page.write_indented_line(image_blanks_,
                           {"<img class=\"", templates_.image_class, "\" src=\"",
                            substitute_number(templates_.image_template, number), "\"></a>"});
}

}  // namespace vuq
