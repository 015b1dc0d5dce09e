/*
 * Turns the record of a build into the text of its state file and back, and reads, digests and
 * writes that file through a FileSystem. state_text writes a format line, a program line, then a
 * page line for each page followed by a read or missing line for each file its conversion read,
 * and the end line. parse_state accepts only text of that shape and returns none on anything else.
 * load_state keeps the raw text and the file's time beside the parsed state, and save_state writes
 * through a temporary name so that the old state stands until the new one replaces it whole.
 */
#include "site/build_state.h"

#include <charconv>
#include <cstddef>
#include <memory>
#include <utility>

#include "site/page_replacement.h"

namespace vuq {
namespace {

// The format line and the end line frame a state: a file cut short lacks the end line, and
// parse_state rejects it.
constexpr std::string_view kFirstLine = "vuq2html-site state 1";
constexpr std::string_view kLastLine = "end";

// Names may hold any byte but NUL: a tab, a line feed and the backslash are escaped.
std::string escaped(std::string_view name) {
  std::string text;
  for (char c : name) {
    if (c == '\\') {
      text += "\\\\";
    } else if (c == '\t') {
      text += "\\t";
    } else if (c == '\n') {
      text += "\\n";
    } else {
      text += c;
    }
  }
  return text;
}

// Undoes escaped. A backslash at the very end, or one before anything other than a backslash, t or
// n, makes the field bad, so a corrupt line is refused rather than misread.
std::optional<std::string> unescaped(std::string_view text) {
  std::string name;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\\') {
      name += text[at];
      continue;
    }
    if (++at == text.size()) return std::nullopt;
    if (text[at] == '\\') {
      name += '\\';
    } else if (text[at] == 't') {
      name += '\t';
    } else if (text[at] == 'n') {
      name += '\n';
    } else {
      return std::nullopt;
    }
  }
  return name;
}

// Splits on every tab and keeps empty fields: "a\t\tb" gives three fields, and a line with no tab
// gives one, so fields[0] always exists.
std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

// True only where the whole text is one number of the type: an empty field, trailing bytes, an
// overflow, or a minus sign where Number is unsigned all fail.
template <typename Number>
bool parse_number(std::string_view text, Number& number) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, number);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// The four stamp fields, in the order parse_stamp reads them back.
std::string stamp_fields(const FileStamp& stamp) {
  return std::to_string(stamp.size) + '\t' + std::to_string(stamp.modified) + '\t' +
         std::to_string(stamp.identity.volume) + '\t' + std::to_string(stamp.identity.index);
}

// Reads the four fields from `first` on; the callers have already checked the field count, so
// first + 3 is in range.
bool parse_stamp(const std::vector<std::string_view>& fields, std::size_t first, FileStamp& stamp) {
  return parse_number(fields[first], stamp.size) &&
         parse_number(fields[first + 1], stamp.modified) &&
         parse_number(fields[first + 2], stamp.identity.volume) &&
         parse_number(fields[first + 3], stamp.identity.index);
}

// A page line has eight fields: the tag, the source, the page, four stamp fields and the digest.
bool parse_page(const std::vector<std::string_view>& fields, PageRecord& page) {
  if (fields.size() != 8) return false;
  std::optional<std::string> source = unescaped(fields[1]);
  std::optional<std::string> name = unescaped(fields[2]);
  if (!source || !name || !parse_stamp(fields, 3, page.page_stamp) ||
      !parse_number(fields[7], page.page_digest)) {
    return false;
  }
  page.source = std::move(*source);
  page.page = std::move(*name);
  return true;
}

bool parse_read(const std::vector<std::string_view>& fields, ReadRecord& read) {
  // A missing line is the tag and the name alone; a read line adds the four stamp fields, so it
  // has six.
  std::optional<std::string> name = fields.size() >= 2 ? unescaped(fields[1]) : std::nullopt;
  if (!name) return false;
  read.name = std::move(*name);
  if (fields[0] == "missing") return fields.size() == 2;
  FileStamp stamp;
  if (fields.size() != 6 || !parse_stamp(fields, 2, stamp)) return false;
  read.stamp = stamp;
  return true;
}

}  // namespace

