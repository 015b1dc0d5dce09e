#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_system.h"

namespace vuq {

// The record of the last build, kept beside the pages it wrote.
inline constexpr std::string_view kStateFileName = "HTML/.vuq2html-site.state";

// A file a conversion opened for reading, by the name it asked for; no stamp where it was missing.
struct ReadRecord {
  std::string name;
  std::optional<FileStamp> stamp;
};

// A page this program wrote, as it left it, and what its conversion read.
struct PageRecord {
  std::string source;
  std::string page;
  FileStamp page_stamp;
  std::uint64_t page_digest = 0;
  std::vector<ReadRecord> reads;
};

struct BuildState {
  std::string program;  // the identity of the program that wrote the pages
  std::vector<PageRecord> pages;
};

// The state as its file holds it: a first line that names the format and its version, then one
// line a page and one a file it read; names escaped so that a line holds one field each.
std::string state_text(const BuildState& state);
// None where the text is not a whole state of this version: a foreign, truncated or corrupt file.
std::optional<BuildState> parse_state(std::string_view text);

// A digest of a page's bytes (64-bit FNV-1a): enough to tell a page edited by hand from the one
// written, where its time stamp cannot.
std::uint64_t content_digest(std::string_view bytes);
// The digest of a file's content; none where it cannot be read to its end.
std::optional<std::uint64_t> file_digest(FileSystem& files, const std::string& name);

// The state file as the last build left it.
struct LoadedState {
  std::optional<BuildState> state;  // none where there was none, or it did not parse
  std::string text;                 // as read, to tell whether a new state says anything new
  // The state file's time: a file whose time is not before it may have changed in the same tick
  // of a coarse clock after it was stamped, so its stamp proves nothing. The earliest time where
  // the file's own time is unknown.
  std::int64_t written = INT64_MIN;
};
LoadedState load_state(FileSystem& files);

// Writes the state under a temporary name and renames it over the old one; false when it did
// not reach its place whole.
bool save_state(FileSystem& files, const std::string& text);

}  // namespace vuq
