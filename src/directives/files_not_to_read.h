#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "io/file_info.h"

namespace vuq {

// Files that a conversion must not read: the console, whose report would end up in the page,
// and the page it is writing, whose lines would be copied back into it for ever. The consoles
// are noted once for the run; the page is the conversion's own.
class FilesNotToRead {
 public:
  enum class Kind { none, page, console };

  // Standard output and standard error, whatever kind of file each is.
  void add_console(const FileIdentity& file);
  // Standard input, the one terminal that may be read: it is where the user chose to type.
  void set_standard_input(const FileIdentity& file) { standard_input_ = file; }

  bool is_console(const FileIdentity& file) const;
  // The console, or a terminal other than standard input, which counts as the console: it
  // would wait for the keyboard for ever and put what is typed into the page.
  bool counts_as_console(const FileInfo& file) const;
  // The console first, whatever else the file is: a page that is also the console is read as
  // the console.
  Kind kind_of(const FileInfo& file, const std::optional<FileIdentity>& page) const;

 private:
  // Held in place, so that a run short of memory can still start.
  std::array<FileIdentity, 2> consoles_;
  std::size_t console_count_ = 0;
  std::optional<FileIdentity> standard_input_;
};

}  // namespace vuq
