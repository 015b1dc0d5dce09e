#pragma once

#include <string_view>

#include "io/channels.h"
#include "platform/platform.h"

namespace vuq {

// Standard output, the program's console. Not owned: it stays open after the run.
// Each line goes to a Windows console as characters, so that a name in any script shows as
// itself; to anything else, as bytes.
class StandardOutput final : public ByteSink {
 public:
  StandardOutput()
      : is_character_console_(platform::is_character_console(platform::kStandardOutput)) {}
  bool write(std::string_view bytes) override;

 private:
  bool is_character_console_;
};

}  // namespace vuq
