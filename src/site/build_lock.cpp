/*
 * Takes the build lock of a site by writing this process's id into a file under a name of its own
 * and then giving that file the lock's name, so the lock appears whole or not at all. When the
 * name is taken, the constructor reads the holder's id and, if that process no longer runs,
 * removes the stale lock and tries once more. made_, taken_ and holder_ carry what happened to
 * refusal(), which words the line to print.
 */
#include "site/build_lock.h"

#include <charconv>
#include <memory>

namespace vuq {
namespace {

// Reads the whole file into 32 bytes; an empty file, one of 32 bytes or more, one not ending in a
// newline, or anything but digits before it gives nullopt. For example, "1234\n" gives 1234,
// "12a\n" nothing.
std::optional<std::uint64_t> holder_of(FileSystem& files) {
  std::unique_ptr<ReadableFile> file = files.open_for_reading(std::string(kLockFileName));
  if (!file) return std::nullopt;
  char text[32];
  std::size_t size = 0;
  for (;;) {
    const std::ptrdiff_t count = file->read(text + size, sizeof text - size);
    if (count < 0) return std::nullopt;
    if (count == 0) break;
    size += static_cast<std::size_t>(count);
    if (size == sizeof text) return std::nullopt;
  }
  if (size == 0 || text[size - 1] != '\n') return std::nullopt;
  std::uint64_t id = 0;
  const char* end = text + size - 1;
  const auto result = std::from_chars(text, end, id);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return id;
}

}  // namespace

BuildLock::BuildLock(FileSystem& files, const RunningProgram& program) : files_(files) {
  // Where the lock could not be written at all, no holder is read; refusal() reports the failed
  // write instead.
  if (try_make(program) || !made_) return;
  holder_ = holder_of(files_);
  if (!holder_ || program.is_running(*holder_)) return;
  // Stale: its build was killed. Another build that finds it stale at the same moment removes it
  // too, but only one of them gives its own lock the name.
  static_cast<void>(files_.remove_file(std::string(kLockFileName)));
  // One more try; if it writes but is still not taken, another build took the name first, so its
  // holder is read again.
  if (try_make(program)) {
    holder_.reset();
  } else if (made_) {
    holder_ = holder_of(files_);
  }
}

bool BuildLock::try_make(const RunningProgram& program) {
  const std::string id = std::to_string(program.process_id);
  const std::string name(kLockFileName);
  const std::string own_name = name + "." + id + ".tmp";
  // Left by a killed process that had this id.
  static_cast<void>(files_.remove_file(own_name));
  std::unique_ptr<WritableFile> file = files_.create_new_file(own_name);
  const bool created = file != nullptr;
  const bool written = file && file->write(id + "\n");
  const bool closed = file && file->close();
  file.reset();
  // Made only when the whole id was written and the file closed; taken only when the rename to the
  // lock's name also succeeds.
  made_ = written && closed;
  taken_ = made_ && files_.rename_to_new_name(own_name, name);
  // Removes only a file this call created, so that a failed try leaves no file of its own behind.
  if (!taken_ && created) static_cast<void>(files_.remove_file(own_name));
  return taken_;
}

void BuildLock::release() {
  // Only a lock this object took is removed; clearing taken_ makes a second call remove nothing.
  if (taken_) static_cast<void>(files_.remove_file(std::string(kLockFileName)));
  taken_ = false;
}

std::string BuildLock::refusal() const {
  const std::string name(kLockFileName);
  if (!made_) return name + " could not be written; nothing is converted";
  if (holder_) {
    return "another build of this site is running (process " + std::to_string(*holder_) +
           "): " + name + " is its lock";
  }
  return name + " says another build of this site is running; remove it if none is";
}

}  // namespace vuq
