/*
 * Carries out the build, init and new commands of vuq2html-site, and reads the site file they
 * depend on. build_site reads the settings and takes the build lock in the output folder. It
 * converts each source whose page is not up to date through a chain of file systems: the disk, one
 * that records what a conversion reads, and one that puts a new page in place of the old. It then
 * records clean conversions, removes pages whose sources are gone, saves the state, checks the
 * whole site and prints a summary. Its report goes through a WatchedSink, so a report that did not
 * reach its reader turns the outcome into could_not_run.
 */
#include "site/commands.h"

#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "checker/heard_outcomes.h"
#include "converter/output_placement.h"
#include "converter/run_driver.h"
#include "directives/report.h"
#include "site/build_lock.h"
#include "site/build_report.h"
#include "site/incremental_build.h"
#include "site/page_replacement.h"
#include "site/site_checks.h"
#include "site/site_file.h"
#include "site/source_list.h"
#include "site/starter_site.h"

namespace vuq {
namespace {

constexpr std::string_view kProgram = "vuq2html-site: ";

// A failed write is ignored here; a sink whose failures matter is wrapped in WatchedSink.
void write_line(ByteSink& sink, std::string line) {
  line += '\n';
  static_cast<void>(sink.write(line));
}

// The whole site file; none where it cannot be read to its end, or is not there.
std::optional<std::string> read_site_file(FileSystem& files) {
  // Reads block by block until read gives 0. A negative count drops the text, so a half-read site
  // file is never parsed.
  std::unique_ptr<ReadableFile> file = files.open_for_reading(std::string(kSiteFileName));
  if (!file) return std::nullopt;
  std::string text;
  char block[4096];
  for (;;) {
    const std::ptrdiff_t count = file->read(block, sizeof block);
    if (count < 0) return std::nullopt;
    if (count == 0) return text;
    text.append(block, static_cast<std::size_t>(count));
  }
}

}  // namespace

std::optional<SiteSettings> site_settings(FileSystem& files, ByteSink& errors) {
  const std::string name(kSiteFileName);
  std::optional<std::string> text = read_site_file(files);
  if (!text) {
    // A missing file is told apart from an unreadable one only after reading has failed. The path
    // is followed through links, so a dangling link counts as missing.
    if (files.kind_of_path(name, true) == PathKind::missing) {
      write_line(errors, std::string(kProgram) + "no " + name +
                             " here: this folder is no site; 'vuq2html-site init' makes one");
    } else {
      write_line(errors, std::string(kProgram) + name + " cannot be read");
    }
    return std::nullopt;
  }
  ParsedSiteFile parsed = parse_site_file(*text);
  // The first bad line that parse_site_file reports is printed as name:line: error: message, and
  // no settings are returned.
  if (parsed.error) {
    write_line(errors, name + ":" + std::to_string(parsed.error->line) +
                           ": error: " + parsed.error->message);
    return std::nullopt;
  }
  return std::move(parsed.settings);
}

namespace {

// A sink that remembers whether any write to it failed: a report that did not reach its reader
// is no result, whatever it said.
class WatchedSink final : public ByteSink {
 public:
  explicit WatchedSink(ByteSink& sink) : sink_(sink) {}
  // Once one write has failed, every later write returns false too, though its bytes are still
  // passed on.
  bool write(std::string_view bytes) override {
    if (!sink_.write(bytes)) failed = true;
    return !failed;
  }
  bool failed = false;

 private:
  ByteSink& sink_;
};

}  // namespace

// Takes the path from output_path_for, starting at the last character of output_directory, and
// puts kOutputDirectoryName before it.
std::string page_name(std::string_view source) {
  return std::string(kOutputDirectoryName) +
         output_path_for(source).substr(output_directory.size() - 1);
}

namespace {

// Makes the output folder and the folders below it that the source's page lies in, where they
// are missing. A folder of the output that is something else (a link, a file) is left for the
// conversion to find.
class PageFolders {
 public:
  explicit PageFolders(FileSystem& files) : files_(files) {}

