#include "converter/output_name.h"

#include <cstddef>

#include "io/path_parts.h"

namespace vuq {
namespace {

// A digit, or a superscript one, two or three in UTF-8.
bool is_port_number(std::string_view text) {
  if (text.size() == 1) return text[0] >= '0' && text[0] <= '9';
  return text == "\xC2\xB9" || text == "\xC2\xB2" || text == "\xC2\xB3";
}

bool names_a_device(std::string_view component) {
  // Windows reads only what comes before the first dot, less its trailing blanks.
  std::string_view stem = component.substr(0, component.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  for (std::string_view device :
       {"nul", "con", "prn", "aux", "conin$", "conout$", "conerr$", "clock$"}) {
    if (same_ignoring_case(stem, device)) return true;
  }
  if (stem.size() < 3) return false;
  const std::string_view port = stem.substr(0, 3);
  return (same_ignoring_case(port, "com") || same_ignoring_case(port, "lpt")) &&
         is_port_number(stem.substr(3));
}

}  // namespace

bool is_valid_output_name(std::string_view path_below_output_directory) {
  const std::string_view path = path_below_output_directory;
  if (path.find(':') != std::string_view::npos) return false;
  bool has_device = false;
  for_each_path_part(
      path, "/\\", [&](std::string_view part) { has_device = has_device || names_a_device(part); });
  return !has_device;
}

}  // namespace vuq
