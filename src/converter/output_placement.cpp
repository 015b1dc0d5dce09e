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

// The folder below the output directory that a page goes into, named as the file system takes
// it; none for a page in the output directory itself.
std::optional<std::string> page_folder(std::string_view resolved_below,
                                       std::string_view separators) {
  const std::size_t last = resolved_below.find_last_of(separators);
  if (last == std::string_view::npos) return std::nullopt;
  std::string folder(kOutputDirectoryName);
  folder.push_back('/');
  folder.append(resolved_below.substr(0, last));
  return folder;
}

// Opens the page, making the output directory and trying once more when a first attempt fails
// for a reason that a missing directory could explain.
WritableOpening open_page(const std::string& name, std::string_view source_path, FileSystem& files,
                          Report& report) {
  WritableOpening opening = files.open_for_writing(name);
  if (!opening.file && opening.failure == WriteFailure::other) {
    files.make_directory(std::string(kOutputDirectoryName));
    report.tell({OutcomeKind::output_directory_made, kOutputDirectoryName, {source_path}});
    opening = files.open_for_writing(name);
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
  // below it that a site brought along may not lead the page anywhere else.
  const std::optional<std::string> folder = page_folder(*resolved, rules.separators);
  if (folder && files.leads_outside(*folder, std::string(kOutputDirectoryName))) {
    report_page(OutcomeKind::page_outside, path, source_path, report);
    return std::nullopt;
  }
  const std::string opened_name =
      *resolved == below ? path : std::string(kOutputDirectoryName) + "/" + *resolved;
  WritableOpening opening = open_page(opened_name, source_path, files, report);
  std::unique_ptr<WritableFile>& file = opening.file;
  if (!file) {
    switch (opening.failure) {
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
