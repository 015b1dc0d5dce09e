#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "io/channels.h"
#include "io/line_buffer.h"
#include "io/line_reader.h"

namespace vuq {

// Writes the lines of one page, each with its line feed in a single write. After the first
// failure nothing more is written, so a caller that loops over many lines checks failed() to
// stop early; whoever owns the page reports the failure, and closes it.
class PageWriter {
 public:
  explicit PageWriter(ByteSink& file) : file_(file) {}

  void write_line(std::string_view text) { write_indented_line(0, {text}); }
  // A line of a source as it stands, with or without its line feed: the one it has is written
  // along with it in the same write, without composing it anew.
  void copy_line(const SourceLine& line) {
    if (line.with_feed.empty()) {
      write_line(line.text);
    } else if (failed_) {
      ++lines_after_failure_;
    } else if (!file_.write(line.with_feed)) {
      failed_ = true;
    }
  }
  // The pieces are joined into one line.
  void write_line(std::initializer_list<std::string_view> pieces) {
    write_indented_line(0, pieces);
  }
  // `blanks` blanks, then the pieces joined into one line. The blanks are written straight into
  // the line, so a deep indentation is never held twice.
  void write_indented_line(std::size_t blanks, std::initializer_list<std::string_view> pieces) {
    if (failed_) {
      ++lines_after_failure_;
      return;
    }
    if (!file_.write(line_.compose(blanks, pieces))) failed_ = true;
  }

  bool failed() const { return failed_; }
  // The lines asked for after the first failure, which a caller that stops early keeps to the
  // few that close what it had opened.
  std::size_t lines_after_failure() const { return lines_after_failure_; }

 private:
  std::size_t lines_after_failure_ = 0;
  ByteSink& file_;
  LineBuffer line_;
  bool failed_ = false;
};

}  // namespace vuq
