// The least a converter can do for a whole site under the flush-per-line contract. Per page:
// open the source; open the output with O_TRUNC (when that fails, make the output directory
// and try once more); read the source to its end in large blocks; open, read to its end and
// close every imported file; one write(2) per output line and per console line; close the
// output, then the source. Its pages and console are byte for byte the converter's for the
// directives a site uses (VUQ_Foto_Link is left out: it stops the run). POSIX only; a
// yardstick, not the program.
//   reference_site SOURCE...
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kRule = "-------------------------------------";
constexpr std::string_view kNames[] = {"VUQ_Exclude", "VUQ_Import", "VUQ_Link_Foto_Tab",
                                       "VUQ_Foto_Link"};
constexpr int kConsole = 1;

std::int32_t warning_count = 0;
std::int32_t error_count = 0;
std::string composed;  // a line made of pieces, handed to write(2) whole

void put(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) std::exit(1);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// `width` blanks, the pieces and a line feed, in one write.
template <typename... Pieces>
void indented_line(int descriptor, int width, const Pieces&... pieces) {
  composed.assign(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
  (composed.append(pieces), ...);
  composed.push_back('\n');
  put(descriptor, composed);
}

template <typename... Pieces>
void line(int descriptor, const Pieces&... pieces) {
  indented_line(descriptor, 0, pieces...);
}

// Reads `descriptor` to its end in blocks of at least 128 KiB and calls
// `each(line, feed_follows)` for every line; the bytes after the last line feed make one more
// line, an empty one when the text ends in a line feed. When `feed_follows`, the line feed is
// in memory right after the line.
template <typename Each>
void each_line(int descriptor, std::vector<char>& buffer, Each each) {
  if (buffer.empty()) buffer.resize(std::size_t{128} * 1024);
  std::size_t kept = 0;
  for (;;) {
    if (kept == buffer.size()) buffer.resize(buffer.size() * 2);
    const ssize_t count = ::read(descriptor, buffer.data() + kept, buffer.size() - kept);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) std::exit(1);
    if (count == 0) break;
    const char* start = buffer.data();
    const char* const end = buffer.data() + kept + static_cast<std::size_t>(count);
    while (const auto* feed = static_cast<const char*>(
               std::memchr(start, '\n', static_cast<std::size_t>(end - start)))) {
      each(std::string_view(start, static_cast<std::size_t>(feed - start)), true);
      start = feed + 1;
    }
    kept = static_cast<std::size_t>(end - start);
    std::memmove(buffer.data(), start, kept);
  }
  each(std::string_view(buffer.data(), kept), false);
}

void copy_line(int output, std::string_view text, bool feed_follows) {
  if (feed_follows) {
    put(output, std::string_view(text.data(), text.size() + 1));
  } else {
    line(output, text);
  }
}

int find_directive(std::string_view text) {
  if (text.find("VUQ_") == std::string_view::npos) return -1;
  for (int index = 0; index < 4; ++index) {
    if (text.find(kNames[index]) != std::string_view::npos) return index;
  }
  return -1;
}

std::string_view argument_of(std::string_view text) {
  const std::size_t open = text.find('(');
  const std::size_t start = open == std::string_view::npos ? 0 : open + 1;
  const std::size_t close = text.rfind(')');
  const std::size_t end = close != std::string_view::npos && close >= start ? close : text.size();
  return text.substr(start, end - start);
}

void expand_exclude(std::string_view argument, int output) {
  if (argument.empty()) {
    put(kConsole, "VUQ_Exclude is empty\n");
    return;
  }
  line(output, argument);
  line(kConsole, "VUQ_Exclude: ", argument);
}

std::vector<char> import_buffer;

void expand_import(std::string_view argument, int output) {
  if (argument.empty()) {
    put(kConsole, "ERROR: Filename parameter required in VUQ_Import\n");
    ++error_count;
    return;
  }
  const std::string name(argument);
  const int imported = name.find('\0') == std::string::npos ? ::open(name.c_str(), O_RDONLY) : -1;
  if (imported < 0) {
    line(kConsole, "ERROR: File ", argument, " not found");
    ++error_count;
    return;
  }
  each_line(imported, import_buffer, [output](std::string_view text, bool feed_follows) {
    copy_line(output, text, feed_follows);
  });
  line(kConsole, "VUQ_Import: ", argument, " Imported ");
  ::close(imported);
}

int indent_width(std::string_view text) {
  int width = 0;
  for (const char byte : text) {
    const auto value = static_cast<unsigned char>(byte);
    if (value > 0x20) break;
    width += value == 0x20 ? 1 : 8;
  }
  return width;
}

