/*
 * Fills and searches the fixed store of console identities: add_console appends until the array is
 * full, and kind_of names a file the page when it matches page_, else a console when it matches a
 * stored identity.
 */
#include "directives/conversion.h"

#include <algorithm>

namespace vuq {

void FilesNotToRead::add_console(const FileIdentity& file) {
  if (console_count_ < consoles_.size()) consoles_[console_count_++] = file;
}

FilesNotToRead::Kind FilesNotToRead::kind_of(const FileIdentity& file) const {
  if (page_ == file) return Kind::page;
  const auto consoles_end = consoles_.begin() + static_cast<std::ptrdiff_t>(console_count_);
  if (std::find(consoles_.begin(), consoles_end, file) != consoles_end) return Kind::console;
  return Kind::none;
}

}  // namespace vuq
