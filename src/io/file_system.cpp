#include "io/file_system.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "io/open_descriptor.h"

namespace vuq {
namespace {

class SystemReadableFile final : public ReadableFile {
 public:
  explicit SystemReadableFile(OpenDescriptor file) : file_(std::move(file)) {}
  std::ptrdiff_t read(char* buffer, std::size_t size) override {
    return platform::read_some(file_.get(), buffer, size);
  }
  const FileInfo& info() const override { return file_.info(); }

 private:
  OpenDescriptor file_;
};

class SystemWritableFile final : public WritableFile {
 public:
  explicit SystemWritableFile(OpenDescriptor file) : file_(std::move(file)) {}
  bool write(std::string_view bytes) override { return platform::write_all(file_.get(), bytes); }
  bool close() override { return file_.close(); }
  const FileInfo& info() const override { return file_.info(); }
  // A page made just now holds nothing, and emptying it anyway would cost: some file systems
  // take a truncation as content replaced and write the file back at once when it is closed.
  bool truncate() override {
    const FileInfo& info = file_.info();
    return !info.is_regular || info.size == 0 || platform::truncate_file(file_.get());
  }

 private:
  OpenDescriptor file_;
};

// A folder held open for one lookup, closed however the lookup ends: it may run out of memory on
// the way.
struct HeldFolder {
  explicit HeldFolder(platform::Folder held) : folder(held) {}
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;
  ~HeldFolder() {
    if (folder != platform::kNoFolder) platform::close_folder(folder);
  }
  platform::Folder folder;
};

// The system takes a name up to its first NUL byte, which would open some other file.
bool can_be_named(const std::string& name) { return name.find('\0') == std::string::npos; }

// The rest of `path` after root's name and a separator; the whole of a relative path when root is
// "."; none when the path is not named below root.
std::optional<std::string_view> name_below(std::string_view path, std::string_view root) {
  const std::string_view separators = platform::path_separators();
  const bool absolute = !path.empty() && separators.find(path.front()) != std::string_view::npos;
  if (root == ".") return absolute ? std::nullopt : std::optional<std::string_view>(path);
  if (path.substr(0, root.size()) != root) return std::nullopt;
  if (path.size() == root.size()) return std::string_view();
  if (separators.find(path[root.size()]) == std::string_view::npos) return std::nullopt;
  return path.substr(root.size() + 1);
}

}  // namespace

std::optional<FileInfo> SystemFileSystem::standard_file_info(StandardFile file) {
  switch (file) {
    case StandardFile::input:
      return info_of(platform::kStandardInput);
    case StandardFile::output:
      return info_of(platform::kStandardOutput);
    case StandardFile::error:
      return info_of(platform::kStandardError);
  }
  return std::nullopt;
}

std::unique_ptr<ReadableFile> SystemFileSystem::open_for_reading(const std::string& name) {
  if (!can_be_named(name)) return nullptr;
  std::optional<OpenDescriptor> file = OpenDescriptor::adopt(platform::open_for_reading(name));
  // Some systems open a directory, only to fail on the first read.
  if (!file || file->info().is_directory) return nullptr;
  if (!file->info().is_regular) platform::wait_for_reads(file->get());
  return std::make_unique<SystemReadableFile>(std::move(*file));
}

ReadFailure SystemFileSystem::why_not_readable(const std::string& name) {
  return can_be_named(name) ? platform::why_not_readable(name) : ReadFailure::missing;
}

WritableOpening SystemFileSystem::open_for_writing(const std::string& name) {
  if (!can_be_named(name)) return {};
  const platform::WriteOpening opening = platform::open_for_writing(name);
  std::optional<OpenDescriptor> file = OpenDescriptor::adopt(opening.descriptor);
  if (!file) return {nullptr, opening.failure};
  return {std::make_unique<SystemWritableFile>(std::move(*file)), WriteFailure::none};
}

SystemFileSystem::~SystemFileSystem() { platform::close_folder(held_root_); }

WritableOpening SystemFileSystem::open_below(const std::string& root, const std::string& below) {
  if (!can_be_named(root) || !can_be_named(below)) return {};
  if (held_root_ == platform::kNoFolder || held_root_name_ != root) {
    platform::close_folder(held_root_);
    // A root that is missing now may be made before the next page: nothing is held for it.
    held_root_ = platform::open_folder(root);
    held_root_name_ = root;
    if (held_root_ == platform::kNoFolder) return {};
  }
  const platform::WriteOpening opening =
      platform::open_for_writing_beneath(held_root_, below, lookup_);
  std::optional<OpenDescriptor> file = OpenDescriptor::adopt(opening.descriptor);
  if (!file) return {nullptr, opening.failure};
  return {std::make_unique<SystemWritableFile>(std::move(*file)), WriteFailure::none};
}

Placement SystemFileSystem::placement_of(const std::string& path, const std::string& root) {
  if (!can_be_named(path) || !can_be_named(root)) return Placement::outside;
  const std::optional<std::string_view> below = name_below(path, root);
  if (!below) return Placement::outside;
  const HeldFolder root_folder(platform::open_folder(root));
  if (root_folder.folder == platform::kNoFolder) {
    // A root that is missing holds nothing, so nothing named below it is there.
    return platform::path_kind(root, true) == PathKind::missing ? Placement::missing
                                                                : Placement::unknown;
  }
  return platform::place_beneath(root_folder.folder, *below, lookup_);
}

void SystemFileSystem::make_directory(const std::string& name) { platform::make_directory(name); }

std::unique_ptr<WritableFile> SystemFileSystem::create_new_file(const std::string& name) {
  if (!can_be_named(name)) return nullptr;
  std::optional<OpenDescriptor> file = OpenDescriptor::adopt(platform::create_new_file(name));
  if (!file) return nullptr;
  return std::make_unique<SystemWritableFile>(std::move(*file));
}

PathKind SystemFileSystem::kind_of_path(const std::string& name, bool follow_link) {
  return can_be_named(name) ? platform::path_kind(name, follow_link) : PathKind::missing;
}

bool SystemFileSystem::list_folder(const std::string& name,
                                   const std::function<void(std::string_view)>& on_entry) {
  return can_be_named(name) && platform::list_folder(name, on_entry);
}

bool SystemFileSystem::replace_file(const std::string& from, const std::string& to) {
  return can_be_named(from) && can_be_named(to) && platform::replace_file(from, to);
}

bool SystemFileSystem::remove_file(const std::string& name) {
  return can_be_named(name) && platform::remove_file(name);
}

bool SystemFileSystem::remove_empty_folder(const std::string& name) {
  return can_be_named(name) && platform::remove_empty_folder(name);
}

}  // namespace vuq
