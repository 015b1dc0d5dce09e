#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vuq {

// The file that marks a folder as a site, and holds its settings.
inline constexpr std::string_view kSiteFileName = "vuq2html.site";

// What the site file says. Every path is named from the site folder, with "/" between folders,
// no empty or "." component, and no "/" at either end.
struct SiteSettings {
  // Files and folders that are no sources, though they end in ".txt"; "*" stands for any part of
  // one name.
  std::vector<std::string> excludes;
  // Files and folders that a web server needs though no page links to them.
  std::vector<std::string> publishes;
  // The folders that publish wrote copies of the site into, as they were given (from the site
  // folder, or absolute); one inside the site folder holds no sources.
  std::vector<std::string> publish_to;
};

// The excludes, and the publish-to folders inside the site folder, as excludes.
std::vector<std::string> source_excludes(const SiteSettings& settings);

// A folder named from the site folder as the settings keep their paths; none where it leads out
// of it, is absolute, or is the site folder itself.
std::optional<std::string> path_in_site(std::string_view written);

// A line of the site file that is not a setting; `line` counts from 1.
struct SiteFileError {
  std::size_t line = 0;
  std::string message;
};

struct ParsedSiteFile {
  SiteSettings settings;
  std::optional<SiteFileError> error;  // the first bad line; the settings are then incomplete
};

// One setting a line: a keyword, blanks, and a path that runs to the end of the line (blanks
// inside it are kept, those around it are not). Blank lines and lines that begin with "#" say
// nothing. A UTF-8 byte order mark at the start is passed over, as Notepad writes one.
ParsedSiteFile parse_site_file(std::string_view text);

// The site file that `init` writes: every setting explained in comments, and those that most
// sites need.
std::string_view initial_site_file();

}  // namespace vuq
