#pragma once

#include <cstdint>

namespace vuq {

// What tells two open files apart: the same identity means the same file, however it was named.
// A volume that the system cannot name for an open file (Windows does not always know it for a
// handle that a process inherited) matches any volume, so such a file is told apart by its index
// alone.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool volume_known = true;
  friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.index == b.index && (a.volume == b.volume || !a.volume_known || !b.volume_known);
  }
  friend bool operator!=(const FileIdentity& a, const FileIdentity& b) { return !(a == b); }
};

// What the system says about an open file.
struct FileInfo {
  FileIdentity identity;
  bool is_directory = false;
  bool is_regular = false;     // an ordinary file on a disk: not a device, pipe or directory
  bool is_terminal = false;    // a terminal or console, which waits for the keyboard when read
  bool identity_known = true;  // false where the system cannot tell this file from others
  std::uint64_t size = 0;      // bytes, for an ordinary file, when it was opened
  // A character device, or a file that a kernel file system makes as it is read (/proc, /sys):
  // reading it may take what it holds from others, and what it gives may differ each time.
  bool reading_has_effects = false;
};

// What the system says about a named file without opening it: enough to tell whether it has
// changed since it was last looked at. `modified` is in nanoseconds, in the steps the file system
// keeps, which may be as coarse as seconds.
struct FileStamp {
  FileIdentity identity;
  std::uint64_t size = 0;
  std::int64_t modified = 0;
  friend bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.identity == b.identity && a.size == b.size && a.modified == b.modified;
  }
  friend bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }
};

}  // namespace vuq
