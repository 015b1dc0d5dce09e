#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_system.h"
#include "io/line_reader.h"

namespace vuq {

// The page a conversion writes, kept in memory: each write of the page writer is one line.
class MemoryPage {
 public:
  // The most a page takes by default: many times any page written by hand, room for a gallery
  // of some hundred thousand pictures, and for the longest line a file may hold with the lines
  // around it. A source whose page grows past its limit is not checked to its end.
  static constexpr std::size_t kLimit = 2 * kLongestLine;

  explicit MemoryPage(std::size_t limit = kLimit) : limit_(limit) {}

  // False once the page has reached its limit.
  bool add_line(std::string_view bytes);
  void clear();

  std::size_t line_count() const { return line_starts_.size(); }
  std::string_view text() const { return text_; }
  std::size_t line_start(std::size_t line) const { return line_starts_[line]; }
  // The line that holds the byte at `offset`.
  std::size_t line_at(std::size_t offset) const;
  bool too_large() const { return too_large_; }
  std::size_t limit() const { return limit_; }

 private:
  std::size_t limit_;
  std::string text_;
  std::vector<std::size_t> line_starts_;
  bool too_large_ = false;
};

// A file opened but not read, since reading it may have effects; see FileInfo.
enum class Withheld { no, device, kernel_file };

// What was seen of a file while it was read.
struct ReadRecord {
  std::string name;
  Withheld withheld = Withheld::no;  // when it was not read, what it is
  bool byte_order_mark = false;      // of UTF-16, in either byte order
  std::size_t nul_line = 0;          // the line of the first NUL byte; 0 for none
  bool cut_off = false;              // read only up to the page's limit
};

// Reads the real files, each up to the page's limit, and writes nowhere: pages go to a MemoryPage,
// the output directory is only noted as made. Opening a page answers as the disk would: refused
// where the name is a link or no regular file, or its folder leads out of the root it is named
// below, failing where its folder is missing. A file whose reading may have effects (a device
// other than a terminal, a file of /proc) is opened but reads as empty: its bytes are never taken.
class DryRunFileSystem final : public FileSystem {
 public:
  DryRunFileSystem(FileSystem& disk, MemoryPage& page) : disk_(disk), page_(page) {}

  std::unique_ptr<ReadableFile> open_for_reading(const std::string& name) override;
  ReadFailure why_not_readable(const std::string& name) override {
    return disk_.why_not_readable(name);
  }
  WritableOpening open_for_writing(const std::string& name) override;
  WritableOpening open_below(const std::string& root, const std::string& below) override;
  PathRules path_rules() const override { return disk_.path_rules(); }
  std::optional<FileInfo> standard_file_info(StandardFile file) override {
    return disk_.standard_file_info(file);
  }
  Placement placement_of(const std::string& path, const std::string& root) override {
    return disk_.placement_of(path, root);
  }
  void make_directory(const std::string& name) override;
  // A conversion never makes a file of its own: none is made, on the disk or here.
  std::unique_ptr<WritableFile> create_new_file(const std::string&) override { return nullptr; }
  PathKind kind_of_path(const std::string& name, bool follow_link) override;
  bool list_folder(const std::string& name,
                   const std::function<void(std::string_view)>& on_entry) override {
    return disk_.list_folder(name, on_entry);
  }

  // The files opened for reading since the last call of forget_reads, in order.
  const std::deque<ReadRecord>& reads() const { return reads_; }
  void forget_reads() { reads_.clear(); }

 private:
  FileSystem& disk_;
  MemoryPage& page_;
  std::set<std::string> made_;
  std::deque<ReadRecord> reads_;  // a deque: the files being read point at their records
  std::uint64_t pages_made_ = 0;
};

}  // namespace vuq
