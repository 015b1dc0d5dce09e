#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "io/channels.h"

namespace vuq {

// The longest line a source or an imported file may hold: far beyond any page written by hand
// or made by a program, and small enough that a file that never ends its line (a device, a
// file of /proc) cannot take all memory. A longer line is cut here and ends the reading.
inline constexpr std::size_t kLongestLine = std::size_t{16} << 20;

// Cuts the bytes of a source into lines. The source is read in large blocks; a line is handed
// out as a view into the reader's own buffer, valid until the next call, so the buffer only grows
// to the longest line.
class LineReader {
 public:
  explicit LineReader(ByteSource& source);

  // The next line, without its line feed; false when a read fails, and then no line is handed
  // out. The end of the source is noticed only by a read that finds nothing more, so bytes after
  // the last line feed, even none, make one more line: the last one, after which at_end() holds.
  // A line longer than kLongestLine is handed out as its first kLongestLine bytes, after which
  // too_long() holds and nothing more is read.
  // Inline for the common case of a line that is already in the buffer.
  bool next(std::string_view& line) { return take_line(line) || read_on(line); }

  bool at_end() const { return at_end_; }
  bool too_long() const { return too_long_; }

 private:
  // Hands out the next line when its line feed is in the buffer already.
  bool take_line(std::string_view& line) {
    const char* start = buffer_.get() + begin_;
    // A long line arrives in many blocks; each is searched once.
    const auto* feed =
        static_cast<const char*>(std::memchr(start + searched_, '\n', end_ - begin_ - searched_));
    if (feed == nullptr) {
      searched_ = end_ - begin_;
      return false;
    }
    const auto length = static_cast<std::size_t>(feed - start);
    if (length > kLongestLine) return cut_line(line);
    line = std::string_view(start, length);
    begin_ += length + 1;
    searched_ = 0;
    return true;
  }
  // Reads more of the source until it holds the next line, or ends, or fails: a loop, since a
  // long line may arrive in as many reads as it has bytes.
  bool read_on(std::string_view& line);
  // Makes room for one more block after the bytes not yet handed out.
  void make_room();
  // Hands out the first kLongestLine bytes of a line that goes on past them.
  bool cut_line(std::string_view& line);

  ByteSource& source_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t begin_ = 0;     // the first byte not yet handed out
  std::size_t searched_ = 0;  // bytes from begin_ on that hold no line feed
  std::size_t end_ = 0;       // one past the last byte read
  bool at_end_ = false;
  bool too_long_ = false;
};

// too_long: a line went on past kLongestLine; its first kLongestLine bytes were the last line.
enum class ReadOutcome { ended, stopped, failed, too_long };

// A line of a source, without its line feed, and the same line with the line feed that ends it
// in the source; the last line has none, and `with_feed` is then empty. A copy can hand on
// `with_feed` as it stands, in one piece, without composing it anew.
struct SourceLine {
  std::string_view text;
  std::string_view with_feed;
};

// Hands each line of a source to on_line, which returns false to stop. A final line feed yields
// one more, empty line, and an empty source yields one empty line. A read that fails ends the
// reading; the line it was reading is not handed on. A line too long is handed on cut, as the
// last.
template <typename OnLine>
ReadOutcome read_lines(ByteSource& source, OnLine&& on_line) {
  LineReader reader(source);
  std::string_view line;
  for (;;) {
    if (!reader.next(line)) return ReadOutcome::failed;
    const bool last = reader.at_end() || reader.too_long();
    // Every line but the last is followed by its line feed in the reader's buffer.
    const SourceLine source_line{
        line, last ? std::string_view() : std::string_view(line.data(), line.size() + 1)};
    if (!on_line(source_line)) return ReadOutcome::stopped;
    if (reader.too_long()) return ReadOutcome::too_long;
    if (last) return ReadOutcome::ended;
  }
}

}  // namespace vuq
