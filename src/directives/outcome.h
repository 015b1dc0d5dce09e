#pragma once

#include <cstddef>
#include <string_view>

namespace vuq {

// Where a step of a conversion comes from: the source, and the line and column (from 1) of what
// it concerned there; a line of 0 stands for the whole source.
struct SourcePlace {
  std::string_view file;
  std::size_t line = 0;
  std::size_t column = 0;
};

// What one step of a run did. The report makes the console's lines of these, in one place; a
// program that runs the conversion for its own ends (the checker, the site builder) reads the
// values instead of the text.
enum class OutcomeKind {
  // A source, `subject` its path as named.
  converting,
  source_not_found,      // error
  source_is_console,     // error: it is where the report goes, or a terminal that is not stdin
  out_of_memory,         // error: the rest of the source is not converted
  source_read_failed,    // error
  source_line_too_long,  // error: its line at `place` went on past the longest line
  source_done,           // the source was converted to its end or to its failure
  // The page, `subject` its path as the program prints it.
  output_directory_made,  // the first open failed, so the output directory was made
  page_not_opened,        // error: even after the output directory was made
  page_outside,           // error: it leads out of the output directory
  page_invalid_name,      // error: a device name or a ':' on Windows
  page_is_link,           // error
  page_not_regular,       // error: a device, a pipe, a socket
  page_is_console,        // error
  page_is_source,         // error
  page_write_failed,      // error: a write failed, or a close that showed a failure
  // A directive line, `subject` the directive's name; `place` is the name's column.
  directive_found,
  check_code,  // warning: a '(', ')' or ';' inside the argument, whose column `place` gives
  // A directive's own work; `place` is its argument's column.
  exclude_empty,         // `subject` is empty
  excluded,              // `subject` is the text written
  import_name_missing,   // error
  import_not_found,      // error: `subject` the name, which cannot be opened
  import_is_page,        // error: the name opens the page being written
  import_is_console,     // error
  import_read_failed,    // error: reading failed part-way; what was read is in the page
  import_line_too_long,  // error: a line went on past the longest line; it is cut there
  imported,              // `subject` the name, copied to its end
  photo_list_empty,      // error: no fields
  photo_table_empty,     // error: no fields
};

enum class Severity { note, warning, error };

Severity severity_of(OutcomeKind kind);

struct Outcome {
  OutcomeKind kind;
  std::string_view subject;
  SourcePlace place;
};

}  // namespace vuq
