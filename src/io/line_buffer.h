#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <string_view>

namespace vuq {

// Where a line is put together before it is written in one piece. The storage is kept and only
// grows, so a line costs no allocation once the longest one has been seen.
class LineBuffer {
 public:
  // `blanks` blanks, the pieces in order, and a line feed. Throws std::bad_alloc when there is no
  // memory for the line. Inline, since it runs for every line written and its callers pass a
  // fixed number of pieces.
  std::string_view compose(std::size_t blanks, std::initializer_list<std::string_view> pieces) {
    const std::string_view line = try_compose(blanks, pieces);
    if (line.empty()) throw std::bad_alloc();
    return line;
  }

  // The same, but empty when there is no memory for the line (a line holds at least its line
  // feed): for a report that must go on when nothing more can be allocated.
  std::string_view try_compose(std::size_t blanks,
                               std::initializer_list<std::string_view> pieces) noexcept {
    std::size_t size = blanks + 1;
    for (std::string_view piece : pieces) size += piece.size();
    if (size > capacity_ && !grow(size)) return {};
    char* at = storage_.get();
    if (blanks > 0) std::memset(at, ' ', blanks);
    at += blanks;
    for (std::string_view piece : pieces) {
      if (piece.empty()) continue;  // an empty view may carry no storage to copy from
      std::memcpy(at, piece.data(), piece.size());
      at += piece.size();
    }
    *at = '\n';
    return std::string_view(storage_.get(), size);
  }

 private:
  // False when the memory cannot be had; the buffer is then empty.
  bool grow(std::size_t size) noexcept;

  // Taken with malloc, which fails by returning nothing: the runtime's nothrow new throws inside,
  // and a process out of memory may have no room left to throw in.
  struct Release {
    void operator()(char* storage) const noexcept { std::free(storage); }
  };
  std::unique_ptr<char, Release> storage_;
  std::size_t capacity_ = 0;
};

}  // namespace vuq
