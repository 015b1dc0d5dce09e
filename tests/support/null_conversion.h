#pragma once

#include "directives/conversion.h"
#include "directives/report.h"
#include "io/page_writer.h"
#include "support/memory_channels.h"
#include "support/memory_file_system.h"

namespace vuq::testing {

// A conversion whose page and console forget what they are given, for timing the converter
// itself.
struct NullConversion {
  NullSink page_file;
  NullSink console;
  PageWriter page{page_file};
  Report report{console};
  MemoryFileSystem files;
  FilesNotToRead not_to_read;
  Conversion conversion{page, report, files, not_to_read};
};

}  // namespace vuq::testing
