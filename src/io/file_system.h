#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "io/channels.h"
#include "io/file_info.h"
#include "platform/platform.h"

namespace vuq {

using platform::Placement;

// A file opened for reading, with what the system says about it.
class ReadableFile : public ByteSource {
 public:
  virtual const FileInfo& info() const = 0;
};

// A file opened for writing. It keeps its content until it is emptied.
class WritableFile : public ByteSink {
 public:
  virtual const FileInfo& info() const = 0;
  // Empties the file; false when that fails. A file that holds nothing, a device or a pipe is
  // left as it is.
  [[nodiscard]] virtual bool truncate() = 0;
  // False when the bytes written may not have reached the file: a failure that shows only now.
  [[nodiscard]] virtual bool close() = 0;
};

// A file opened for writing, or why it was not.
struct WritableOpening {
  std::unique_ptr<WritableFile> file;  // none when it was not opened
  WriteFailure failure = WriteFailure::other;
};

// The three files a process starts with.
enum class StandardFile { input, output, error };

// How the system names files: what separates the components of a path, and whether a name can
// stand for a device (NUL, COM1) and a ':' for a drive or a stream, as on Windows.
struct PathRules {
  std::string_view separators;
  bool device_names;
};

// Where files are opened by name and the output directory is made. The program uses the one
// over the operating system; tests use one in memory that records every step and can fail any
// of them.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The rules of the system the files are on; a test can give those of another.
  virtual PathRules path_rules() const = 0;
  // What the system says about one of the process's standard files; none when it cannot say.
  virtual std::optional<FileInfo> standard_file_info(StandardFile file) = 0;
  // None when the file cannot be opened or is a directory.
  virtual std::unique_ptr<ReadableFile> open_for_reading(const std::string& name) = 0;
  // Why open_for_reading() gave none for the name, asked after it did; see
  // platform::why_not_readable.
  virtual ReadFailure why_not_readable(const std::string& name) = 0;
  // Created when missing, not yet emptied. A name that is a link is not followed, and a pipe is
  // not waited for: each is refused, with its reason.
  virtual WritableOpening open_for_writing(const std::string& name) = 0;
  // Opens, as open_for_writing does, the file named `below` inside the folder `root`. Every link
  // on the way is followed, but none may lead out of root: such a name is refused as
  // WriteFailure::outside. Root itself may be a link. `below` holds no "..".
  virtual WritableOpening open_below(const std::string& root, const std::string& below) = 0;
  // Where `path`, a file, folder or link named below `root` (root's name, a separator, the rest;
  // any relative name when root is "."), lies once every link on its way is followed, the last
  // too: inside root, outside it, missing, or unknown where the system failed to answer.
  virtual Placement placement_of(const std::string& path, const std::string& root) = 0;
  // Whether it worked shows when a file is next opened in it.
  virtual void make_directory(const std::string& name) = 0;
  // A file made where nothing stands yet, in a folder that is there; none when the name is taken
  // (by a link too, which is not followed) or the file cannot be made. What is written to it
  // reaches the file byte for byte, on every system: no line end is changed.
  virtual std::unique_ptr<WritableFile> create_new_file(const std::string& name) = 0;
  // What the name stands for, asked without opening it; see platform::path_kind.
  virtual PathKind kind_of_path(const std::string& name, bool follow_link) = 0;
  // Each name in a folder, one at a time; false when it cannot be listed.
  virtual bool list_folder(const std::string& name,
                           const std::function<void(std::string_view)>& on_entry) = 0;
  // Gives the file `from` the name `to`, in the same folder, in one step: whoever opens `to`
  // finds the file it replaces or the new one whole. False when it was not renamed, as by a file
  // system that changes nothing on the disk, which need not say more.
  virtual bool replace_file(const std::string& /*from*/, const std::string& /*to*/) {
    return false;
  }
  // False when the file was not removed.
  virtual bool remove_file(const std::string& /*name*/) { return false; }
  // False when the folder was not removed, as where it holds anything.
  virtual bool remove_empty_folder(const std::string& /*name*/) { return false; }
};

// The operating system's files.
class SystemFileSystem final : public FileSystem {
 public:
  // How names below a held folder are looked up; a test may have the walk of components do what
  // the kernel could, or act between its steps.
  explicit SystemFileSystem(platform::BeneathLookup lookup = {}) : lookup_(std::move(lookup)) {}
  ~SystemFileSystem() override;
  SystemFileSystem(const SystemFileSystem&) = delete;
  SystemFileSystem& operator=(const SystemFileSystem&) = delete;

  PathRules path_rules() const override {
    return {platform::path_separators(), platform::has_device_names()};
  }
  std::optional<FileInfo> standard_file_info(StandardFile file) override;
  std::unique_ptr<ReadableFile> open_for_reading(const std::string& name) override;
  ReadFailure why_not_readable(const std::string& name) override;
  WritableOpening open_for_writing(const std::string& name) override;
  WritableOpening open_below(const std::string& root, const std::string& below) override;
  Placement placement_of(const std::string& path, const std::string& root) override;
  void make_directory(const std::string& name) override;
  std::unique_ptr<WritableFile> create_new_file(const std::string& name) override;
  PathKind kind_of_path(const std::string& name, bool follow_link) override;
  bool list_folder(const std::string& name,
                   const std::function<void(std::string_view)>& on_entry) override;
  bool replace_file(const std::string& from, const std::string& to) override;
  bool remove_file(const std::string& name) override;
  bool remove_empty_folder(const std::string& name) override;

 private:
  platform::BeneathLookup lookup_;
  // The root of open_below, held from its first use to the end: a page named below it is looked
  // up from the folder that was there then, whatever its name leads to later. Only the folder is
  // kept, never an answer about a name.
  std::string held_root_name_;
  platform::Folder held_root_ = platform::kNoFolder;
};

}  // namespace vuq
