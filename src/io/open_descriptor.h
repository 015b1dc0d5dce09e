#pragma once

#include <optional>

#include "io/file_info.h"
#include "platform/platform.h"

namespace vuq {

// What the system says about a descriptor, which stays open; none when it cannot say.
std::optional<FileInfo> info_of(platform::Descriptor descriptor);

// An open descriptor of the operating system and what the system said about it when it was
// opened. It is closed when the object goes, if not before.
class OpenDescriptor {
 public:
  // Takes over a descriptor that the system has just given; none when there is none, or when
  // the system cannot say what it is (it is closed then).
  static std::optional<OpenDescriptor> adopt(platform::Descriptor descriptor);

  OpenDescriptor(OpenDescriptor&& other) noexcept;
  // Never assigned: a descriptor is adopted once and closed when its owner goes.
  OpenDescriptor& operator=(OpenDescriptor&& other) = delete;
  OpenDescriptor(const OpenDescriptor&) = delete;
  OpenDescriptor& operator=(const OpenDescriptor&) = delete;
  ~OpenDescriptor();

  platform::Descriptor get() const { return descriptor_; }
  const FileInfo& info() const { return info_; }
  // False when the bytes written may not have reached the file.
  bool close();

 private:
  OpenDescriptor(platform::Descriptor descriptor, const FileInfo& info)
      : descriptor_(descriptor), info_(info) {}

  platform::Descriptor descriptor_;
  FileInfo info_;
};

}  // namespace vuq
