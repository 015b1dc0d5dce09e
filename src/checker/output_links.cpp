/*
 * Walks the output folder depth-first with a stack of folder paths, judging each entry without
 * following links: subfolders go back on the stack, and each link is followed once to tell whether
 * it leads nowhere, outside the output folder, or somewhere the system cannot place, each of which
 * adds a finding.
 */
#include "checker/output_links.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "converter/output_placement.h"

namespace vuq {

void check_links_inside_output(FileSystem& disk, std::vector<Finding>& findings) {
  std::vector<std::string> folders = {std::string(kOutputDirectoryName)};
  std::size_t looked_at = 0;
  // The cap is checked only between folders, so the folder being listed when it is reached is
  // still listed to its end.
  constexpr std::size_t kMostEntries = 100000;
  while (!folders.empty() && looked_at < kMostEntries) {
    const std::string folder = folders.back();
    folders.pop_back();
    disk.list_folder(folder, [&](std::string_view entry) {
      ++looked_at;
      const std::string path = folder + "/" + std::string(entry);
      // Not following links here keeps a link to a folder from being walked into.
      const PathKind kind = disk.kind_of_path(path, false);
      if (kind == PathKind::directory) {
        folders.push_back(path);
      } else if (kind == PathKind::link) {
        // A link that leads nowhere is settled here, before placement_of is asked.
        const bool leads_nowhere = disk.kind_of_path(path, true) == PathKind::missing;
        const Placement placement =
            leads_nowhere ? Placement::missing
                          : disk.placement_of(path, std::string(kOutputDirectoryName));
        if (leads_nowhere || placement == Placement::outside) {
          findings.push_back(file_finding(Check::link_outside, path,
                                          leads_nowhere
                                              ? "a link inside HTML/ that leads nowhere"
                                              : "a link inside HTML/ that leads outside it"));
        } else if (placement == Placement::unknown) {
          findings.push_back(
              file_finding(Check::check_failed, path,
                           "whether this link inside HTML/ leads outside it cannot be told: the "
                           "system did not answer"));
        }
      }
    });
  }
}

}  // namespace vuq
