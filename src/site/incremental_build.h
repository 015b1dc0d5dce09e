#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_system.h"
#include "site/build_state.h"

namespace vuq {

// The disk as a conversion sees it, which notes every file the conversion opens for reading,
// stamped before it is read: a change made while it is read then shows in the next build.
class ReadRecordingFileSystem final : public FileSystem {
 public:
  explicit ReadRecordingFileSystem(FileSystem& disk) : disk_(disk) {}

  // The files read since the last call, in the order first read, each once.
  std::vector<ReadRecord> take_reads();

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
  WritableOpening open_below(const std::string& root, const std::string& below) override {
    return disk_.open_below(root, below);
  }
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
  FileSystem& disk_;
  std::vector<ReadRecord> reads_;
};

// What became of a page of the last build whose source is gone.
enum class GonePage {
  removed,      // it was as written, and is removed
  kept,         // it was changed since it was written, and is left
  missing,      // it is not there any more
  not_removed,  // the system did not remove it
};

// What the last build wrote and what this one does: which pages are up to date, the record of
// each page converted, and which pages of the last build are gone.
class IncrementalBuild {
 public:
  // Reads the state the last build left. A state that is missing or does not parse trusts no
  // page: each is converted, and none is removed. One written by another program than `program`
  // has every page converted, and still tells which pages it wrote.
  IncrementalBuild(FileSystem& disk, const std::string& program);

  // Whether the page of the source stands as written from what its sources hold now: neither the
  // page nor any file its conversion read changed since. Its record is then kept.
  bool is_up_to_date(const std::string& source, const std::string& page);
  // Records the page just put in place, with what its conversion read. A page whose conversion
  // told of a warning or an error is not recorded, so the next build converts it again and tells
  // it again.
  void record(const std::string& source, const std::string& page, std::vector<ReadRecord> reads,
              bool told_nothing);
  // Removes each page the last build wrote whose source is not among `sources`, with the folders
  // below the output folder this leaves empty; calls on_gone with each page, and what became of it.
  void remove_gone(const std::vector<std::string>& sources,
                   const std::function<void(const std::string&, GonePage)>& on_gone);
  // Writes the new state where it says anything the old did not; false when it could not be
  // written.
  bool save();

 private:
  bool stands_as_written(const PageRecord& record);
  bool read_unchanged(const ReadRecord& read);
  bool is_racy(const FileStamp& stamp) const { return stamp.modified >= state_written_; }
  void remove_empty_folders(const std::string& page);

  FileSystem& disk_;
  std::map<std::string, PageRecord> old_pages_;  // by source; empty where no state is trusted
  std::string old_text_;
  std::int64_t state_written_;
  bool same_program_ = false;
  BuildState new_state_;
};

}  // namespace vuq
