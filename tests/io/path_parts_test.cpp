/*
 * Checks the path helpers on plain strings: splitting at a chosen set of separator bytes, applying
 * ".." steps, normalizing with a count of climbs above the start, case folding of A to Z only, and
 * joining with one slash. The separators are a parameter each time, so a backslash is an ordinary
 * name byte unless it is listed.
 */
#include "io/path_parts.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vuq {
namespace {

using Parts = std::vector<std::string>;

// Gathers every part that for_each_path_part reports, in order, so a test can compare the whole
// split at once.
Parts parts_of(std::string_view path, std::string_view separators) {
  Parts parts;
  for_each_path_part(path, separators, [&](std::string_view part) { parts.emplace_back(part); });
  return parts;
}

TEST(ForEachPathPart, GivesEveryComponentEmptyOnesIncluded) {
  // Every separator ends a part, so "a//b/" gives four parts, two of them empty, and an empty path
  // still gives one empty part.
  EXPECT_EQ(parts_of("a//b/", "/"), (Parts{"a", "", "b", ""}));
  EXPECT_EQ(parts_of("", "/"), (Parts{""}));
  EXPECT_EQ(parts_of("docs\\..\\a.html", "/\\"), (Parts{"docs", "..", "a.html"}));
  EXPECT_EQ(parts_of("docs\\a.html", "/"), (Parts{"docs\\a.html"}));
}

TEST(WithoutParentSteps, AppliesThemToTheTextAndMayNotClimbOut) {
  struct Case {
    const char* path;
    const char* separators;
    const char* resolved;  // none: the path climbs out
  };
  const Case cases[] = {
      {"page.html", "/", "page.html"},  // without "..": unchanged
      {"docs//./page.html", "/", "docs//./page.html"},
      {"a/../b.html", "/", "b.html"},
      {"photos/../index.html", "/", "index.html"},
      {"a/./../b.html", "/", "b.html"},
      {"a//..//b.html", "/", "b.html"},
      {"/abs/../p.html", "/", "p.html"},
      {"a/b/../../c/d.html", "/", "c/d.html"},
      {"../page.html", "/", nullptr},
      {"a/../../page.html", "/", nullptr},
      {"./../page.html", "/", nullptr},
      {"..", "/", nullptr},
      {"..html", "/", "..html"},
      {"...", "/", "..."},
      {"..\\page.html", "/", "..\\page.html"},  // a name of its own where "\\" does not separate
      {"..\\page.html", "/\\", nullptr},
      {"a\\..\\..\\page.html", "/\\", nullptr},
      {"a\\../b.html", "/\\", "b.html"},
  };
  // Only a part that is exactly ".." climbs, so "..html" and "..." stay names. A climb above the
  // start gives no result, and a leading separator is dropped, as "/abs/../p.html" becoming
  // "p.html" shows.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " with " + c.separators);
    const std::optional<std::string> resolved = without_parent_steps(c.path, c.separators);
    if (c.resolved == nullptr) {
      EXPECT_FALSE(resolved);
    } else {
      EXPECT_EQ(resolved, std::optional<std::string>(c.resolved));
    }
  }
}

TEST(NormalizePath, CountsTheParentStepsAboveTheStartAndJoinsWithSlashes) {
  struct Case {
    const char* path;
    const char* separators;
    const char* normal;
    std::size_t climbs;
  };
  // Here a climb above the start is counted, not refused: "a/../../b" first cancels "a", then
  // climbs once, leaving "b" with 1 climb.
  const Case cases[] = {
      {"a/./b//c", "/", "a/b/c", 0},
      {"a/../../b", "/", "b", 1},
      {"../../x", "/", "x", 2},
      {"a\\..\\b", "/\\", "b", 0},
      {"a\\..\\b", "/", "a\\..\\b", 0},  // a name of its own where "\\" does not separate
      {"", "/", "", 0},
      {"./", "/", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const NormalPath normal = normalize_path(c.path, c.separators);
    EXPECT_EQ(normal.path, c.normal);
    EXPECT_EQ(normal.climbs, c.climbs);
  }
}

TEST(SameIgnoringCase, FoldsOnlyTheLettersAToZ) {
  EXPECT_TRUE(same_ignoring_case("Parts/Head.INC", "parts/head.inc"));
  EXPECT_FALSE(same_ignoring_case("\xC3\x84", "\xC3\xA4"));  // other bytes for other letters
  EXPECT_FALSE(same_ignoring_case("a", "ab"));
  EXPECT_EQ(ascii_lower('@'), '@');
  EXPECT_EQ(ascii_lower('['), '[');
}

TEST(JoinedPath, PutsOneSlashBetween) {
  EXPECT_EQ(joined_path("HTML", "a.html"), "HTML/a.html");
  EXPECT_EQ(joined_path("HTML/", "a.html"), "HTML/a.html");
  // An empty base gives the name alone, and a base that already ends in a slash gets no second
  // one.
  EXPECT_EQ(joined_path("", "a.html"), "a.html");
}

}  // namespace
}  // namespace vuq
