#include "checker/dry_run_file_system.h"

#include <algorithm>
#include <utility>

#include "io/path_parts.h"

namespace vuq {

bool MemoryPage::add_line(std::string_view bytes) {
  if (too_large_ || text_.size() + bytes.size() > limit_) {
    too_large_ = true;
    return false;
  }
  line_starts_.push_back(text_.size());
  text_.append(bytes);
  return true;
}

void MemoryPage::clear() {
  text_.clear();
  line_starts_.clear();
  too_large_ = false;
}

std::size_t MemoryPage::line_at(std::size_t offset) const {
  const auto after = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
  return after == line_starts_.begin() ? 0
                                       : static_cast<std::size_t>(after - line_starts_.begin()) - 1;
}

namespace {

// Passes the file's bytes on, noting what shows that it is UTF-16.
class WatchedFile final : public ReadableFile {
 public:
  WatchedFile(std::unique_ptr<ReadableFile> file, ReadRecord& record, std::size_t limit)
      : file_(std::move(file)), record_(record), left_(limit) {}

  // A file that goes on past the limit (a device that never ends, say) ends there, so that no
  // line of it can take all memory.
  std::ptrdiff_t read(char* buffer, std::size_t size) override {
    if (left_ == 0) {
      record_.cut_off = true;
      return 0;
    }
    const std::ptrdiff_t count = file_->read(buffer, std::min(size, left_));
    if (count > 0) {
      left_ -= static_cast<std::size_t>(count);
      watch(std::string_view(buffer, static_cast<std::size_t>(count)));
    }
    return count;
  }
  const FileInfo& info() const override { return file_->info(); }

 private:
  void watch(std::string_view bytes) {
    if (first_read_) {
      first_read_ = false;
      record_.byte_order_mark =
          bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
    }
    if (record_.nul_line != 0) return;
    const std::size_t nul = bytes.find('\0');
    const std::string_view counted = bytes.substr(0, nul);
    lines_ += static_cast<std::size_t>(std::count(counted.begin(), counted.end(), '\n'));
    if (nul != std::string_view::npos) record_.nul_line = lines_ + 1;
  }

  std::unique_ptr<ReadableFile> file_;
  ReadRecord& record_;
  std::size_t left_;
  bool first_read_ = true;
  std::size_t lines_ = 0;
};

// A file that is held open but never read: it reads as empty.
class WithheldFile final : public ReadableFile {
 public:
  explicit WithheldFile(std::unique_ptr<ReadableFile> file) : file_(std::move(file)) {}
  std::ptrdiff_t read(char*, std::size_t) override { return 0; }
  const FileInfo& info() const override { return file_->info(); }

 private:
  std::unique_ptr<ReadableFile> file_;
};

class MemoryPageFile final : public WritableFile {
 public:
  MemoryPageFile(MemoryPage& page, const FileInfo& info) : page_(page), info_(info) {}
  bool write(std::string_view bytes) override { return page_.add_line(bytes); }
  const FileInfo& info() const override { return info_; }
  bool truncate() override { return true; }
  // Memory has nothing left to flush.
  bool close() override { return true; }

 private:
  MemoryPage& page_;
  FileInfo info_;
};

// A folder's name without empty or "." components: "HTML//./" and "HTML" are one folder.
std::string folder_key(std::string_view name, std::string_view separators) {
  std::string key;
  for_each_path_part(name, separators, [&](std::string_view part) {
    if (part.empty() || part == ".") return;
    if (!key.empty()) key.push_back('/');
    key.append(part);
  });
  return key;
}

}  // namespace

std::unique_ptr<ReadableFile> DryRunFileSystem::open_for_reading(const std::string& name) {
  std::unique_ptr<ReadableFile> file = disk_.open_for_reading(name);
  if (!file) return nullptr;
  reads_.push_back(ReadRecord{name});
  // A terminal is the console or standard input, which the conversion itself tells apart.
  const FileInfo& info = file->info();
  if (info.reading_has_effects && !info.is_terminal) {
    reads_.back().withheld = info.is_regular ? Withheld::kernel_file : Withheld::device;
    return std::make_unique<WithheldFile>(std::move(file));
  }
  return std::make_unique<WatchedFile>(std::move(file), reads_.back(), page_.limit());
}

// Only a name that nothing stands for is made: where a link leads nowhere, the system refuses to
// make the folder too.
void DryRunFileSystem::make_directory(const std::string& name) {
  if (disk_.kind_of_path(name, false) == PathKind::missing) {
    made_.insert(folder_key(name, disk_.path_rules().separators));
  }
}

PathKind DryRunFileSystem::kind_of_path(const std::string& name, bool follow_link) {
  if (made_.count(folder_key(name, disk_.path_rules().separators)) > 0) {
    return PathKind::directory;
  }
  return disk_.kind_of_path(name, follow_link);
}

WritableOpening DryRunFileSystem::open_for_writing(const std::string& name) {
  const std::size_t last = name.find_last_of(disk_.path_rules().separators);
  const std::string folder = last == std::string::npos ? "." : name.substr(0, last + 1);
  if (kind_of_path(folder, true) != PathKind::directory) return {nullptr, WriteFailure::other};
  FileInfo info;
  info.is_regular = true;
  switch (disk_.kind_of_path(name, false)) {
    case PathKind::link:
      return {nullptr, WriteFailure::link};
    case PathKind::other:
      return {nullptr, WriteFailure::not_a_file};
    case PathKind::directory:
      return {nullptr, WriteFailure::other};
    case PathKind::file:
      // The page that is there, whose identity tells it from the source and the console.
      if (std::unique_ptr<ReadableFile> existing = disk_.open_for_reading(name)) {
        info = existing->info();
        break;
      }
      return {nullptr, WriteFailure::other};
    case PathKind::missing:
      // A page still to be made is no file that exists: no other file has its identity.
      info.identity = FileIdentity{~std::uint64_t{0}, ++pages_made_, true};
      break;
  }
  page_.clear();
  return {std::make_unique<MemoryPageFile>(page_, info), WriteFailure::none};
}

WritableOpening DryRunFileSystem::open_below(const std::string& root, const std::string& below) {
  const std::string name = root + "/" + below;
  const std::size_t last = name.find_last_of(disk_.path_rules().separators);
  if (last > root.size()) {
    // As the converter's lookup from the output directory answers.
    switch (disk_.placement_of(name.substr(0, last), root)) {
      case Placement::outside:
        return {nullptr, WriteFailure::outside};
      case Placement::unknown:
        return {nullptr, WriteFailure::other};
      case Placement::inside:
      case Placement::missing:
        break;
    }
  }
  return open_for_writing(name);
}

}  // namespace vuq
