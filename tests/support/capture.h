#pragma once

#include <cstddef>
#include <limits>

#include "directives/conversion.h"
#include "directives/report.h"
#include "io/page_writer.h"
#include "support/memory_channels.h"
#include "support/memory_file_system.h"

namespace vuq::testing {

// One conversion in memory: the page, the console, and the files an import may open. With a
// capacity the page's disk is full after that many bytes.
struct Capture {
  explicit Capture(std::size_t capacity = std::numeric_limits<std::size_t>::max())
      : output(capacity) {}

  MemorySink output;
  PageWriter page{output};
  MemorySink console;
  Report report{console};
  MemoryFileSystem files;
  FilesNotToRead not_to_read;
  Conversion conversion{page, report, files, not_to_read};
};

}  // namespace vuq::testing
