#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "io/file_system.h"

namespace vuq {

// What a build needs to know of the program that runs it and of other processes.
struct RunningProgram {
  std::uint64_t process_id = 0;
  // Whether a process of that id runs now, as the lock of another build asks.
  std::function<bool(std::uint64_t)> is_running;
  // The version and a digest of the program's own executable: a page written by a program built
  // otherwise may differ from what this one writes, whatever its version says.
  std::string identity;
};

// The running process, its executable read through `files`; the version and when this file was
// compiled, where the executable cannot be read.
RunningProgram this_program(FileSystem& files);

}  // namespace vuq
