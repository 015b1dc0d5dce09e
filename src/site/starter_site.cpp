/*
 * Writes the starter site's files into a folder that is missing or empty. refusal_of first checks
 * the folder, or makes it. write_starter_site then makes the folders each file lies in, once each
 * and outermost first, and creates each file new. It stops at the first failure and reports how
 * many files were written in full.
 */
#include "site/starter_site.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/path_parts.h"

namespace vuq {
namespace {

using Result = StarterOutcome::Result;

StarterOutcome stopped(Result result, std::string path, std::size_t files_written = 0) {
  return {result, std::move(path), files_written};
}

// Why the folder cannot take the starter site; none when it can, once made if it was missing.
std::optional<StarterOutcome> refusal_of(FileSystem& files, const std::string& folder) {
  // Links are followed here, so a link to an empty folder is taken as that folder.
  switch (files.kind_of_path(folder, true)) {
    case PathKind::missing:
      // Whether the folder was made is judged by looking at the path again, not by the call.
      files.make_directory(folder);
      if (files.kind_of_path(folder, true) != PathKind::directory) {
        return stopped(Result::folder_not_made, folder);
      }
      return std::nullopt;
    case PathKind::directory: {
      bool holds_anything = false;
      // A single name in the listing is enough for the folder to count as not empty.
      if (!files.list_folder(folder, [&](std::string_view) { holds_anything = true; })) {
        return stopped(Result::not_listed, folder);
      }
      if (holds_anything) return stopped(Result::not_empty, folder);
      return std::nullopt;
    }
    default:
      return stopped(Result::not_a_folder, folder);
  }
}

// The folders that lead to the file, below the site's folder, outermost first: "a/b/c.txt" gives
// "a" and "a/b".
std::vector<std::string> folders_of(std::string_view path) {
  std::vector<std::string> folders;
  // Each '/' ends one folder, so a path with no '/' gives no folders.
  for (std::size_t slash = path.find('/'); slash != std::string_view::npos;
       slash = path.find('/', slash + 1)) {
    folders.emplace_back(path.substr(0, slash));
  }
  return folders;
}

bool write_whole_file(FileSystem& files, const std::string& name, std::string_view bytes) {
  std::unique_ptr<WritableFile> file = files.create_new_file(name);
  if (!file) return false;
  const bool written = file->write(bytes);
  // The file is closed even after a failed write, and both the write and the close must succeed.
  return file->close() && written;
}

}  // namespace

StarterOutcome write_starter_site(FileSystem& files, const std::string& folder,
                                  const std::vector<StarterFile>& starter) {
  if (std::optional<StarterOutcome> refusal = refusal_of(files, folder)) return *refusal;
  std::set<std::string> folders_made;
  std::size_t files_written = 0;
  for (const StarterFile& file : starter) {
    for (const std::string& below : folders_of(file.path)) {
      // A folder shared by several files is made and checked only once.
      if (!folders_made.insert(below).second) continue;
      const std::string name = joined_path(folder, below);
      files.make_directory(name);
      // Links are not followed here, so a link standing where a folder should be stops the
      // writing.
      if (files.kind_of_path(name, false) != PathKind::directory) {
        return stopped(Result::folder_not_made, name, files_written);
      }
    }
    const std::string name = joined_path(folder, file.path);
    if (!write_whole_file(files, name, file.bytes)) {
      return stopped(Result::file_not_written, name, files_written);
    }
    ++files_written;
  }
  return stopped(Result::written, folder, files_written);
}

}  // namespace vuq
