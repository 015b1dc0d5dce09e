#include "directives/photo_list.h"

#include <cstdint>
#include <utility>

#include "directives/photo_markup.h"

namespace vuq {

void expand_photo_list(const DirectiveLine& line, Conversion& conversion) {
  if (line.argument.empty()) {
    conversion.tell(OutcomeKind::photo_list_empty, line.argument, line, line.argument);
    return;
  }
  PhotoListFields list = read_photo_list_fields(line.text);
  if (list.per_row < 1 || list.picture_total < 1) return;

  // Rows leave no trace in a list: filling row_count rows of per_row places up to the total is
  // the same as writing pictures 1 to total in order.
  const PictureWriter pictures(std::move(list.pictures), line.indent(), 0);
  PageWriter& page = conversion.page;
  // The number is raised inside the loop, so it counts up to the total without ever computing
  // total + 1, which would overflow for the largest total.
  for (std::int32_t number = 0; number < list.picture_total && !page.failed();) {
    ++number;
    pictures.write(page, number);
  }
}

}  // namespace vuq
