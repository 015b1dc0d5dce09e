// Runs the line loop with every directive on an input split at the first 0x1E byte into a
// source and the file that VUQ_Import(imp) reads. Everything stays in memory; the page refuses
// to grow past a limit, so that large photo counts end through the write-failure path. Checks
// that nothing is written after a write has failed, that no file is left open, and that the
// same input converts to the same page and console twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "converter/directive_table.h"
#include "directives/line_loop.h"
#include "directives/report.h"
#include "support/memory_channels.h"
#include "support/memory_file_system.h"

namespace {

void check(bool promise) {
  if (!promise) std::abort();
}

// The page and the console of one conversion.
std::pair<std::string, std::string> convert(std::string_view source_text,
                                            std::string_view imported) {
  vuq::testing::MemorySource source{std::string(source_text), source_text.size() + 1};
  vuq::testing::MemorySink page_file(1 << 16);
  vuq::testing::MemorySink console;
  vuq::testing::MemoryFileSystem files;
  files.add_file("imp", std::string(imported));
  {
    vuq::PageWriter page(page_file);
    vuq::Report report(console);
    vuq::FilesNotToRead not_to_read;
    vuq::Conversion conversion{page, report, files, not_to_read};
    vuq::convert_lines(source, vuq::directive_table(), conversion);
  }
  check(page_file.writes_after_failure == 0);
  check(files.open_files == 0);
  return {page_file.text, console.text};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find('\x1e');
  std::string_view imported = split == std::string_view::npos ? "" : input.substr(split + 1);
  const std::string_view source = input.substr(0, split);
  check(convert(source, imported) == convert(source, imported));
  return 0;
}
