/*
 * Wraps a system descriptor together with the facts read about it once, at adoption. info_of
 * converts platform::FileFacts into a FileInfo field by field. adopt closes any descriptor whose
 * facts cannot be read, since no owner would be left to close it. The destructor and close() share
 * one path that marks the descriptor gone before closing it.
 */
#include "io/open_descriptor.h"

#include <utility>

namespace vuq {

std::optional<FileInfo> info_of(platform::Descriptor descriptor) {
  const std::optional<platform::FileFacts> facts = platform::file_facts(descriptor);
  if (!facts) return std::nullopt;
  FileInfo info;
  info.identity = FileIdentity{facts->volume, facts->index, facts->volume_known};
  info.identity_known = facts->identity_known;
  info.is_directory = facts->is_directory;
  info.is_regular = facts->is_regular;
  info.is_terminal = facts->is_terminal;
  info.reading_has_effects = facts->reading_has_effects;
  info.size = facts->size;
  return info;
}

std::optional<OpenDescriptor> OpenDescriptor::adopt(platform::Descriptor descriptor) {
  // The sentinel is turned away before the system is asked anything about it.
  if (descriptor == platform::kNoDescriptor) return std::nullopt;
  std::optional<FileInfo> info = info_of(descriptor);
  if (!info) {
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
  // Swapping in kNoDescriptor first means the descriptor is handed to the system to close at most
  // once, even when close() is followed by the destructor.
  return platform::close_descriptor(std::exchange(descriptor_, platform::kNoDescriptor));
}

}  // namespace vuq
