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

std::optional<std::string> without_parent_steps(std::string_view relative_path,
                                                std::string_view separators) {
  bool has_parent_step = false;
  for_each_path_part(relative_path, separators, [&](std::string_view part) {
    has_parent_step = has_parent_step || part == "..";
  });
  if (!has_parent_step) return std::string(relative_path);

  std::vector<std::string_view> kept;
  bool climbs_out = false;
  for_each_path_part(relative_path, separators, [&](std::string_view part) {
    if (part == "..") {
      if (kept.empty()) {
        climbs_out = true;
      } else {
        kept.pop_back();
      }
    } else if (!part.empty() && part != ".") {
      kept.push_back(part);
    }
  });
  if (climbs_out) return std::nullopt;
  std::string joined;
  for (std::string_view part : kept) {
    if (!joined.empty()) joined.push_back('/');
    joined.append(part);
  }
  return joined;
}

namespace {

void report_refused(std::string_view path, std::string_view why, Report& report) {
  report.error({"ERROR: OUTPUT FILE ", path, why});
}

// The one message for every page that cannot be opened or emptied for a reason of its own.
void report_not_written(std::string_view path, Report& report) {
  report.error({"ERROR: OUT DIRECTORY NOT FOUND. FAILED IN WRITING ", path});
}

constexpr std::string_view kOutside = " IS OUTSIDE THE OUTPUT DIRECTORY";
constexpr std::string_view kNotARegularFile = " IS NOT A REGULAR FILE";

// Opens the page, making the output directory and trying once more when a first attempt fails
// for a reason that a missing directory could explain.
WritableOpening open_page(const std::string& below, FileSystem& files, Report& report) {
  const std::string root(kOutputDirectoryName);
  WritableOpening opening = files.open_below(root, below);
  if (!opening.file && opening.failure == WriteFailure::other) {
    files.make_directory(root);
    report.line({"Creating OUT directory ..."});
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
    report_refused(path, kOutside, report);
    return std::nullopt;
  }
  // A device would take the page, and a ':' put it in a stream or on another drive.
  if (rules.device_names && !is_valid_output_name(below)) {
    report_refused(path, " IS NOT A VALID FILE NAME", report);
    return std::nullopt;
  }
  // The output directory itself may be a link (to a web server's folder, say), but a folder
  // below it that a site brought along may not lead the page anywhere else; the page is looked up
  // from the output directory in the one step that opens it, so that no folder can be swapped
  // between a look and the open.
  WritableOpening opening = open_page(*resolved, files, report);
  std::unique_ptr<WritableFile>& file = opening.file;
  if (!file) {
    switch (opening.failure) {
      case WriteFailure::outside:
        report_refused(path, kOutside, report);
        break;
      case WriteFailure::link:
        report_refused(path, " IS A LINK", report);
        break;
      case WriteFailure::not_a_file:
        report_refused(path, kNotARegularFile, report);
        break;
      case WriteFailure::none:
      case WriteFailure::other:
        report_not_written(path, report);
        break;
    }
    return std::nullopt;
  }
  // Checked before anything is written: the page and the report would write over each other.
  const FileInfo& info = file->info();
  if (not_to_read.is_console(info.identity)) {
    report_refused(path, " IS THE CONSOLE OUTPUT", report);
    return std::nullopt;
  }
  if (!info.is_regular) {
    report_refused(path, kNotARegularFile, report);
    return std::nullopt;
  }
  if (info.identity == source) {
    report_refused(path, " IS THE SOURCE FILE", report);
    return std::nullopt;
  }
  if (!file->truncate()) {
    report_not_written(path, report);
    return std::nullopt;
  }
  return OpenedPage{std::move(path), std::move(file)};
}

}  // namespace vuq
