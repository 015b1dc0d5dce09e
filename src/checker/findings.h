#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/channels.h"

namespace vuq {

// Every check the checker makes, in the order of the table of checks.
enum class Check {
  unknown_directive,
  two_directives,
  dropped_text,
  check_code,
  photo_fields,
  photo_count,
  template_dollar,
  template_quotes,
  removed_blanks,
  missing_file,
  missing_fragment,
  import_not_found,
  import_blanks,
  import_portability,
  import_outside,
  imported_directive,
  link_outside,
  same_page,
  absolute_source,
  page_refused,
  page_portability,
  missing_folder,
  utf16,
  converter_error,
  check_failed,
};

struct CheckInfo {
  Check check;
  std::string_view name;  // as a finding shows it
  bool is_error;          // the converter itself counts it as an error
  std::string_view what;  // one line for --help
};

// The table of checks, in the order of Check.
const std::vector<CheckInfo>& check_table();
const CheckInfo& info_of(Check check);

// A fix or a fact shown after a finding: at the finding's place, or at a place of its own (the
// line that imports the file a finding is in, say). A line of 0 stands for the whole file.
struct Note {
  // Most notes stand at their finding's place, so a text alone makes one.
  Note(std::string what) : text(std::move(what)) {}  // NOLINT(google-explicit-constructor)
  Note(const char* what) : text(what) {}             // NOLINT(google-explicit-constructor)
  Note(std::string where, std::size_t at_line, std::size_t at_column, std::string what)
      : text(std::move(what)), path(std::move(where)), line(at_line), column(at_column) {}

  bool has_own_place() const { return !path.empty(); }
  friend bool operator==(const Note& a, const Note& b) {
    return a.text == b.text && a.path == b.path && a.line == b.line && a.column == b.column;
  }

  std::string text;
  std::string path;  // empty: at the finding's place
  std::size_t line = 0;
  std::size_t column = 0;
};

// One problem, where it comes from. A line of 0 stands for the whole file.
struct Finding {
  Check check = Check::converter_error;
  std::string path;
  std::size_t line = 0;
  std::size_t column = 0;
  std::string message;
  std::vector<Note> notes;
};

// A finding about a whole file, and one at a line and column of it.
Finding file_finding(Check check, std::string_view path, std::string message);
Finding line_finding(Check check, std::string_view path, std::size_t line, std::size_t column,
                     std::string message);

// The findings shown so far, by a key that tells them apart: a finding that an imported file
// brings into many pages is shown once. It grows with the findings shown, not with the pages.
class ShownOnce {
 public:
  // True the first time it is asked for the key.
  bool first_time(std::string key) { return shown_.insert(std::move(key)).second; }

 private:
  std::set<std::string> shown_;
};

// Writes findings the way compilers write diagnostics, which editors and CI already read:
// "path:line:column: warning: message [check]", a note line for each fix, and counts them.
class FindingPrinter {
 public:
  explicit FindingPrinter(ByteSink& out) : out_(out) {}

  void print(const Finding& finding);
  // "N sources checked: E errors, W warnings"
  void print_summary(std::size_t source_count);

  std::int64_t error_count() const { return error_count_; }
  std::int64_t warning_count() const { return warning_count_; }
  // Whether a finding or the summary could not be written: a check whose findings are lost
  // has not run for whoever reads them.
  bool output_failed() const { return output_failed_; }

 private:
  void write(std::string_view text) {
    if (!out_.write(text)) output_failed_ = true;
  }

  ByteSink& out_;
  bool output_failed_ = false;
  std::int64_t error_count_ = 0;
  std::int64_t warning_count_ = 0;
};

}  // namespace vuq
