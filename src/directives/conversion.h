#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "directives/report.h"
#include "io/file_info.h"
#include "io/file_system.h"
#include "io/page_writer.h"
#include "language/directive_line.h"

namespace vuq {

// Files that a conversion must not read: the page it is writing, whose lines would be copied
// back into it for ever, and the console, whose report would end up in the page.
class FilesNotToRead {
 public:
  enum class Kind { none, page, console };

  // Standard output and standard error, whatever kind of file each is.
  void add_console(const FileIdentity& file);
  // Standard input, the one terminal that may be read: it is where the user chose to type.
  void set_standard_input(const FileIdentity& file) { standard_input_ = file; }
  // The page of the source being converted, until its source ends.
  void set_page(const FileIdentity& file) { page_ = file; }
  void forget_page() { page_.reset(); }

  bool is_console(const FileIdentity& file) const;
  // The console first, whatever else the file is: a page that is also the console is read as
  // the console. A terminal other than standard input counts as the console too, since it
  // would wait for the keyboard for ever and put what is typed into the page.
  Kind kind_of(const FileInfo& file) const;

 private:
  // Held in place, so that a run short of memory can still start.
  std::array<FileIdentity, 2> consoles_;
  std::size_t console_count_ = 0;
  std::optional<FileIdentity> standard_input_;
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
