// Runs the checker over an input split at the first 0x1E byte into a source and the file that
// VUQ_Import(imp) reads, all in memory, and the attribute tokenizer over the whole input.
// Checks that the check ends with its summary line, that the same input gives the same findings
// twice, that nothing is written to the file system, and that every attribute the tokenizer
// reports lies inside the document with an ASCII lower-case name. Pages stop at 64 KiB, so that
// large photo counts end through the page-too-large path.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "checker/check_run.h"
#include "checker/html_attributes.h"
#include "support/memory_channels.h"
#include "support/memory_file_system.h"

namespace {

void check(bool promise) {
  if (!promise) std::abort();
}

std::string check_site(std::string_view source, std::string_view imported) {
  vuq::testing::MemoryFileSystem files;
  files.add_directory("HTML");
  files.add_file("a.txt", std::string(source));
  files.add_file("imp", std::string(imported));
  vuq::FilesNotToRead not_to_read;
  vuq::testing::MemorySink out;
  vuq::testing::MemorySink errors;
  const char* sources[] = {"a.txt"};
  const vuq::CheckOutcome outcome = vuq::check_sources(
      {sources, 1}, vuq::CheckMode::findings, files, not_to_read, out, errors, {}, 1 << 16);
  check(outcome != vuq::CheckOutcome::could_not_run && errors.text.empty());
  check(files.made_directories.empty() && files.find("HTML//a.html") == nullptr);
  const std::size_t last_line = out.text.rfind('\n', out.text.size() - 2);
  const std::string_view summary =
      std::string_view(out.text).substr(last_line == std::string::npos ? 0 : last_line + 1);
  check(summary.substr(0, 17) == "1 source checked:");
  check((outcome == vuq::CheckOutcome::clean) == (out.text == summary));
  return out.text;
}

bool is_lower_ascii_name(std::string_view name) {
  return !name.empty() && std::none_of(name.begin(), name.end(),
                                       [](char byte) { return byte >= 'A' && byte <= 'Z'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\x1E');
  const std::string_view source = input.substr(0, split);
  const std::string_view imported =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  check(check_site(source, imported) == check_site(source, imported));

  vuq::for_each_start_tag_attribute(input, [&](const vuq::HtmlAttribute& attribute) {
    check(attribute.value_offset <= input.size());
    check(is_lower_ascii_name(attribute.element) && is_lower_ascii_name(attribute.name));
  });
  return 0;
}