std::string state_text(const BuildState& state) {
  std::string text(kFirstLine);
  text += "\nprogram\t" + escaped(state.program) + '\n';
  for (const PageRecord& page : state.pages) {
    text += "page\t" + escaped(page.source) + '\t' + escaped(page.page) + '\t' +
            stamp_fields(page.page_stamp) + '\t' + std::to_string(page.page_digest) + '\n';
    for (const ReadRecord& read : page.reads) {
      if (read.stamp) {
        text += "read\t" + escaped(read.name) + '\t' + stamp_fields(*read.stamp) + '\n';
      } else {
        text += "missing\t" + escaped(read.name) + '\n';
      }
    }
  }
  text += kLastLine;
  text += '\n';
  return text;
}

// Splits the text into lines first; text that does not end in a line feed is taken as truncated.
// The lines between the program line and the end line are pages, each followed by its reads. A
// read line before any page line, an unknown tag or any bad field rejects the whole state rather
// than keeping a part of it.
std::optional<BuildState> parse_state(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // a state ends with a line feed
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  if (lines.size() < 3 || lines.front() != kFirstLine || lines.back() != kLastLine) {
    return std::nullopt;
  }
  BuildState state;
  const std::vector<std::string_view> program = fields_of(lines[1]);
  std::optional<std::string> identity =
      program.size() == 2 && program[0] == "program" ? unescaped(program[1]) : std::nullopt;
  if (!identity) return std::nullopt;
  state.program = std::move(*identity);
  // The bound at + 1 < size leaves out the last line, which is the end line.
  for (std::size_t at = 2; at + 1 < lines.size(); ++at) {
    const std::vector<std::string_view> fields = fields_of(lines[at]);
    if (fields[0] == "page") {
      PageRecord page;
      if (!parse_page(fields, page)) return std::nullopt;
      state.pages.push_back(std::move(page));
    } else if ((fields[0] == "read" || fields[0] == "missing") && !state.pages.empty()) {
      ReadRecord read;
      if (!parse_read(fields, read)) return std::nullopt;
      state.pages.back().reads.push_back(std::move(read));
    } else {
      return std::nullopt;
    }
  }
  return state;
}

std::uint64_t content_digest(std::string_view bytes) {
  // The 64-bit FNV-1a offset basis and prime. Each byte is xored in before the multiply, which
  // wraps modulo 2^64. Empty bytes give the offset basis itself.
  std::uint64_t digest = 14695981039346656037u;
  for (char c : bytes) {
    digest ^= static_cast<unsigned char>(c);
    digest *= 1099511628211u;
  }
  return digest;
}

namespace {

// Reads block by block until read gives 0. A negative count is a read error and drops what was
// read, so no digest rests on part of a file.
std::optional<std::string> whole_file(FileSystem& files, const std::string& name) {
  std::unique_ptr<ReadableFile> file = files.open_for_reading(name);
  if (!file) return std::nullopt;
  std::string text;
  char block[16384];
  for (;;) {
    const std::ptrdiff_t count = file->read(block, sizeof block);
    if (count < 0) return std::nullopt;
    if (count == 0) return text;
    text.append(block, static_cast<std::size_t>(count));
  }
}

}  // namespace

std::optional<std::uint64_t> file_digest(FileSystem& files, const std::string& name) {
  std::optional<std::string> text = whole_file(files, name);
  if (!text) return std::nullopt;
  return content_digest(*text);
}

// Nothing is read where the file has no stamp. Where the text does not parse, state stays none but
// text and written are kept, so the next save sees a difference and rewrites the file.
LoadedState load_state(FileSystem& files) {
  LoadedState loaded;
  const std::string name(kStateFileName);
  const std::optional<FileStamp> stamp = files.stamp_of(name);
  if (!stamp) return loaded;
  std::optional<std::string> text = whole_file(files, name);
  if (!text) return loaded;
  loaded.state = parse_state(*text);
  loaded.text = std::move(*text);
  loaded.written = stamp->modified;
  return loaded;
}

bool save_state(FileSystem& files, const std::string& text) {
  const std::string name(kStateFileName);
  const std::string temporary =
      PageReplacingFileSystem::temporary_name(name, files.path_rules().separators);
  // The temporary file is truncated first, so that nothing left under its name trails the new
  // text.
  WritableOpening opening = files.open_for_writing(temporary);
  if (!opening.file) return false;
  const bool written = opening.file->truncate() && opening.file->write(text);
  // Closed even when the write failed, and the handle dropped before the rename; a failed close
  // fails the save too.
  const bool closed = opening.file->close();
  opening.file.reset();
  if (written && closed && files.replace_file(temporary, name)) return true;
  // On any failure the old state stays in place, and the temporary file is removed with its result
  // ignored.
  static_cast<void>(files.remove_file(temporary));
  return false;
}

}  // namespace vuq
