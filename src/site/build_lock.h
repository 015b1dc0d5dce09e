#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "io/file_system.h"
#include "site/running_program.h"

namespace vuq {

// The file that says a build of the site runs: made where nothing stands, holding the id of the
// process that made it, and removed when the build ends.
inline constexpr std::string_view kLockFileName = "HTML/.vuq2html-site.lock";

// The lock of one build, removed when it goes out of scope.
class BuildLock {
 public:
  // Takes the lock. A lock whose process no longer runs is stale, left by a build that was
  // killed: it is removed and taken. A lock whose id cannot be read (a build between making it
  // and writing its id, or a broken file) is taken to be held: it names no process that could be
  // asked.
  BuildLock(FileSystem& files, const RunningProgram& program);
  ~BuildLock();
  BuildLock(const BuildLock&) = delete;
  BuildLock& operator=(const BuildLock&) = delete;

  bool taken() const { return taken_; }
  // Why it was not taken, as a line to print: the build that holds it.
  std::string refusal() const;

 private:
  bool try_make(const RunningProgram& program);

  FileSystem& files_;
  bool taken_ = false;
  std::optional<std::uint64_t> holder_;  // the process that holds it, where its id was read
};

}  // namespace vuq
