/*
 * Reads the command line of vuq2html-site, handles help, version and -C itself, and hands the one
 * command it names to init_site, new_site, publish_site or build_site, with the console and
 * standard error as sinks. Arguments are read left to right in site_command_line. Nothing runs
 * until all of them are read and the rules between the command, its folder and --allow-missing
 * hold. The command's outcome becomes the exit status, and run_site turns a lack of memory at
 * start, or an allocation failure anywhere below, into the could-not-run status.
 */
#include "site/cli.h"

#include <new>
#include <string>
#include <string_view>

#include "converter/run_driver.h"
#include "directives/files_not_to_read.h"
#include "io/file_system.h"
#include "io/standard_output.h"
#include "platform/platform.h"
#include "site/commands.h"
#include "site/publish_command.h"

#ifndef VUQ_VERSION
#define VUQ_VERSION "unknown"
#endif

namespace vuq {
namespace {

// Printed as it stands by show; the exit statuses it lists are the values of SiteOutcome.
constexpr std::string_view kHelp =
    "usage: vuq2html-site [-C FOLDER] build | init\n"
    "       vuq2html-site [-C FOLDER] publish [--allow-missing] DIR\n"
    "       vuq2html-site new FOLDER\n"
    "       vuq2html-site --help | --version\n"
    "\n"
    "Builds the site in the working folder, the folder that holds its site file,\n"
    "vuq2html.site.\n"
    "\n"
    "  build           convert every *.txt below the folder (but those in HTML/, in a\n"
    "                  folder whose name begins with a dot, and those the site file\n"
    "                  excludes) into HTML/, as vuq2html does, in byte order of their paths,\n"
    "                  then check the whole site as vuq2html-check does\n"
    "  publish DIR     build, then copy into DIR what a web server needs: the pages, the\n"
    "                  files they use (pictures, style sheets and what those name), the\n"
    "                  site file's publish paths, and an index.html leading to the pages;\n"
    "                  a second publish copies only what changed and removes only what an\n"
    "                  earlier one put there. Upload DIR as it is (rsync, FTP, a copy)\n"
    "  --allow-missing publish though a page uses a local file that is not there\n"
    "  init            write a site file, with its settings explained, into the folder\n"
    "  new FOLDER      make FOLDER (missing or empty) a starter site: the example site,\n"
    "                  with its site file, ready to build\n"
    "  -C FOLDER       work in FOLDER instead of the working folder\n"
    "  --help, -h, /?  show this text\n"
    "  --version       show the version\n"
    "\n"
    "Exit status: 0 clean, 1 a conversion or a check told of an error or a warning, or a\n"
    "file could not be published, 2 the command could not run (no site file or a bad line in\n"
    "it, a bad option, a refused DIR or missing files) or its report was lost.\n";

constexpr int kCouldNotRun = static_cast<int>(SiteOutcome::could_not_run);

// Standard error as a ByteSink, so that the commands can write their errors to it as to any other
// sink.
class StandardError final : public ByteSink {
 public:
  bool write(std::string_view bytes) override {
    return platform::write_all(platform::kStandardError, bytes);
  }
};

// Every usage error ends in the could-not-run status, 2.
int usage_error(const std::string& text) {
  StandardError errors;
  static_cast<void>(errors.write("vuq2html-site: " + text + " (try --help)\n"));
  return kCouldNotRun;
}

// Help and version count as clean only when standard output took the text; otherwise a line goes
// to standard error and the status is 2.
int show(std::string_view text) {
  StandardOutput console;
  if (console.write(text)) return static_cast<int>(SiteOutcome::clean);
  StandardError errors;
  static_cast<void>(errors.write("vuq2html-site: standard output cannot be written\n"));
  return kCouldNotRun;
}

// init and new run before the standard files are noted, since they convert nothing. publish and
// build (the only other command that gets this far) receive the list that note_standard_files
// fills.
int run_command(std::string_view command, const std::string& folder, bool allow_missing) {
  StandardOutput console;
  StandardError errors;
  SystemFileSystem files;
  if (command == "init") return static_cast<int>(init_site(files, console, errors));
  if (command == "new") return static_cast<int>(new_site(files, folder, console, errors));
  FilesNotToRead not_to_read;
  note_standard_files(files, not_to_read);
  if (command == "publish") {
    return static_cast<int>(
        publish_site(files, not_to_read, folder, allow_missing, console, errors));
  }
  return static_cast<int>(build_site(files, not_to_read, console, errors));
}

int site_command_line(int argc, const char* const* argv) {
  std::string_view command;
  std::string new_folder;  // or the folder to publish to
  bool allow_missing = false;
  // Help and version win wherever they stand: 'build --help' shows the help and builds nothing.
  // Options may come before or after the command.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h" || argument == "/?") return show(kHelp);
    if (argument == "--version") return show("vuq2html-site " VUQ_VERSION "\n");
    // -C changes the working folder at once, before any command runs, so each -C is relative to
    // the last: '-C a -C b build' builds in a/b.
    if (argument.substr(0, 2) == "-C") {
      // "-C FOLDER" or "-CFOLDER"; each one is taken from the folder the one before led to.
      std::string folder(argument.substr(2));
      if (folder.empty()) {
        if (++i == argc) return usage_error("-C needs a folder");
        folder = argv[i];
      }
      if (!platform::change_working_directory(folder)) {
        StandardError errors;
        static_cast<void>(errors.write("vuq2html-site: cannot work in " + folder + "\n"));
        return kCouldNotRun;
      }
    } else if (argument == "--allow-missing") {
      allow_missing = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return usage_error("unknown option " + std::string(argument));
    } else if ((command == "new" || command == "publish") && new_folder.empty()) {
      new_folder = argument;
    } else if (!command.empty()) {
      return usage_error("one command at a time: " + std::string(command) + " and " +
                         std::string(argument));
    } else if (argument == "build" || argument == "init" || argument == "new" ||
               argument == "publish") {
      command = argument;
    } else {
      return usage_error("unknown command " + std::string(argument));
    }
  }
  // Checks that need the whole line, such as a command given without its folder, run only after
  // the loop.
  if (command.empty()) return usage_error("no command given");
  if (command == "new" && new_folder.empty()) return usage_error("new needs a folder");
  if (command == "publish" && new_folder.empty()) return usage_error("publish needs a folder");
  if (allow_missing && command != "publish") {
    return usage_error("--allow-missing is for publish");
  }
  return run_command(command, new_folder, allow_missing);
}

}  // namespace

int run_site(int argc, const char* const* argv) {
  platform::prepare_process();
  StandardError errors;
  // Without memory to start, nothing is tried and the status is 2.
  if (!has_memory_to_start()) {
    static_cast<void>(errors.write("vuq2html-site: out of memory: nothing is built\n"));
    return kCouldNotRun;
  }
  try {
    return site_command_line(argc, argv);
  } catch (const std::bad_alloc&) {
    static_cast<void>(errors.write("vuq2html-site: out of memory: the build is incomplete\n"));
    return kCouldNotRun;
  }
}

}  // namespace vuq
