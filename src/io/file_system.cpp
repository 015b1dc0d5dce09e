#include "io/file_system.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "io/file.h"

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
  bool empty() override {
    const FileInfo& info = file_.info();
    return !info.is_regular || info.size == 0 || platform::truncate_file(file_.get());
  }

 private:
  OpenDescriptor file_;
};

// The system takes a name up to its first NUL byte, which would open some other file.
bool can_be_named(const std::string& name) { return name.find('\0') == std::string::npos; }

}  // namespace

std::unique_ptr<ReadableFile> SystemFileSystem::open_for_reading(const std::string& name) {
  if (!can_be_named(name)) return nullptr;
  std::optional<OpenDescriptor> file = OpenDescriptor::adopt(platform::open_for_reading(name));
  // Some systems open a directory, only to fail on the first read.
  if (!file || file->info().is_directory) return nullptr;
  return std::make_unique<SystemReadableFile>(std::move(*file));
}

std::unique_ptr<WritableFile> SystemFileSystem::open_for_writing(const std::string& name) {
  if (!can_be_named(name)) return nullptr;
  std::optional<OpenDescriptor> file = OpenDescriptor::adopt(platform::open_for_writing(name));
  if (!file) return nullptr;
  return std::make_unique<SystemWritableFile>(std::move(*file));
}

void SystemFileSystem::make_directory(const std::string& name) { platform::make_directory(name); }

}  // namespace vuq
