/*
 * Owns operating-system descriptors and writes standard output: adopt pairs a raw descriptor with
 * its file info, and StandardOutput sends console text or plain bytes.
 */
#include "io/file.h"

#include <utility>

namespace vuq {

std::optional<OpenDescriptor> OpenDescriptor::adopt(platform::Descriptor descriptor) {
  if (descriptor == platform::kNoDescriptor) return std::nullopt;
  std::optional<FileInfo> info = platform::file_info(descriptor);
  if (!info) {
    // No object owns the descriptor yet, so it is closed here when its info cannot be read.
    platform::close_descriptor(descriptor);
    return std::nullopt;
  }
  return OpenDescriptor(descriptor, *info);
}

// The moved-from object is left holding kNoDescriptor, so its destructor closes nothing.
OpenDescriptor::OpenDescriptor(OpenDescriptor&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, platform::kNoDescriptor)), info_(other.info_) {}

OpenDescriptor::~OpenDescriptor() { close(); }

bool OpenDescriptor::close() {
  if (descriptor_ == platform::kNoDescriptor) return true;
  // The descriptor is cleared before closing, so a later close or the destructor returns true
  // without closing twice.
  return platform::close_descriptor(std::exchange(descriptor_, platform::kNoDescriptor));
}

bool StandardOutput::write(std::string_view bytes) {
  if (is_character_console_) return platform::write_console_text(platform::kStandardOutput, bytes);
  return platform::write_all(platform::kStandardOutput, bytes);
}

}  // namespace vuq
