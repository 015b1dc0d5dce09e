#include "directives/conversion.h"

#include <algorithm>

namespace vuq {

FilesNotToRead::Kind FilesNotToRead::kind_of(const FileIdentity& file) const {
  if (page_ == file) return Kind::page;
  if (std::find(consoles_.begin(), consoles_.end(), file) != consoles_.end()) return Kind::console;
  return Kind::none;
}

}  // namespace vuq
