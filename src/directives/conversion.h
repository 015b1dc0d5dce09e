#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "io/file_system.h"
#include "io/page_writer.h"
#include "language/directive_line.h"
#include "platform/platform.h"

namespace vuq {

// The console report of a run, with its tallies: every line goes out in one write, and every
// warning and error raises its count by one.
class Report {
 public:
  virtual ~Report() = default;
  // The pieces joined, and a line feed.
  virtual void line(std::initializer_list<std::string_view> pieces) = 0;
  // Text that carries its own line feed, written as it is.
  virtual void message(std::string_view text) = 0;
  virtual void warning_line(std::string_view text) = 0;
  virtual void error_line(std::initializer_list<std::string_view> pieces) = 0;
  virtual void error_message(std::string_view text) = 0;
};

// Files that a conversion must not read: the page it is writing, whose lines would be copied
// back into it for ever, and the console, whose report would end up in the page.
class FilesNotToRead {
 public:
  enum class Kind { none, page, console };

  // Standard output and standard error, whatever kind of file each is.
  void add_console(const FileIdentity& file);
  void set_page(const FileIdentity& file) { page_ = file; }

  Kind kind_of(const FileIdentity& file) const;

 private:
  // Held in place, so that a run short of memory can still start.
  std::array<FileIdentity, 2> consoles_;
  std::size_t console_count_ = 0;
  std::optional<FileIdentity> page_;
};

// What every directive of one source works with.
struct Conversion {
  PageWriter& page;
  Report& report;
  FileSystem& files;
  const FilesNotToRead& not_to_read;
};

using DirectiveHandler = void (*)(const DirectiveLine& line, Conversion& conversion);

struct Directive {
  std::string_view name;  // begins with kDirectivePrefix
  bool argument_checked;  // for "(", ")" and ";", which suggest a malformed directive line
  DirectiveHandler handle;
};

// The message of a file that fails while it is read.
inline constexpr std::string_view kReadFailure = "ERROR: FAILED IN READING ";

}  // namespace vuq
