/*
 * Writes as text to a console found at construction, elsewhere as raw bytes.
 */
#include "io/standard_output.h"

namespace vuq {

bool StandardOutput::write(std::string_view bytes) {
  if (is_character_console_) return platform::write_console_text(platform::kStandardOutput, bytes);
  return platform::write_all(platform::kStandardOutput, bytes);
}

}  // namespace vuq
