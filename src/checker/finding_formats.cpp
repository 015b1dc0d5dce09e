/*
 * Picks and builds the writer for a --format value, and holds the compiler-style writer itself.
 * finding_format_named maps a name to a FindingFormat, and make_finding_writer turns that into a
 * FindingWriter; the JSON and SARIF writers come from their own headers. The gcc writer writes
 * nothing before the findings, a line for each shown finding followed by a line for each of its
 * notes, and a one-line summary at the end.
 */
#include "checker/finding_formats.h"

#include <cstddef>
#include <string>

#include "checker/json_findings.h"
#include "checker/sarif_findings.h"

namespace vuq {
namespace {

void append_location(std::string& out, const std::string& path, std::size_t line,
                     std::size_t column) {
  out += path;
  out.push_back(':');
  if (line > 0) {
    out += std::to_string(line);
    out.push_back(':');
    out += std::to_string(column > 0 ? column : 1);
    out.push_back(':');
  }
}

// "path:line:column: warning: message [check]", a note line for each fix, then the summary
// line. A silenced finding is left out; the summary tells how many were.
class GccFindingWriter final : public FindingWriter {
 public:
  void begin(std::string&) override {}

  void finding(const Finding& finding, Silence silence, std::string& out) override {
    // Nothing is written for a silenced finding, but FindingPrinter still counts it, and the
    // summary tells how many there were.
    if (silence != Silence::none) return;
    const CheckInfo& info = info_of(finding.check);
    append_location(out, finding.path, finding.line, finding.column);
    out += info.is_error ? " error: " : " warning: ";
    out += finding.message;
    out += " [";
    out += info.name;
    out += "]\n";
    for (const Note& note : finding.notes) {
      // A note without a path of its own repeats the finding's place, so that every line can be
      // read on its own by an editor.
      if (note.has_own_place()) {
        append_location(out, note.path, note.line, note.column);
      } else {
        append_location(out, finding.path, finding.line, finding.column);
      }
      out += " note: ";
      out += note.text;
      out.push_back('\n');
    }
  }

  void end(const FindingCounts& counts, std::string& out) override {
    out += std::to_string(counts.sources);
    // Only a count of exactly one takes the singular form: an empty run reads "0 sources checked:
    // 0 errors, 0 warnings".
    out += counts.sources == 1 ? " source checked: " : " sources checked: ";
    out += std::to_string(counts.errors);
    out += counts.errors == 1 ? " error, " : " errors, ";
    out += std::to_string(counts.warnings);
    out += counts.warnings == 1 ? " warning" : " warnings";
    if (counts.silenced > 0) out += " (" + std::to_string(counts.silenced) + " silenced)";
    out.push_back('\n');
  }
};

}  // namespace

std::optional<FindingFormat> finding_format_named(std::string_view name) {
  if (name == "gcc") return FindingFormat::gcc;
  if (name == "json") return FindingFormat::json;
  if (name == "sarif") return FindingFormat::sarif;
  return std::nullopt;
}

std::unique_ptr<FindingWriter> make_finding_writer(FindingFormat format,
                                                   std::string_view tool_version,
                                                   bool backslash_separates) {
  switch (format) {
    case FindingFormat::json:
      return std::make_unique<JsonFindingWriter>();
    case FindingFormat::sarif:
      return std::make_unique<SarifFindingWriter>(tool_version, backslash_separates);
    case FindingFormat::gcc:
      // The gcc case breaks out to the return below, so every format not matched above also gets
      // the gcc writer.
      break;
  }
  return std::make_unique<GccFindingWriter>();
}

}  // namespace vuq
