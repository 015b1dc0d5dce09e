#include "io/path_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vuq {
namespace {

using Parts = std::vector<std::string>;

Parts parts_of(std::string_view path, std::string_view separators) {
  Parts parts;
  for_each_path_part(path, separators, [&](std::string_view part) { parts.emplace_back(part); });
  return parts;
}

TEST(ForEachPathPart, GivesEveryComponentEmptyOnesIncluded) {
  EXPECT_EQ(parts_of("a//b/", "/"), (Parts{"a", "", "b", ""}));
  EXPECT_EQ(parts_of("", "/"), (Parts{""}));
  EXPECT_EQ(parts_of("docs\\..\\a.html", "/\\"), (Parts{"docs", "..", "a.html"}));
  EXPECT_EQ(parts_of("docs\\a.html", "/"), (Parts{"docs\\a.html"}));
}

}  // namespace
}  // namespace vuq
