/*
 * Writes one conversion's page under a temporary name beside it and renames it over the page in
 * finish(). open_below sets redirect_ when it sends the page to the temporary name,
 * open_for_reading turns a read of the old page into a read of that temporary file, and finish
 * clears redirect_ so the next conversion starts with none.
 */
#include "site/page_replacement.h"

#include <cstddef>
#include <utility>

namespace vuq {

std::string PageReplacingFileSystem::temporary_name(std::string_view page,
                                                    std::string_view separators) {
  // Example: "a/b.html" with "/" finds the separator at 1, so name_start is 2 and the result is
  // "a/.b.html.tmp"; "b.html" with no separator gives ".b.html.tmp".
  const std::size_t last_separator = page.find_last_of(separators);
  const std::size_t name_start = last_separator == std::string_view::npos ? 0 : last_separator + 1;
  std::string name(page.substr(0, name_start));
  name += '.';
  name += page.substr(name_start);
  name += ".tmp";
  return name;
}

WritableOpening PageReplacingFileSystem::open_below(const std::string& root,
                                                    const std::string& below) {
  // The converter tries the page a second time once it has made the output folder.
  if (redirect_ && redirect_->page != root + "/" + below) return disk_.open_below(root, below);
  const std::string page = root + "/" + below;
  const PathKind standing = disk_.kind_of_path(page, false);
  // A link, folder or device under the page's name is opened as it stands, with no redirect, so
  // the converter meets and refuses it itself.
  if (standing != PathKind::missing && standing != PathKind::file) {
    return disk_.open_below(root, below);
  }
  std::optional<FileIdentity> old_identity;
  if (standing == PathKind::file) {
    // Opening does not empty the file: unless it is the console, it is closed as it was.
    WritableOpening old_page = disk_.open_below(root, below);
    if (old_page.file) {
      old_identity = old_page.file->info().identity;
      // The console's file is handed back as it was opened, and redirect_ stays unset, so finish
      // then reports not_opened.
      if (not_to_read_.is_console(*old_identity)) return old_page;
    }
  }
  const std::string temporary_below = temporary_name(below, disk_.path_rules().separators);
  redirect_ = Redirect{page, root + "/" + temporary_below, old_identity};
  return disk_.open_below(root, temporary_below);
}

std::unique_ptr<ReadableFile> PageReplacingFileSystem::open_for_reading(const std::string& name) {
  std::unique_ptr<ReadableFile> file = disk_.open_for_reading(name);
  // Compared by file identity, not by name, so the old page is caught under whatever name reaches
  // it; with no old page nothing is redirected.
  if (file && redirect_ && redirect_->old_page && file->info().identity == *redirect_->old_page) {
    return disk_.open_for_reading(redirect_->temporary);
  }
  return file;
}

PageReplacement PageReplacingFileSystem::finish(bool keep) {
  if (!redirect_) return PageReplacement::not_opened;
  // redirect_ is cleared before any disk call, so the next conversion starts fresh whatever the
  // rename does.
  const Redirect redirect = std::move(*redirect_);
  redirect_.reset();
  if (keep && disk_.replace_file(redirect.temporary, redirect.page)) {
    return PageReplacement::replaced;
  }
  // Reached when not keeping or when the rename failed; the temporary is removed either way and a
  // failed removal is ignored.
  static_cast<void>(disk_.remove_file(redirect.temporary));
  return keep ? PageReplacement::failed : PageReplacement::kept_old;
}

}  // namespace vuq
