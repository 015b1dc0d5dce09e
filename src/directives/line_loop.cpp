#include "directives/line_loop.h"

#include <string_view>

#include "language/directive_line.h"

namespace vuq {
namespace {

void convert_directive_line(const Directive& directive, std::string_view text,
                            Conversion& conversion) {
  conversion.report.line({"Found Command: ", directive.name});
  const DirectiveLine line{text, extract_argument(text)};
  if (directive.argument_checked && line.argument.find_first_of("();") != std::string_view::npos) {
    conversion.report.warning("WARNING: Check code");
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
  return read_lines(source, [&](const SourceLine& line) {
    convert_line(line, table, conversion);
    return !conversion.page.failed();
  });
}

}  // namespace vuq
