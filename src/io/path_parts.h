#pragma once

#include <cstddef>
#include <string_view>

namespace vuq {

// Calls on_part with each component of a path, in order, empty ones included: "a//b/" gives
// "a", "", "b" and "". Any byte of `separators` separates components.
template <typename OnPart>
void for_each_path_part(std::string_view path, std::string_view separators, OnPart&& on_part) {
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find_first_of(separators, start);
    if (end == std::string_view::npos) end = path.size();
    on_part(path.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace vuq
