#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "io/file_system.h"
#include "site/running_program.h"

namespace vuq {

// The file that says a build of the site runs, holding the id of the process that made it, and
// removed when the build ends. It is written whole under a name of its process's own, then given
// its name where nothing has it yet, so that whoever finds it finds an id.
inline constexpr std::string_view kLockFileName = "HTML/.vuq2html-site.lock";

// The lock of one build. It is released by release(), never on the way out of a build that
// failed part-way: that build's process ends, and its lock is then stale.
class BuildLock {
 public:
  // Takes the lock. A lock whose process no longer runs is stale, left by a build that was
  // killed: it is removed and taken. A lock whose id cannot be read (a broken file, or one made
  // by hand) is taken to be held: it names no process that could be asked. An id that a new
  // process has taken again reads as held; the refusal names the file to remove.
  BuildLock(FileSystem& files, const RunningProgram& program);
  BuildLock(const BuildLock&) = delete;
  BuildLock& operator=(const BuildLock&) = delete;

  bool taken() const { return taken_; }
  // Removes the lock where it was taken.
  void release();
  // Why it was not taken, as a line to print: the build that holds it.
  std::string refusal() const;

 private:
  bool try_make(const RunningProgram& program);

  FileSystem& files_;
  bool taken_ = false;
  bool made_ = true;                     // false where the lock could not be written at all
  std::optional<std::uint64_t> holder_;  // the process that holds it, where its id was read
};

}  // namespace vuq
