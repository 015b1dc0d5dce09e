/*
 * Describes the running process to a build: its id, a way to ask whether another id runs, and an
 * identity made of the version and a digest of the executable.
 */
#include "site/running_program.h"

#include <optional>

#include "platform/platform.h"
#include "site/build_state.h"

namespace vuq {

RunningProgram this_program(FileSystem& files) {
  RunningProgram program{platform::process_id(), platform::process_is_running, ""};
  const std::optional<std::string> executable = platform::program_file();
  const std::optional<std::uint64_t> digest =
      executable ? file_digest(files, *executable) : std::nullopt;
  program.identity = std::string(VUQ_VERSION) + " ";
  // Where there is no digest, the compile date and time follow the version.
  program.identity += digest ? std::to_string(*digest) : std::string(__DATE__ " " __TIME__);
  return program;
}

}  // namespace vuq
