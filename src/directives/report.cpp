#include "directives/report.h"

namespace vuq {

void Report::send_piece_by_piece(std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) send(piece);
  send("\n");
}

void Report::warning_line(std::string_view text) {
  line(text);
  warnings_.raise();
}

void Report::error_line(std::initializer_list<std::string_view> pieces) {
  line(pieces);
  errors_.raise();
}

void Report::error_message(std::string_view text) {
  message(text);
  errors_.raise();
}

}  // namespace vuq
