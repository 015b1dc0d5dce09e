#include "checker/cli.h"

#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/check_run.h"
#include "checker/findings.h"
#include "checker/page_links.h"
#include "converter/run_driver.h"
#include "io/file_system.h"
#include "io/standard_output.h"
#include "platform/platform.h"

#ifndef VUQ_VERSION
#define VUQ_VERSION "unknown"
#endif

namespace vuq {
namespace {

constexpr std::string_view kUsage =
    "usage: vuq2html-check [--make-deps] [--root=DIR | --no-root] SOURCE...\n"
    "       vuq2html-check --help | --version\n";

std::string help_text() {
  std::string text(kUsage);
  text +=
      "\nConverts each source as vuq2html would, in memory, and reports what the converter\n"
      "passes over in silence, one finding a line:\n"
      "  path:line:column: warning: message [check]\n"
      "then a summary line. Nothing is written to the disk.\n"
      "\n"
      "  --make-deps     print a make rule for each page instead: the page, its source and\n"
      "                  the files it imports\n"
      "  --root=DIR      look up root-relative URLs (/img/a.png) in DIR, the folder the web\n"
      "                  server serves as its root; by default the current folder\n"
      "  --no-root       pass over root-relative URLs\n"
      "  --help, -h, /?  show this text\n"
      "  --version       show the version\n"
      "  --              every argument after it is a source\n"
      "\n"
      "Exit status: 0 nothing found, 1 findings, 2 the check could not run or is incomplete\n"
      "(a line on standard error says what is missing).\n"
      "\nChecks:\n";
  for (const CheckInfo& info : check_table()) {
    std::string name(info.name);
    name.resize(20, ' ');
    text += "  " + name + std::string(info.what) + "\n";
  }
  return text;
}

void write_error(std::string_view text) {
  static_cast<void>(platform::write_all(platform::kStandardError, text));
}

// Standard error, for the lines that say what a run could not do.
class StandardError final : public ByteSink {
 public:
  bool write(std::string_view bytes) override {
    return platform::write_all(platform::kStandardError, bytes);
  }
};

// A standard output that was closed now leads to the null device: what is written there is lost.
int output_closed_error() {
  write_error("vuq2html-check: standard output is closed\n");
  return static_cast<int>(CheckOutcome::could_not_run);
}

// The help or the version, which counts only when it reached standard output.
int show(ByteSink& console, const std::string& text, bool output_closed) {
  if (output_closed) return output_closed_error();
  if (console.write(text)) return static_cast<int>(CheckOutcome::clean);
  write_error("vuq2html-check: standard output cannot be written\n");
  return static_cast<int>(CheckOutcome::could_not_run);
}

// The root that root-relative URLs are looked up in, from --root (unchecked: --no-root); none,
// after a line on standard error, when it names no folder.
std::optional<SiteRoot> site_root_of(bool checked, const std::string& name, FileSystem& files) {
  if (!checked) {
    SiteRoot unchecked;
    unchecked.checked = false;
    return unchecked;
  }
  if (name.empty() || files.kind_of_path(name, true) != PathKind::directory) {
    write_error("vuq2html-check: the root '" + name + "' is no folder (--root=DIR)\n");
    return std::nullopt;
  }
  return site_root_at(name, files.path_rules());
}

int check_command_line(int argc, const char* const* argv, bool output_closed) {
  StandardOutput console;
  CheckMode mode = CheckMode::findings;
  std::vector<const char*> sources;
  bool root_checked = true;
  std::string root_folder = ".";
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // "/?" asks for help as Windows programs are asked; no source is named so.
    if (argument == "/?" && !options_end) {
      return show(console, help_text(), output_closed);
    }
    if (options_end || argument.size() < 2 || argument[0] != '-' || argument == "-") {
      sources.push_back(argv[i]);
    } else if (argument == "--") {
      options_end = true;
    } else if (argument == "--help" || argument == "-h") {
      return show(console, help_text(), output_closed);
    } else if (argument == "--version") {
      return show(console, "vuq2html-check " VUQ_VERSION "\n", output_closed);
    } else if (argument == "--make-deps") {
      mode = CheckMode::make_rules;
    } else if (argument.substr(0, 7) == "--root=") {
      root_checked = true;
      root_folder = argument.substr(7);
    } else if (argument == "--no-root") {
      root_checked = false;
    } else {
      write_error("vuq2html-check: unknown option " + std::string(argument) + " (try --help)\n");
      return static_cast<int>(CheckOutcome::could_not_run);
    }
  }
  if (sources.empty()) {
    write_error("vuq2html-check: no source given (try --help)\n");
    return static_cast<int>(CheckOutcome::could_not_run);
  }
  if (output_closed) return output_closed_error();
  SystemFileSystem files;
  const std::optional<SiteRoot> root = site_root_of(root_checked, root_folder, files);
  if (!root) return static_cast<int>(CheckOutcome::could_not_run);
  FilesNotToRead not_to_read;
  note_standard_files(files, not_to_read);
  StandardError errors;
  return static_cast<int>(check_sources({sources.data(), sources.size()}, mode, files, not_to_read,
                                        console, errors, MemoryPage::kLimit, *root));
}

}  // namespace

int run_check(int argc, const char* const* argv) {
  const platform::ReopenedStandardFiles closed = platform::prepare_process();
  if (!has_memory_to_start()) {
    write_error("vuq2html-check: out of memory: nothing is checked\n");
    return static_cast<int>(CheckOutcome::could_not_run);
  }
  try {
    return check_command_line(argc, argv, closed.output);
  } catch (const std::bad_alloc&) {
    write_error("vuq2html-check: out of memory: the check is incomplete\n");
    return static_cast<int>(CheckOutcome::could_not_run);
  }
}

}  // namespace vuq
