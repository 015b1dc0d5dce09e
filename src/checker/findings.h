#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/block_sink.h"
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
  silence_unknown,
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
// The check of a name as a finding shows it; none for a name that is no check.
std::optional<Check> check_named(std::string_view name);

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

// Why a finding is not shown: a comment in the file it is in, or an option for the whole run.
enum class Silence { none, in_source, by_option };

// What a run found, for the end of its output. A silenced finding counts only as silenced.
struct FindingCounts {
  std::size_t sources = 0;
  std::int64_t errors = 0;
  std::int64_t warnings = 0;
  std::int64_t silenced = 0;
};

// One form of output: the bytes before the findings, those of each finding and those after
// them, each appended to `out`.
class FindingWriter {
 public:
  virtual ~FindingWriter() = default;
  virtual void begin(std::string& out) = 0;
  virtual void finding(const Finding& finding, Silence silence, std::string& out) = 0;
  virtual void end(const FindingCounts& counts, std::string& out) = 0;
};

// Writes findings in the form its writer makes and counts them. The output goes in blocks: a
// site with thousands of findings costs a write a block, not one a finding; a finding is never
// split between two writes.
class FindingPrinter {
 public:
  FindingPrinter(ByteSink& out, FindingWriter& writer) : blocks_(out), writer_(writer) {}

  void print(const Finding& finding, Silence silence = Silence::none);
  // The end of the output (in the compilers' form "N sources checked: E errors, W warnings"),
  // and every byte still held is written.
  void print_summary(std::size_t source_count);

  std::int64_t error_count() const { return counts_.errors; }
  std::int64_t warning_count() const { return counts_.warnings; }
  std::int64_t silenced_count() const { return counts_.silenced; }
  // Whether a finding or the summary could not be written: a check whose findings are lost
  // has not run for whoever reads them.
  bool output_failed() const { return blocks_.failed(); }

 private:
  void begin_once();

  BlockSink blocks_;
  FindingWriter& writer_;
  std::string text_;  // reused for each finding
  bool begun_ = false;
  FindingCounts counts_;
};

}  // namespace vuq
