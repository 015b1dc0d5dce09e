/*
 * Turns a command line into a check run and its exit status. The arguments are read once, in
 * order, into a mode, the finding options, the root settings and the list of sources. Help and
 * version answer at once and end the run. After the loop, option clashes and a missing source are
 * rejected. Then the root folder is looked up and the sources go to check_sources, whose outcome
 * is the status. run_check wraps all of this: it prepares the standard files and turns running out
 * of memory into could_not_run.
 */
#include "checker/cli.h"

#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "checker/check_run.h"
#include "checker/finding_formats.h"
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

constexpr std::string_view kFormat = "--format=";
constexpr std::string_view kIgnore = "--ignore=";

constexpr std::string_view kUsage =
    "usage: vuq2html-check [--format=FORMAT] [--ignore=CHECK,...] [--root=DIR | --no-root]\n"
    "                      SOURCE...\n"
    "       vuq2html-check --make-deps SOURCE...\n"
    "       vuq2html-check --help | --version\n";

std::string help_text() {
  std::string text(kUsage);
  text +=
      "\nConverts each source as vuq2html would, in memory, and reports what the converter\n"
      "passes over in silence, one finding a line:\n"
      "  path:line:column: warning: message [check]\n"
      "then a summary line. Nothing is written to the disk.\n"
      "\n"
      "  --format=FORMAT     gcc: those lines (the default); json: a JSON array of one\n"
      "                      object a finding; sarif: a SARIF 2.1.0 log\n"
      "  --ignore=CHECK,...  silence these checks in every file\n"
      "  --root=DIR          look up root-relative URLs (/img/a.png) in DIR, the folder the\n"
      "                      web server serves as its root; by default the current folder\n"
      "  --no-root           pass over root-relative URLs\n"
      "  --make-deps         print a make rule for each page instead: the page, its source\n"
      "                      and the files it imports\n"
      "  --help, -h, /?      show this text\n"
      "  --version           show the version\n"
      "  --                  every argument after it is a source\n"
      "\n"
      "A comment in a source or an imported file silences checks (the page gets the comment\n"
      "too, which a browser does not show):\n"
      "  <!-- vuq2html-check: ignore CHECK... -->       on its own line, and on the next\n"
      "                                                 when it stands alone on its line\n"
      "  <!-- vuq2html-check: ignore-file CHECK... -->  in the whole file\n"
      "A silenced finding is not shown (json and sarif mark it) and not counted: the summary\n"
      "says how many were silenced.\n"
      "\n"
      "Exit status: 0 nothing found, 1 findings, 2 the check could not run or is incomplete\n"
      "(a line on standard error says what is missing).\n"
      "\nChecks:\n";
  // Each check name is padded with spaces to 20 characters, so that the descriptions line up in
  // one column after a two-space indent.
  for (const CheckInfo& info : check_table()) {
    std::string name(info.name);
    name.resize(20, ' ');
    text += "  " + name + std::string(info.what) + "\n";
  }
  return text;
}

void write_error(std::string_view text) {
  // The result is dropped because, if standard error cannot be written, there is nowhere left to
  // report it.
  static_cast<void>(platform::write_all(platform::kStandardError, text));
}

// Standard error, for the lines that say what a run could not do.
class StandardError final : public ByteSink {
 public:
  bool write(std::string_view bytes) override {
    return platform::write_all(platform::kStandardError, bytes);
  }
};

int usage_error(const std::string& text) {
  write_error("vuq2html-check: " + text + " (try --help)\n");
  return static_cast<int>(CheckOutcome::could_not_run);
}

// The checks of an --ignore value, "name,name,...": false at a name that is no check.
bool add_checks(std::string_view names, std::set<Check>& checks) {
  // Splits at each comma and looks each piece up. For "a,b": comma is 1, "a" is looked up, the
  // first two bytes are dropped, then "b" has no comma, so substr(0, npos) takes it whole and the
  // loop returns true.
  for (;;) {
    const std::size_t comma = names.find(',');
    const std::optional<Check> check = check_named(names.substr(0, comma));
    if (!check) return false;
    // Checks added before a bad name stay in the set; the caller gives up on false anyway.
    checks.insert(*check);
    if (comma == std::string_view::npos) return true;
    names.remove_prefix(comma + 1);
  }
}

// A standard output that was closed now leads to the null device: what is written there is lost.
int output_closed_error() {
  write_error("vuq2html-check: standard output is closed\n");
  return static_cast<int>(CheckOutcome::could_not_run);
}

// The help or the version, which counts only when it reached standard output.
int show(ByteSink& console, const std::string& text, bool output_closed) {
  // Tested before writing, because a write to the null device would succeed and the help would
  // count as shown when nobody saw it.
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
  // Links are followed, so a link to a folder is accepted as the root. An empty name, as "--root="
  // gives, is refused before any lookup.
  if (name.empty() || files.kind_of_path(name, true) != PathKind::directory) {
    write_error("vuq2html-check: the root '" + name + "' is no folder (--root=DIR)\n");
    return std::nullopt;
  }
  return site_root_at(name, files.path_rules());
}

int check_command_line(int argc, const char* const* argv, bool output_closed) {
  StandardOutput console;
  CheckMode mode = CheckMode::findings;
  FindingOptions options;
  options.tool_version = VUQ_VERSION;
  bool finding_options_given = false;
  std::vector<const char*> sources;
  // Each --root= or --no-root overwrites these, so the last one on the line wins.
  bool root_checked = true;
  std::string root_folder = ".";
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // "/?" asks for help as Windows programs are asked; no source is named so.
    if (argument == "/?" && !options_end) {
      return show(console, help_text(), output_closed);
    }
    // Anything that is not an option is a source: every argument after "--", anything shorter than
    // two characters or not starting with '-', and a lone "-".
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
    } else if (argument.substr(0, kFormat.size()) == kFormat) {
      const std::optional<FindingFormat> format =
          finding_format_named(argument.substr(kFormat.size()));
      if (!format) return usage_error("unknown format in " + std::string(argument));
      options.format = *format;
      finding_options_given = true;
    } else if (argument.substr(0, kIgnore.size()) == kIgnore) {
      if (!add_checks(argument.substr(kIgnore.size()), options.silenced_checks)) {
        return usage_error("no such check in " + std::string(argument));
      }
      finding_options_given = true;
    } else {
      return usage_error("unknown option " + std::string(argument));
    }
  }
  // Tested after the loop, so the clash is found whether --make-deps comes before or after
  // --format or --ignore.
  if (mode == CheckMode::make_rules && finding_options_given) {
    return usage_error(
        "--make-deps writes make rules, not findings: --format and --ignore do "
        "not apply");
  }
  // Help and version have already returned inside the loop, so they need no source. Usage errors
  // are reported before a closed standard output is.
  if (sources.empty()) return usage_error("no source given");
  if (output_closed) return output_closed_error();
  SystemFileSystem files;
  const std::optional<SiteRoot> root = site_root_of(root_checked, root_folder, files);
  // site_root_of has already written the line that says why.
  if (!root) return static_cast<int>(CheckOutcome::could_not_run);
  FilesNotToRead not_to_read;
  note_standard_files(files, not_to_read);
  StandardError errors;
  // Runs with the default page limit and no FindingCounts, so the counts are seen only in the
  // summary that check_sources writes.
  return static_cast<int>(check_sources({sources.data(), sources.size()}, mode, files, not_to_read,
                                        console, errors, options, MemoryPage::kLimit, *root));
}

}  // namespace

int run_check(int argc, const char* const* argv) {
  // Called before any output. closed.output tells whether standard output had been closed and now
  // goes to the null device.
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
