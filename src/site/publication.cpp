#include "site/publication.h"

#include <algorithm>
#include <set>
#include <utility>

#include "site/used_files.h"

namespace vuq {
namespace {

constexpr std::string_view kListHeading = "# vuq2html-site publish 1: the files it put here\n";

// The paths of the list; none where it is missing or does not parse, so that nothing is taken
// for a file of an earlier publish that the list cannot prove it wrote.
std::set<std::string> read_list(FileSystem& files, const std::string& name) {
  const std::optional<std::string> text = read_whole_file(files, name);
  std::set<std::string> paths;
  if (!text || text->compare(0, kListHeading.size(), kListHeading) != 0) return paths;
  std::size_t start = kListHeading.size();
  while (start < text->size()) {
    const std::size_t end = text->find('\n', start);
    if (end == std::string::npos) return {};  // cut off: not written whole
    if (end > start) paths.insert(text->substr(start, end - start));
    start = end + 1;
  }
  return paths;
}

class Publisher {
 public:
  Publisher(FileSystem& files, const std::string& folder)
      : files_(files), folder_(folder), separators_(files.path_rules().separators) {}

  void run(const std::vector<PublishedFile>& published) {
    const std::string list_name = in_folder(std::string(kPublishedListName));
    make_folder(folder_);
    const std::set<std::string> earlier = read_list(files_, list_name);
    std::set<std::string> now;
    for (const PublishedFile& file : published) {
      const bool ours = earlier.count(file.path) != 0;
      if (place(file, ours)) now.insert(file.path);
    }
    for (const std::string& path : earlier) {
      if (now.count(path) != 0) continue;
      const std::string name = in_folder(path);
      if (files_.kind_of_path(name, false) == PathKind::missing) continue;
      if (files_.remove_file(name)) {
        ++counts.removed;
        emptied_.insert(path);
      } else {
        now.insert(path);  // still there: a later publish tries again
      }
    }
    remove_emptied_folders();
    std::string list(kListHeading);
    for (const std::string& path : now) list += path + "\n";
    counts.list_written = write_in_place(list_name, list);
  }

  PublishCounts counts;

 private:
  std::string in_folder(const std::string& path) const { return folder_ + "/" + path; }

  // The folders that held a removed file, where they now hold nothing: deepest first, so that a
  // folder emptied by its sub-folder's removal goes too. One that holds anything stays.
  void remove_emptied_folders() {
    std::set<std::string> folders;
    for (const std::string& path : emptied_) {
      for (std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
           slash = path.rfind('/', slash - 1)) {
        folders.insert(path.substr(0, slash));
      }
    }
    std::vector<std::string> deepest_first(folders.begin(), folders.end());
    std::sort(deepest_first.begin(), deepest_first.end(),
              [](const std::string& a, const std::string& b) {
                return std::count(a.begin(), a.end(), '/') > std::count(b.begin(), b.end(), '/');
              });
    for (const std::string& folder : deepest_first) {
      static_cast<void>(files_.remove_folder(in_folder(folder)));
    }
  }

  void make_folder(const std::string& name) {
    if (made_.count(name) != 0) return;
    if (files_.kind_of_path(name, true) == PathKind::missing) files_.make_directory(name);
    made_.insert(name);
  }

  void make_folders_for(const std::string& path) {
    for (std::size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
      make_folder(in_folder(path.substr(0, slash)));
    }
  }

  // False where the file is not the publish's own: another stands in its way.
  bool place(const PublishedFile& file, bool ours) {
    const std::string name = in_folder(file.path);
    const PathKind kind = files_.kind_of_path(name, false);
    if (kind != PathKind::missing && !ours) {
      counts.foreign.push_back(file.path);
      return false;
    }
    std::optional<std::string> bytes = file.bytes;
    if (!file.from.empty()) bytes = read_whole_file(files_, file.from);
    if (!bytes) {
      counts.not_written.push_back(file.path);
      return kind != PathKind::missing;
    }
    if (kind == PathKind::file && read_whole_file(files_, name) == bytes) {
      ++counts.unchanged;
      return true;
    }
    make_folders_for(file.path);
    if (write_in_place(name, *bytes)) {
      ++counts.copied;
    } else {
      counts.not_written.push_back(file.path);
    }
    return true;
  }

  bool write_in_place(const std::string& name, std::string_view bytes) {
    const std::string temporary = temporary_name(name);
    // A temporary file left by a publish that was stopped is of no use: its name is this
    // program's own.
    if (files_.kind_of_path(temporary, false) == PathKind::file) {
      static_cast<void>(files_.remove_file(temporary));
    }
    std::unique_ptr<WritableFile> file = files_.create_new_file(temporary);
    if (!file) return false;
    const bool written = file->write(bytes);
    const bool closed = file->close();
    file.reset();
    if (written && closed && files_.replace_file(temporary, name)) return true;
    static_cast<void>(files_.remove_file(temporary));
    return false;
  }

  // In the file's folder, hidden where a leading dot hides a name.
  std::string temporary_name(const std::string& name) const {
    const std::size_t last_separator = name.find_last_of(separators_);
    const std::size_t start = last_separator == std::string::npos ? 0 : last_separator + 1;
    return name.substr(0, start) + "." + name.substr(start) + ".vuq2html-publish.tmp";
  }

  FileSystem& files_;
  const std::string folder_;
  const std::string_view separators_;
  std::set<std::string> made_;
  std::set<std::string> emptied_;  // the files removed, by their paths below the folder
};

}  // namespace

std::string_view top_index_page() {
  return "<!DOCTYPE html>\n"
         "<html>\n"
         "<head>\n"
         "<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"refresh\" content=\"0; url=HTML/index.html\">\n"
         "<title>Redirecting</title>\n"
         "</head>\n"
         "<body>\n"
         "<p><a href=\"HTML/index.html\">Go to the site's first page</a></p>\n"
         "</body>\n"
         "</html>\n";
}

PublishCounts publish_files(FileSystem& files, const std::string& folder,
                            const std::vector<PublishedFile>& published) {
  Publisher publisher(files, folder);
  publisher.run(published);
  return std::move(publisher.counts);
}

}  // namespace vuq