// The photo fields: the line without its blanks, cut at commas; fields past the last comma
// repeat the text after it.
std::vector<std::string_view> photo_fields(std::string_view text, std::string& stripped,
                                           int count) {
  stripped.clear();
  for (const char byte : text) {
    if (byte != ' ') stripped.push_back(byte);
  }
  const std::string_view whole(stripped);
  std::vector<std::string_view> fields;
  const std::size_t open = whole.find('(');
  const std::size_t start = open == std::string_view::npos ? 0 : open + 1;
  const std::size_t comma = whole.find(',');
  const std::size_t end = comma != std::string_view::npos && comma >= start ? comma : whole.size();
  fields.push_back(whole.substr(start, end - start));
  std::string_view rest = comma == std::string_view::npos ? whole : whole.substr(comma + 1);
  while (static_cast<int>(fields.size()) < count) {
    const std::size_t next = rest.find(',');
    fields.push_back(rest.substr(0, next));
    if (next != std::string_view::npos) rest.remove_prefix(next + 1);
  }
  return fields;
}

std::int32_t number_of(std::string_view field) {
  return static_cast<std::int32_t>(std::atoi(std::string(field).c_str()));
}

std::string with_number(std::string_view templ, std::int32_t number) {
  std::string result(templ);
  const std::size_t dollar = result.find('$');
  if (dollar != std::string::npos) result.replace(dollar, 1, std::to_string(number));
  return result;
}

std::int32_t row_count(std::int32_t total, std::int32_t per_row) {
  if (per_row == 0 || (total == INT32_MIN && per_row == -1)) return 0;
  return total / per_row + (total % per_row > 0 ? 1 : 0);
}

std::string stripped_line;

void expand_photo_table(std::string_view argument, std::string_view text, int output) {
  if (argument.empty()) {
    put(kConsole, "ERROR: Parameters required in VUQ_Link_Foto_Tab\n");
    ++error_count;
    return;
  }
  const int indent = indent_width(text);
  const auto fields = photo_fields(text, stripped_line, 6);
  const std::int32_t per_row = number_of(fields[4]);
  const std::int32_t total = number_of(fields[5]);
  const std::int32_t rows = row_count(total, per_row);
  indented_line(output, indent, "<table class=\"", fields[2], "\">");
  if (rows > 0 && total > 0) {
    std::int32_t number = 0;
    std::int32_t row = 0;
    do {
      indented_line(output, indent + 8, "<tr>");
      for (std::int32_t cell = 0; cell < per_row && number < total; ++cell) {
        ++number;
        indented_line(output, indent + 16, "<td>");
        indented_line(output, indent + 24, "<a href=\"", with_number(fields[0], number), "\">");
        indented_line(output, indent + 32, "<img class=\"", fields[3], "\" src=\"",
                      with_number(fields[1], number), "\"></a>");
        indented_line(output, indent + 16, "</td>");
      }
      indented_line(output, indent + 8, "</tr>");
      ++row;
    } while (row < rows && number < total);
  }
  indented_line(output, indent, "</table>");
}

void convert_line(std::string_view text, bool feed_follows, int output) {
  const int index = find_directive(text);
  if (index < 0) {
    copy_line(output, text, feed_follows);
    return;
  }
  line(kConsole, "Found Command: ", kNames[index]);
  const std::string_view argument = argument_of(text);
  if (index != 0 && argument.find_first_of("();") != std::string_view::npos) {
    line(kConsole, "WARNING: Check code");
    ++warning_count;
  }
  switch (index) {
    case 0:
      expand_exclude(argument, output);
      break;
    case 1:
      expand_import(argument, output);
      break;
    case 2:
      expand_photo_table(argument, text, output);
      break;
    default:
      std::fputs("reference_site: VUQ_Foto_Link is not part of the site workload\n", stderr);
      std::exit(2);
  }
}

std::vector<char> source_buffer;

void convert(const char* path) {
  const std::string_view source_path(path);
  line(kConsole, "Converting File ", source_path);
  const int source = ::open(path, O_RDONLY);
  if (source < 0) {
    composed.assign("ERROR: ").append(source_path).append(" NOT FOUND\n");
    put(kConsole, composed);
    ++error_count;
    return;
  }
  const std::string output_path =
      "HTML//" + std::string(source_path.substr(0, source_path.rfind('.'))) + ".html";
  constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC;
  int output = ::open(output_path.c_str(), kFlags, 0666);
  if (output < 0) {
    ::mkdir("HTML", 0777);
    line(kConsole, "Creating OUT directory ...");
    output = ::open(output_path.c_str(), kFlags, 0666);
  }
  if (output < 0) {
    line(kConsole, "ERROR: OUT DIRECTORY NOT FOUND. FAILED IN WRITING ", output_path);
    ++error_count;
    ::close(source);
    return;
  }
  each_line(source, source_buffer, [output](std::string_view text, bool feed_follows) {
    convert_line(text, feed_follows, output);
  });
  line(kConsole, kRule);
  ::close(output);
  ::close(source);
}

}  // namespace

int main(int argc, char** argv) {
  line(kConsole, "");
  line(kConsole, "VUQ TO HTML CONVERTER STARTED");
  line(kConsole, kRule);
  for (int index = 1; index < argc; ++index) convert(argv[index]);
  line(kConsole, "WARNINGS : ", std::to_string(warning_count),
       "   ERRORS: ", std::to_string(error_count));
  line(kConsole, "");
  return 0;
}
