#include "converter/output_placement.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "converter/output_name.h"
#include "io/path_parts.h"

namespace vuq {

std::string output_path_for(std::string_view source_path) {
  std::string_view stem = source_path.substr(0, source_path.rfind('.'));
  std::string path(output_directory);
  path.append(stem);
  path.append(".html");
  return path;
}

namespace {

// Every page that is not written is an error of its source, whose page path it names.
void report_page(OutcomeKind kind, std::string_view path, std::string_view source_path,
                 Report& report) {
  report.tell({kind, path, {source_path}});
}

// Opens the page, making the output directory and trying once more when a first attempt fails
// for a reason that a missing directory could explain.
WritableOpening open_page(const std::string& below, std::string_view source_path, FileSystem& files,
                          Report& report) {
  const std::string root(kOutputDirectoryName);
  WritableOpening opening = files.open_below(root, below);
  if (!opening.file && opening.failure == WriteFailure::other) {
    files.make_directory(root);
    report.tell({OutcomeKind::output_directory_made, kOutputDirectoryName, {source_path}});
    opening = files.open_below(root, below);
  }
  return opening;
}

}  // namespace

std::optional<OpenedPage> open_output_file(std::string_view source_path, const FileIdentity& source,
                                           const FilesNotToRead& not_to_read, FileSystem& files,
                                           Report& report) {
  std::string path = output_path_for(source_path);
  const std::string_view below = std::string_view(path).substr(output_directory.size());
  // A ".." is applied to the text, so that a link inside the output directory cannot lead the
  // page out of it: the system would follow the link before it applied the "..".
  const PathRules rules = files.path_rules();
  std::optional<std::string> resolved = without_parent_steps(below, rules.separators);
  if (!resolved) {
    report_page(OutcomeKind::page_outside, path, source_path, report);
    return std::nullopt;
  }
  // A device would take the page, and a ':' put it in a stream or on another drive.
  if (rules.device_names && !is_valid_output_name(below)) {
    report_page(OutcomeKind::page_invalid_name, path, source_path, report);
    return std::nullopt;
  }
  // The output directory itself may be a link (to a web server's folder, say), but a folder
  // below it that a site brought along may not lead the page anywhere else; the page is looked up
  // from the output directory in the one step that opens it, so that no folder can be swapped
  // between a look and the open.
  WritableOpening opening = open_page(*resolved, source_path, files, report);
  std::unique_ptr<WritableFile>& file = opening.file;
  if (!file) {
    switch (opening.failure) {
      case WriteFailure::outside:
        report_page(OutcomeKind::page_outside, path, source_path, report);
        break;
      case WriteFailure::link:
        report_page(OutcomeKind::page_is_link, path, source_path, report);
        break;
      case WriteFailure::not_a_file:
        report_page(OutcomeKind::page_not_regular, path, source_path, report);
        break;
      case WriteFailure::none:
      case WriteFailure::other:
        report_page(OutcomeKind::page_not_opened, path, source_path, report);
        break;
    }
    return std::nullopt;
  }
  // Checked before anything is written: the page and the report would write over each other.
  const FileInfo& info = file->info();
  if (not_to_read.is_console(info.identity)) {
    report_page(OutcomeKind::page_is_console, path, source_path, report);
    return std::nullopt;
  }
  if (!info.is_regular) {
    report_page(OutcomeKind::page_not_regular, path, source_path, report);
    return std::nullopt;
  }
  if (info.identity == source) {
    report_page(OutcomeKind::page_is_source, path, source_path, report);
    return std::nullopt;
  }
  if (!file->truncate()) {
    report_page(OutcomeKind::page_not_opened, path, source_path, report);
    return std::nullopt;
  }
  return OpenedPage{std::move(path), std::move(file)};
}

}  // namespace vuq
