/*
 * Decides which files a conversion must refuse to read: consoles are matched by identity against a
 * fixed array of two, and any terminal also counts unless it is the noted standard input.
 */
#include "directives/files_not_to_read.h"

#include <algorithm>

namespace vuq {

void FilesNotToRead::add_console(const FileIdentity& file) {
  if (console_count_ < consoles_.size()) consoles_[console_count_++] = file;
}

bool FilesNotToRead::is_console(const FileIdentity& file) const {
  const auto consoles_end = consoles_.begin() + static_cast<std::ptrdiff_t>(console_count_);
  return std::find(consoles_.begin(), consoles_end, file) != consoles_end;
}

bool FilesNotToRead::counts_as_console(const FileInfo& file) const {
  // With no standard input noted, the empty optional compares unequal to every identity, so every
  // terminal counts as the console.
  return is_console(file.identity) || (file.is_terminal && standard_input_ != file.identity);
}

FilesNotToRead::Kind FilesNotToRead::kind_of(const FileInfo& file,
                                             const std::optional<FileIdentity>& page) const {
  if (counts_as_console(file)) return Kind::console;
  if (page == file.identity) return Kind::page;
  return Kind::none;
}

}  // namespace vuq
