/*
 * Drives a source through the conversion line by line: convert_lines numbers each line in the
 * Conversion and hands it to convert_line, which either copies it to the page or, when the table
 * names a directive in it, reports the find, warns of suspicious argument characters and calls the
 * handler.
 */
#include "directives/line_loop.h"

#include <string_view>

#include "language/directive_line.h"

namespace vuq {
namespace {

void convert_directive_line(const Directive& directive, std::string_view text,
                            Conversion& conversion) {
  const DirectiveLine line{text, extract_argument(text)};
  conversion.tell(OutcomeKind::directive_found, directive.name, line,
                  text.substr(text.find(directive.name)));
  // Only the first '(', ')' or ';' is reported: for the argument "a(b;c" the warning points at the
  // column of '('.
  if (directive.argument_checked) {
    const std::size_t suspicious = line.argument.find_first_of("();");
    if (suspicious != std::string_view::npos) {
      conversion.tell(OutcomeKind::check_code, line.argument, line,
                      line.argument.substr(suspicious));
    }
  }
  directive.handle(line, conversion);
}

}  // namespace

void convert_line(const SourceLine& line, DirectiveTable table, Conversion& conversion) {
  const std::size_t found = find_directive(line.text, table.entries, table.size);
  if (found < table.size) {
    convert_directive_line(table.entries[found], line.text, conversion);
  } else {
    conversion.page.copy_line(line);
  }
}

ReadOutcome convert_lines(ByteSource& source, DirectiveTable table, Conversion& conversion) {
  // Reset so that a Conversion reused for another source numbers its lines from 1 again.
  conversion.line_number = 0;
  return read_lines(source, [&](const SourceLine& line) {
    const std::size_t number = ++conversion.line_number;
    if (conversion.watcher == nullptr) {
      convert_line(line, table, conversion);
    } else {
      conversion.watcher->before_line(line, number);
      convert_line(line, table, conversion);
      conversion.watcher->after_line(line, number);
    }
    // Returning false stops the read once a page write has failed, so later lines are neither
    // converted nor watched.
    return !conversion.page.failed();
  });
}

}  // namespace vuq
