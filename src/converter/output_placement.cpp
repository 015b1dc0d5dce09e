#include "converter/output_placement.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "converter/output_name.h"
#include "platform/platform.h"

namespace vuq {

std::string output_path_for(std::string_view source_path) {
  std::string_view stem = source_path.substr(0, source_path.rfind('.'));
  std::string path(output_directory);
  path.append(stem);
  path.append(".html");
  return path;
}

namespace {

// Calls on_part for each component of the path, empty ones included.
template <typename OnPart>
void for_each_part(std::string_view path, std::string_view separators, OnPart&& on_part) {
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find_first_of(separators, start);
    if (end == std::string_view::npos) end = path.size();
    on_part(path.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

std::optional<std::string> without_parent_steps(std::string_view relative_path,
                                                std::string_view separators) {
  bool has_parent_step = false;
  for_each_part(relative_path, separators,
                [&](std::string_view part) { has_parent_step = has_parent_step || part == ".."; });
  if (!has_parent_step) return std::string(relative_path);

  std::vector<std::string_view> kept;
  bool climbs_out = false;
  for_each_part(relative_path, separators, [&](std::string_view part) {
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

void report_invalid_name(std::string_view path, Report& report) {
  report.error_line({"ERROR: OUTPUT FILE ", path, " IS NOT A VALID FILE NAME"});
}

}  // namespace

std::optional<OpenedPage> open_output_file(std::string_view source_path, const FileIdentity& source,
                                           FileSystem& files, Report& report) {
  std::string path = output_path_for(source_path);
  const std::string_view below = std::string_view(path).substr(output_directory.size());
  // A ".." is applied to the text, so that a link inside the output directory cannot lead the
  // page out of it: the system would follow the link before it applied the "..".
  std::optional<std::string> resolved = without_parent_steps(below, platform::path_separators());
  if (!resolved) {
    report.error_line({"ERROR: OUTPUT FILE ", path, " IS OUTSIDE THE OUTPUT DIRECTORY"});
    return std::nullopt;
  }
  // A device would take the page, and a ':' put it in a stream or on another drive.
  if (platform::has_device_names() && !is_valid_output_name(below)) {
    report_invalid_name(path, report);
    return std::nullopt;
  }
  const std::string opened_name =
      *resolved == below ? path : std::string(kOutputDirectoryName) + "/" + *resolved;
  std::unique_ptr<WritableFile> file = files.open_for_writing(opened_name);
  if (!file) {
    files.make_directory(std::string(kOutputDirectoryName));
    report.line({"Creating OUT directory ..."});
    file = files.open_for_writing(opened_name);
  }
  if (file && platform::has_device_names() && !file->info().is_regular) {
    report_invalid_name(path, report);
    return std::nullopt;
  }
  if (file && file->info().identity == source) {
    report.error_line({"ERROR: OUTPUT FILE ", path, " IS THE SOURCE FILE"});
    return std::nullopt;
  }
  if (!file || !file->empty()) {
    report.error_line({"ERROR: OUT DIRECTORY NOT FOUND. FAILED IN WRITING ", path});
    return std::nullopt;
  }
  return OpenedPage{std::move(path), std::move(file)};
}

}  // namespace vuq
