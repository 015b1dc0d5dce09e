#include "checker/page_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vuq {
namespace {

TEST(PageOf, NamesThePageFromTheSiteFolderWithTheSystemsSeparators) {
  struct Case {
    const char* source;
    const char* separators;
    std::optional<std::string> page;
  };
  const Case cases[] = {
      {"a.txt", "/", "HTML/a.html"},
      {"./trips/alps.txt", "/", "HTML/trips/alps.html"},
      {"trips/../a.txt", "/", "HTML/a.html"},
      {"b\\x.txt", "/", "HTML/b\\x.html"},  // a backslash is part of a name on Linux
      {"b\\x.txt", "/\\", "HTML/b/x.html"},
      {"../a.txt", "/", std::nullopt},
      {"/home/me/a.txt", "/", "HTML/home/me/a.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " with " + c.separators);
    EXPECT_EQ(page_of(c.source, c.separators), c.page);
  }
}

TEST(IsAbsolute, ADriveLetterOnlyWhereNamesHoldNoColon) {
  const PathRules linux{"/", false};
  const PathRules windows{"/\\", true};
  EXPECT_TRUE(is_absolute("/a.txt", linux));
  EXPECT_TRUE(is_absolute("\\a.txt", windows));
  EXPECT_FALSE(is_absolute("C:a.txt", linux));
  EXPECT_TRUE(is_absolute("C:\\site\\a.txt", windows));
  EXPECT_FALSE(is_absolute("trips/a.txt", windows));
}

}  // namespace
}  // namespace vuq
