/*
 * Writes findings as one JSON array, appending to the caller's string as each finding comes. begin
 * opens the array, finding adds one object with place, severity, check name, message, notes and a
 * suppressed flag, and end closes it. first_ decides whether a comma comes before the next object,
 * so the three must be called in that order on one writer.
 */
#include "checker/json_findings.h"

#include <cstddef>

#include "checker/json_text.h"

namespace vuq {
namespace {

// "file", "line" and "column" of a place; a line of 0 stands for the whole file.
void append_place(std::string& out, const std::string& path, std::size_t line, std::size_t column) {
  out += "\"file\": ";
  append_json_string(out, path);
  if (line == 0) {
    out += ", \"line\": null, \"column\": null";
    return;
  }
  out += ", \"line\": " + std::to_string(line);
  // A column of 0 on a real line is written as 1, so a placed finding never shows column 0.
  out += ", \"column\": " + std::to_string(column > 0 ? column : 1);
}

}  // namespace

void JsonFindingWriter::begin(std::string& out) { out += "["; }

void JsonFindingWriter::finding(const Finding& finding, Silence silence, std::string& out) {
  const CheckInfo& info = info_of(finding.check);
  out += first_ ? "\n{" : ",\n{";
  first_ = false;
  append_place(out, finding.path, finding.line, finding.column);
  out += info.is_error ? ", \"severity\": \"error\"" : ", \"severity\": \"warning\"";
  out += ", \"check\": ";
  append_json_string(out, info.name);
  out += ", \"message\": ";
  append_json_string(out, finding.message);
  out += ", \"notes\": [";
  for (std::size_t i = 0; i < finding.notes.size(); ++i) {
    const Note& note = finding.notes[i];
    out += i == 0 ? "{" : ", {";
    if (note.has_own_place()) {
      append_place(out, note.path, note.line, note.column);
    } else {
      append_place(out, finding.path, finding.line, finding.column);
    }
    out += ", \"message\": ";
    append_json_string(out, note.text);
    out += "}";
  }
  out += silence != Silence::none ? "], \"suppressed\": true}" : "], \"suppressed\": false}";
}

void JsonFindingWriter::end(const FindingCounts&, std::string& out) {
  // With no findings the output is "[]" followed by a newline.
  out += first_ ? "]\n" : "\n]\n";
}

}  // namespace vuq
