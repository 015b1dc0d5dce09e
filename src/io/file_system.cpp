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

// The system takes a name up to its first NUL byte, which would open some other file.
bool can_be_named(const std::string& name) { return name.find('\0') == std::string::npos; }

// Whether a real path is the folder's own or one below it.
bool lies_within(std::string_view path, std::string_view folder) {
  if (path.substr(0, folder.size()) != folder) return false;
  if (path.size() == folder.size()) return true;
  const std::string_view separators = platform::path_separators();
  const bool folder_ends_with_separator =
      !folder.empty() && separators.find(folder.back()) != std::string_view::npos;
  return folder_ends_with_separator ||
         separators.find(path[folder.size()]) != std::string_view::npos;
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

WritableOpening SystemFileSystem::open_for_writing(const std::string& name) {
  if (!can_be_named(name)) return {};
  const platform::WriteOpening opening = platform::open_for_writing(name);
  std::optional<OpenDescriptor> file = OpenDescriptor::adopt(opening.descriptor);
  if (!file) return {nullptr, opening.failure};
  return {std::make_unique<SystemWritableFile>(std::move(*file)), WriteFailure::none};
}

bool SystemFileSystem::leads_outside(const std::string& folder, const std::string& root) {
  using Outcome = platform::RealPath::Outcome;
  auto key = std::make_pair(folder, root);
  auto known = folders_outside_.find(key);
  if (known != folders_outside_.end()) return known->second;
  const platform::RealPath real_folder = platform::real_path(folder);
  // Missing: opening a page in it fails on its own. It may be made later in the run, so the
  // answer is not kept.
  if (real_folder.outcome == Outcome::missing) return false;
  const platform::RealPath real_root = platform::real_path(root);
  if (real_folder.outcome != Outcome::found || real_root.outcome != Outcome::found) return true;
  const bool outside = !lies_within(real_folder.path, real_root.path);
  folders_outside_.emplace(std::move(key), outside);
  return outside;
}

void SystemFileSystem::make_directory(const std::string& name) { platform::make_directory(name); }

PathKind SystemFileSystem::kind_of_path(const std::string& name, bool follow_link) {
  return can_be_named(name) ? platform::path_kind(name, follow_link) : PathKind::missing;
}

bool SystemFileSystem::list_folder(const std::string& name,
                                   const std::function<void(std::string_view)>& on_entry) {
  return can_be_named(name) && platform::list_folder(name, on_entry);
}

}  // namespace vuq