  // For "trips/alps.txt" it makes the output folder, then the folder "trips" inside it; the last
  // component is the page itself and gets no folder. Only the output folder is followed through a
  // link, and a folder below it that is a link or a file stops the descent.
  void make_for(std::string_view source) {
    std::string folder(kOutputDirectoryName);
    if (!make(folder, true)) return;
    for (std::size_t slash = source.find('/'); slash != std::string_view::npos;
         slash = source.find('/', slash + 1)) {
      folder = std::string(kOutputDirectoryName) + "/" + std::string(source.substr(0, slash));
      if (!make(folder, false)) return;
    }
  }

 private:
  // False where a folder that is not there could not be made.
  bool make(const std::string& folder, bool follow_link) {
    // Each folder is examined once per build, so later pages in the same folder cost no file
    // system call.
    if (made_.count(folder) != 0) return true;
    const PathKind kind = files_.kind_of_path(folder, follow_link);
    if (kind == PathKind::missing) {
      files_.make_directory(folder);
    } else if (kind != PathKind::directory) {
      return false;
    }
    made_.insert(folder);
    return true;
  }

  FileSystem& files_;
  std::set<std::string> made_;
};

}  // namespace

SiteOutcome build_site(FileSystem& files, const FilesNotToRead& not_to_read, ByteSink& report_out,
                       ByteSink& errors) {
  return build_site(files, not_to_read, report_out, errors, this_program(files));
}

SiteOutcome build_site(FileSystem& files, const FilesNotToRead& not_to_read, ByteSink& report_out,
                       ByteSink& errors, const RunningProgram& program) {
  // Only the report goes through the watched sink; errors go straight to their own sink.
  WatchedSink out(report_out);
  const std::optional<SiteSettings> settings = site_settings(files, errors);
  if (!settings) return SiteOutcome::could_not_run;

  PageFolders folders(files);
  // The output folder must exist before the lock can be taken, since the lock lives in it. The
  // settings are read first, so a folder that is no site gets nothing made.
  folders.make_for("");  // the output folder alone, which holds the lock
  BuildLock lock(files, program);
  if (!lock.taken()) {
    write_line(errors, std::string(kProgram) + lock.refusal());
    return SiteOutcome::could_not_run;
  }
  const std::vector<std::string> sources = find_sources(files, source_excludes(*settings));
  // Loads the last state now, before any page changes.
  IncrementalBuild incremental(files, program.identity);
  ReadRecordingFileSystem reading(files);

  UnshownReport unshown;
  ConversionOutcomes outcomes;
  Report report(unshown, &outcomes);
  // Conversions write through pages, which reads through reading, which reads the disk, so every
  // file a conversion opens for reading is recorded.
  PageReplacingFileSystem pages(reading, not_to_read);
  BuildCounts counts;
  std::int32_t replace_failures = 0;
  for (const std::string& source : sources) {
    const std::string page = page_name(source);
    ++counts.pages;
    // An up-to-date page is neither converted nor printed; only the summary counts it.
    if (incremental.is_up_to_date(source, page)) {
      ++counts.up_to_date;
      continue;
    }
    outcomes.clear();
    folders.make_for(source);
    // Reads left over from a conversion that was not recorded are dropped, so that only this
    // conversion's reads are recorded for it.
    static_cast<void>(reading.take_reads());  // those of a conversion that was not recorded
    try {
      convert_source(source, pages, not_to_read, report);
    } catch (const std::bad_alloc&) {
      // Running out of memory in one conversion is told as an outcome of that source, and the loop
      // goes on to the next source.
      report.tell({OutcomeKind::out_of_memory, source, {source}});
    }
    // The new page takes the old one's place only where neither the source nor its page failed; a
    // failed directive alone still lets it replace the old page.
    const PageReplacement replacement = pages.finish(!outcomes.page_failed);
    if (replacement == PageReplacement::replaced) {
      ++counts.converted;
      // Only a conversion that told nothing is kept in the state, so a page with warnings is
      // converted again by the next build and its warnings are printed again.
      incremental.record(source, page, reading.take_reads(), outcomes.lines.empty());
      write_line(out, converted_line(source, page));
    } else {
      write_line(out, not_converted_line(source, page));
    }
    // A failed replacement counts as an error, with its own line after the conversion's lines.
    if (replacement == PageReplacement::failed) {
      ++replace_failures;
      outcomes.lines.push_back(page + ": error: the new page could not take the place of the old");
    }
    for (std::string& line : outcomes.lines) write_line(out, std::move(line));
  }
  // Handles the pages of the last build whose sources are gone. A removal is counted, a failed
  // removal counts as an error, and a page that is already missing is not printed.
  incremental.remove_gone(sources, [&](const std::string& page, GonePage gone) {
    if (gone == GonePage::removed) ++counts.removed;
    if (gone == GonePage::not_removed) ++replace_failures;
    if (gone != GonePage::missing) write_line(out, gone_page_line(page, gone));
  });
  // save writes nothing when the state is unchanged. A failed save counts as an error.
  if (!incremental.save()) {
    ++replace_failures;
    write_line(out, state_not_written_line());
  }
  // The whole site at once, so that a link to a page just removed is found.
  const BuiltSiteChecks checks = check_built_site(files, not_to_read, sources, out, errors);
  // The lock is held through the checks and released before the summary.
  lock.release();
  counts.errors =
      report.error_count() + replace_failures + static_cast<std::int32_t>(checks.counts.errors);
  counts.warnings = report.warning_count() + static_cast<std::int32_t>(checks.counts.warnings);
  write_line(out, summary_line(counts));
  // A lost report overrides every other outcome, even that of a clean build.
  if (out.failed) {
    write_line(errors, std::string(kProgram) + "the report could not be written in full");
    return SiteOutcome::could_not_run;
  }
  if (checks.could_not_run) return SiteOutcome::could_not_run;
  // Warnings alone make the outcome found, exit status 1.
  return counts.errors + counts.warnings > 0 ? SiteOutcome::found : SiteOutcome::clean;
}

SiteOutcome init_site(FileSystem& files, ByteSink& out, ByteSink& errors) {
  const std::string name(kSiteFileName);
  // The path is not followed, so a link, dangling or not, also stops init.
  if (files.kind_of_path(name, false) != PathKind::missing) {
    write_line(errors, std::string(kProgram) + name + " is here already; nothing is written");
    return SiteOutcome::could_not_run;
  }
  WritableOpening opening = files.open_for_writing(name);
  const bool written = opening.file && opening.file->write(initial_site_file());
  const bool closed = opening.file && opening.file->close();
  if (!written || !closed) {
    write_line(errors, std::string(kProgram) + name + " could not be written");
    // The file is removed only where this call opened it, so a failure to open removes nothing.
    if (opening.file) static_cast<void>(files.remove_file(name));
    return SiteOutcome::could_not_run;
  }
  write_line(out, "made " + name + ": the settings of the site in this folder");
  return SiteOutcome::clean;
}

namespace {

// Gives the line for each failure of write_starter_site. Written gives an empty string, since
// new_site prints this line only on failure.
std::string starter_failure(const StarterOutcome& outcome) {
  using Result = StarterOutcome::Result;
  switch (outcome.result) {
    case Result::not_a_folder:
      return outcome.path + " is there and is no folder: name a new folder";
    case Result::not_empty:
      return outcome.path +
             " holds files already: name a new folder, or an empty one (init makes a site of "
             "the files in a folder)";
    case Result::not_listed:
      return outcome.path + " cannot be listed, so it is not known to be empty";
    case Result::folder_not_made:
      return "the folder " + outcome.path + " could not be made";
    case Result::file_not_written:
      return outcome.path + " could not be written (" + std::to_string(outcome.files_written) +
             " files were): remove the folder and try again";
    case Result::written:
      break;
  }
  return "";
}

}  // namespace

SiteOutcome new_site(FileSystem& files, const std::string& folder, ByteSink& out,
                     ByteSink& errors) {
  const StarterOutcome outcome = write_starter_site(files, folder);
  if (outcome.result != StarterOutcome::Result::written) {
    write_line(errors, std::string(kProgram) + starter_failure(outcome));
    return SiteOutcome::could_not_run;
  }
  // The success line names the -C command that builds the new site.
  write_line(out, "made the starter site in " + folder + " (" +
                      std::to_string(outcome.files_written) +
                      " files): build it with vuq2html-site -C " + folder + " build");
  return SiteOutcome::clean;
}

}  // namespace vuq
