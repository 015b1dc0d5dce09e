/*
 * Turns the text of the site file into settings, and brings the paths it names into one form.
 * parse_site_file splits the text into lines and gives each line that is neither blank nor a
 * comment to take_setting. take_setting picks the list by the keyword and, for exclude and
 * publish, passes the path through site_path. Parsing stops at the first bad line. source_excludes
 * then adds to the excludes the publish-to folders that lie inside the site.
 */
#include "site/site_file.h"

#include <algorithm>
#include <utility>

namespace vuq {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// An empty text, or one of blanks only, gives an empty view; otherwise spaces and tabs go from
// both ends.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The path as the settings keep it; none, with `why` said, when it does not name something below
// the site folder.
std::optional<std::string> site_path(std::string_view written, std::string& why) {
  if (written.empty()) {
    why = "needs a path from the site folder";
    return std::nullopt;
  }
  // Any ':' refuses the path, wherever it stands, so both 'C:x' and 'a/b:c' fail.
  if (written.front() == '/' || written.find(':') != std::string_view::npos) {
    why = "'" + std::string(written) + "' is not a path from the site folder";
    return std::nullopt;
  }
  if (written.find('\\') != std::string_view::npos) {
    why = "'" + std::string(written) + "' holds a '\\': write '/' between folders";
    return std::nullopt;
  }
  std::string path;
  // The '<=' lets an empty part after a trailing '/' be read and skipped. Empty and '.' parts
  // vanish, so 'a//./b/' gives 'a/b', while any '..' refuses the whole path, even 'a/../b'.
  for (std::size_t start = 0; start <= written.size();) {
    std::size_t end = written.find('/', start);
    if (end == std::string_view::npos) end = written.size();
    const std::string_view part = written.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      why = "'" + std::string(written) + "' leads out of the site folder";
      return std::nullopt;
    }
    if (!path.empty()) path += '/';
    path += part;
  }
  // Paths such as '.' or './/' lose every part and would name the site folder.
  if (path.empty()) {
    why = "'" + std::string(written) + "' names the site folder itself";
    return std::nullopt;
  }
  return path;
}

// Adds the setting of one line to `settings`; false, with `why` said, when the line is none.
bool take_setting(std::string_view line, SiteSettings& settings, std::string& why) {
  // The line comes trimmed, so where it holds no blank, npos is cut down to its size and the whole
  // line is the keyword.
  const std::size_t keyword_end = std::min(line.find_first_of(kBlanks), line.size());
  const std::string_view keyword = line.substr(0, keyword_end);
  if (keyword == "publish-to") {
    const std::string_view folder = trimmed(line.substr(keyword_end));
    if (folder.empty()) {
      why = "publish-to needs a folder";
      return false;
    }
    // publish-to keeps the folder as written, blanks inside included, so it may be absolute or
    // lead out of the site.
    settings.publish_to.emplace_back(folder);
    return true;
  }
  std::vector<std::string>* paths = nullptr;
  if (keyword == "exclude") paths = &settings.excludes;
  if (keyword == "publish") paths = &settings.publishes;
  if (paths == nullptr) {
    why = "unknown setting '" + std::string(keyword) +
          "' (the settings are exclude, publish and publish-to)";
    return false;
  }
  // `why` comes back without the keyword, so the prefix below says which setting failed, as in
  // "exclude '../x' leads out of the site folder".
  std::optional<std::string> path = site_path(trimmed(line.substr(keyword_end)), why);
  if (!path) {
    why = std::string(keyword) + " " + why;
    return false;
  }
  paths->push_back(std::move(*path));
  return true;
}

}  // namespace

std::optional<std::string> path_in_site(std::string_view written) {
  std::string why;
  return site_path(written, why);
}

std::vector<std::string> source_excludes(const SiteSettings& settings) {
  std::vector<std::string> excludes = settings.excludes;
  for (const std::string& folder : settings.publish_to) {
    // Folders that site_path refuses, absolute ones or those outside the site, are passed over
    // here without any message.
    if (std::optional<std::string> path = path_in_site(folder)) excludes.push_back(*path);
  }
  return excludes;
}

ParsedSiteFile parse_site_file(std::string_view text) {
  // Only one mark, at the very start, is removed.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  ParsedSiteFile parsed;
  std::size_t number = 0;
  // A final line feed ends the last line without starting another. `number` counts every line,
  // comments and blanks too, so an error names the line an editor shows.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    // A CR before the LF is dropped, so files with CRLF ends read the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = trimmed(line);
    if (line.empty() || line.front() == '#') continue;
    std::string why;
    // The settings of the lines before the bad one stay in `parsed`, and no later line is read.
    if (!take_setting(line, parsed.settings, why)) {
      parsed.error = SiteFileError{number, std::move(why)};
      break;
    }
  }
  return parsed;
}

// The text parses with parse_site_file like any other site file: comments first, then exclude and
// publish lines.
std::string_view initial_site_file() {
  return "# The settings of the site in this folder, for vuq2html-site: one setting a line.\n"
         "# A line that begins with # is a comment.\n"
         "#\n"
         "# Every file whose name ends in .txt below this folder is the source of a page, except\n"
         "# those in HTML/ (where the pages go), those in a folder whose name begins with a dot,\n"
         "# and those that an exclude line names.\n"
         "#\n"
         "# exclude PATH   PATH is no source, or, for a folder, nothing in it is. PATH is named\n"
         "#                from this folder, with / between folders; * stands for any part of\n"
         "#                one name: exclude drafts/   exclude notes-*.txt\n"
         "# publish PATH   a file or folder that the web server needs though no page links to\n"
         "#                it; the published copy of the site takes it along.\n"
         "# publish-to DIR a folder that 'vuq2html-site publish DIR' wrote the site into; its\n"
         "#                files are no sources. publish adds the line itself.\n"
         "\n"
         "# robots.txt is for the web server, not a page source.\n"
         "exclude robots.txt\n"
         "\n"
         "publish favicon.ico\n"
         "publish robots.txt\n"
         "publish 404.html\n"
         "publish .well-known/\n"
         "publish CNAME\n"
         "publish sitemap.xml\n";
}

}  // namespace vuq
