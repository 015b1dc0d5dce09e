/*
 * Tests for parse_site_file, which reads the site file's exclude, publish and publish-to lines
 * into settings lists, or else into the first error with its line number. They also cover
 * source_excludes, which turns the settings into the paths kept out of the sources, and the text
 * of initial_site_file.
 */
#include "site/site_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vuq {
namespace {

using Paths = std::vector<std::string>;

TEST(SiteFile, KeepsEachSettingsPathAsNamedFromTheSiteFolder) {
  struct Case {
    const char* name;
    const char* text;
    Paths excludes;
    Paths publishes;
  };
  // Paths are trimmed of blanks at both ends and normalized, so "a//b/./c/" gives "a/b/c". A '#'
  // starts a comment only as a line's first non-blank character, and '*' is kept as written. Line
  // feeds with a carriage return, a leading byte order mark and a last line with no line feed are
  // all accepted.
  const Case cases[] = {
      {"empty file", "", {}, {}},
      {"comments and blank lines", "# a comment\n\n   \n\t# indented\n", {}, {}},
      {"one of each", "exclude drafts\npublish CNAME\n", {"drafts"}, {"CNAME"}},
      {"blanks around the path go, inside it stay",
       "exclude \t my notes.txt  \n",
       {"my notes.txt"},
       {}},
      {"a folder's slash and ./ go",
       "publish ./.well-known/\nexclude a//b/./c/\n",
       {"a/b/c"},
       {".well-known"}},
      {"Windows line ends", "exclude a.txt\r\npublish b\r\n", {"a.txt"}, {"b"}},
      {"byte order mark",
       "\xEF\xBB\xBF"
       "exclude a.txt\n",
       {"a.txt"},
       {}},
      {"no final line feed", "exclude a.txt", {"a.txt"}, {}},
      {"a '#' inside a path", "exclude #draft.txt\n", {"#draft.txt"}, {}},
      {"patterns as written", "exclude notes-*.txt\n", {"notes-*.txt"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedSiteFile parsed = parse_site_file(c.text);
    EXPECT_FALSE(parsed.error);
    EXPECT_EQ(parsed.settings.excludes, c.excludes);
    EXPECT_EQ(parsed.settings.publishes, c.publishes);
  }
}

TEST(SiteFile, APublishToFolderInsideTheSiteHoldsNoSources) {
  const ParsedSiteFile parsed = parse_site_file(
      "exclude drafts\npublish-to  ./out/www/ \npublish-to /srv/www\npublish-to ../copy\n");
  ASSERT_FALSE(parsed.error);
  // publish-to folders are kept exactly as written, unlike exclude and publish paths.
  EXPECT_EQ(parsed.settings.publish_to, (Paths{"./out/www/", "/srv/www", "../copy"}));
  // Only a publish-to inside the site becomes a source exclude, normalized and placed after the
  // explicit excludes. /srv/www and ../copy lie outside and add nothing.
  EXPECT_EQ(source_excludes(parsed.settings), (Paths{"drafts", "out/www"}));
  EXPECT_EQ(parse_site_file("publish-to\n").error->message, "publish-to needs a folder");
}

TEST(SiteFile, ABadLineIsNamedByItsNumberAndWhy) {
  struct Case {
    const char* name;
    const char* text;
    std::size_t line;
    const char* message;
  };
  const Case cases[] = {
      {"unknown setting", "# settings\nexclude a\nexculde b\n", 3,
       "unknown setting 'exculde' (the settings are exclude, publish and publish-to)"},
      {"keyword in another case", "Exclude a\n", 1,
       "unknown setting 'Exclude' (the settings are exclude, publish and publish-to)"},
      {"no path", "\npublish   \n", 2, "publish needs a path from the site folder"},
      {"climbs out", "exclude a/../../b\n", 1, "exclude 'a/../../b' leads out of the site folder"},
      {"absolute", "publish /etc/passwd\n", 1,
       "publish '/etc/passwd' is not a path from the site folder"},
      {"a drive", "publish C:/x\n", 1, "publish 'C:/x' is not a path from the site folder"},
      {"backslash", "exclude drafts\\old\n", 1,
       "exclude 'drafts\\old' holds a '\\': write '/' between folders"},
      {"the site folder itself", "exclude ./\n", 1, "exclude './' names the site folder itself"},
      {"the first bad line counts", "x\ny\n", 1,
       "unknown setting 'x' (the settings are exclude, publish and publish-to)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedSiteFile parsed = parse_site_file(c.text);
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->line, c.line);
    EXPECT_EQ(parsed.error->message, c.message);
  }
}

TEST(SiteFile, TheInitialFileExcludesRobotsAndPublishesWhatServersAskFor) {
  const ParsedSiteFile parsed = parse_site_file(initial_site_file());
  EXPECT_FALSE(parsed.error);
  // robots.txt is both excluded from the sources and published, so it is copied as it stands
  // rather than read as a page source.
  EXPECT_EQ(parsed.settings.excludes, Paths{"robots.txt"});
  EXPECT_EQ(parsed.settings.publishes, (Paths{"favicon.ico", "robots.txt", "404.html",
                                              ".well-known", "CNAME", "sitemap.xml"}));
}

}  // namespace
}  // namespace vuq
