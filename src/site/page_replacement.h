#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "directives/files_not_to_read.h"
#include "io/file_system.h"

namespace vuq {

// What became of the page of one conversion.
enum class PageReplacement {
  not_opened,  // the conversion opened no page of its own
  replaced,    // the new page stands under the page's name
  kept_old,    // the page was not kept: whatever stood under its name still does
  failed,      // the new page could not be given the page's name; the old one stands
};

// The disk as one conversion sees it, but for its page, which it writes under a temporary name
// in the page's folder; finish() then renames it over the page, so that a reader finds the old
// page or the new one whole, never a part. The page is the first file the conversion opens below
// a root. Where something other than a file stands under the page's name (a link, a folder, a
// device), or the file the console report goes to, the conversion is given that name itself, to
// refuse as the converter refuses it: a rename would take the report's file away from it. The old
// page, opened for reading while the new one is written, opens as the new one, which the
// converter refuses to import into itself.
class PageReplacingFileSystem final : public FileSystem {
 public:
  PageReplacingFileSystem(FileSystem& disk, const FilesNotToRead& not_to_read)
      : disk_(disk), not_to_read_(not_to_read) {}

  // The temporary name of a page: in its folder, hidden where a leading dot hides a name.
  static std::string temporary_name(std::string_view page, std::string_view separators);

  // Ends the conversion's page: renamed over the page when `keep`, removed otherwise. The next
  // conversion may then start.
  PageReplacement finish(bool keep);

  PathRules path_rules() const override { return disk_.path_rules(); }
  std::optional<FileInfo> standard_file_info(StandardFile file) override {
    return disk_.standard_file_info(file);
  }
  std::unique_ptr<ReadableFile> open_for_reading(const std::string& name) override;
  ReadFailure why_not_readable(const std::string& name) override {
    return disk_.why_not_readable(name);
  }
  WritableOpening open_for_writing(const std::string& name) override {
    return disk_.open_for_writing(name);
  }
  WritableOpening open_below(const std::string& root, const std::string& below) override;
  Placement placement_of(const std::string& path, const std::string& root) override {
    return disk_.placement_of(path, root);
  }
  void make_directory(const std::string& name) override { disk_.make_directory(name); }
  std::unique_ptr<WritableFile> create_new_file(const std::string& name) override {
    return disk_.create_new_file(name);
  }
  PathKind kind_of_path(const std::string& name, bool follow_link) override {
    return disk_.kind_of_path(name, follow_link);
  }
  bool list_folder(const std::string& name,
                   const std::function<void(std::string_view)>& on_entry) override {
    return disk_.list_folder(name, on_entry);
  }
  bool replace_file(const std::string& from, const std::string& to) override {
    return disk_.replace_file(from, to);
  }
  bool remove_file(const std::string& name) override { return disk_.remove_file(name); }
  bool remove_folder(const std::string& name) override { return disk_.remove_folder(name); }
  std::optional<FileStamp> stamp_of(const std::string& name) override {
    return disk_.stamp_of(name);
  }

 private:
  // The page being written, by the names the disk knows it under.
  struct Redirect {
    std::string page;
    std::string temporary;
    std::optional<FileIdentity> old_page;  // none where there was none
  };

  FileSystem& disk_;
  const FilesNotToRead& not_to_read_;
  std::optional<Redirect> redirect_;
};

}  // namespace vuq
