#include "checker/import_names.h"

#include <algorithm>
#include <utility>

#include "checker/page_names.h"
#include "converter/output_name.h"
#include "io/path_parts.h"

namespace vuq {

// The name as the disk spells it, when it is there only in another letter case.
std::optional<std::string> ImportNames::spelling_on_disk(std::string_view name) {
  const std::string key(name);
  auto known = spellings_.find(key);
  if (known != spellings_.end()) return known->second;
  std::optional<std::string> spelling =
      listings_.look_up(".", name, disk_.path_rules().separators).other_case;
  spellings_.emplace(key, spelling);
  return spelling;
}

void ImportNames::check(std::string_view name, const LinePlace& place, std::size_t column,
                        bool read, std::vector<Finding>& findings) {
  const auto at = [&](Check check, std::size_t at_column, std::string message) {
    return line_finding(check, place.path, place.line, at_column, std::move(message));
  };
  const std::size_t first = name.find_first_not_of(" \t");
  const std::size_t last = name.find_last_not_of(" \t");
  if (first != 0 || last != name.size() - 1) {
    findings.push_back(at(
        Check::import_blanks, column,
        "the blanks around '" + std::string(name) + "' are part of the name the converter opens"));
  }
  // Windows's own names for its devices ("\\\\.\\CONIN$") have no other spelling.
  const bool device_namespace = name.substr(0, 4) == "\\\\.\\" || name.substr(0, 4) == "\\\\?\\";
  const std::size_t backslash = name.find('\\');
  if (backslash != std::string_view::npos && !device_namespace) {
    std::string forward(name);
    std::replace(forward.begin(), forward.end(), '\\', '/');
    Finding finding = at(Check::import_portability, column + backslash,
                         "a backslash separates folders on Windows only");
    // Where Windows finds the file in another letter case, the name the disk has is the one
    // that works on every system.
    const PathOnDisk on_disk = listings_.look_up(".", forward, "/");
    finding.notes.push_back("write '" + on_disk.other_case.value_or(forward) +
                            "', which works everywhere");
    findings.push_back(std::move(finding));
  } else if (read) {
    if (std::optional<std::string> spelling = spelling_on_disk(name)) {
      Finding finding = at(Check::import_portability, column,
                           "'" + std::string(name) +
                               "' is found only where letter "
                               "case does not count (Windows, macOS)");
      finding.notes.push_back("the disk spells it '" + *spelling + "'");
      findings.push_back(std::move(finding));
    }
  }
  // A file that is not read brings nothing into the page.
  if (!read) return;
  const std::string text(name);
  std::string why;
  // A device's own name ("\\\\.\\CON") is absolute too, but a device first.
  const bool windows = disk_.path_rules().device_names;
  const bool device =
      windows &&
      (device_namespace || (!is_absolute(text, disk_.path_rules()) && !is_valid_output_name(text)));
  if (device) {
    why = "a device";
  } else if (is_absolute(text, disk_.path_rules())) {
    why = "an absolute path";
  } else if (!without_parent_steps(text, disk_.path_rules().separators)) {
    why = "a '..' above the site folder";
  } else {
    switch (disk_.placement_of(text, ".")) {
      case Placement::outside:
        why = "a link that leads out of the site folder";
        break;
      case Placement::unknown:
        findings.push_back(at(Check::check_failed, column,
                              "whether the import '" + text +
                                  "' reads outside the site folder cannot be told: the system "
                                  "did not answer"));
        break;
      case Placement::inside:
      case Placement::missing:
        break;
    }
  }
  if (!why.empty()) {
    findings.push_back(at(Check::import_outside, column,
                          "the import reads '" + text + "', outside the site folder (" + why +
                              "): its text is published with the page"));
  }
}

}  // namespace vuq
