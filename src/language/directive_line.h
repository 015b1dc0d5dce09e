#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "language/fields.h"

namespace vuq {

// Every directive name begins with this, so a name can only stand where it does.
inline constexpr std::string_view kDirectivePrefix = "VUQ_";

constexpr bool begins_with_directive_prefix(std::string_view name) {
  return name.substr(0, kDirectivePrefix.size()) == kDirectivePrefix;
}

// Index of the first of `names`, in their order, that occurs anywhere in the line; `count` when
// none does. Every name must begin with kDirectivePrefix. `Entry` is anything with a `name`.
template <typename Entry>
std::size_t find_directive(std::string_view line, const Entry* names, std::size_t count);

// The text between the first "(" and the last ")" after it. Without a "(" the argument starts
// at the beginning of the line; without a ")" after the start it runs to the end of the line.
std::string_view extract_argument(std::string_view line);

// A line that holds a directive name, as the directive's handler sees it.
struct DirectiveLine {
  std::string_view text;      // the whole line as read, leading blanks and all
  std::string_view argument;  // extract_argument of the text

  // The width of the line's leading blanks, which generated lines take over.
  std::int32_t indent() const { return indent_width(text); }
};

template <typename Entry>
std::size_t find_directive(std::string_view line, const Entry* names, std::size_t count) {
  // Each place where the prefix stands is tried against the entries that could still win:
  // those before the best found so far. Most ordinary lines are settled by one search.
  std::size_t first = count;
  for (std::size_t at = line.find(kDirectivePrefix); at != std::string_view::npos;
       at = line.find(kDirectivePrefix, at + 1)) {
    const std::string_view rest = line.substr(at);
    for (std::size_t entry = 0; entry < first; ++entry) {
      const std::string_view name = names[entry].name;
      if (rest.substr(0, name.size()) == name) {
        first = entry;
        break;
      }
    }
    if (first == 0) break;  // nothing can come before the first entry: the rest is not searched
  }
  return first;
}

}  // namespace vuq
