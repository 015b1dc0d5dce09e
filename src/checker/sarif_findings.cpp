/*
 * Writes the checker's findings as a SARIF 2.1.0 log and turns the paths that findings name into
 * SARIF URIs. begin writes the tool and one rule for each entry of check_table, then leaves the
 * results array open. finding appends one result per call and uses first_ to place the commas
 * between results. end closes the array and the log, so the calls must come in that order: begin
 * once, finding any number of times, then end once. append_location serves both a result's own
 * location and each note's related location, and sarif_uri decides whether a path becomes a file:
 * URI or is named relative to SRCROOT.
 */
#include "checker/sarif_findings.h"

#include <cstddef>

#include "checker/json_text.h"

namespace vuq {
namespace {

bool is_separator(char c, bool backslash_separates) {
  return c == '/' || (backslash_separates && c == '\\');
}

bool is_unreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// A byte that is neither unreserved nor a separator becomes %XX, built from its high and low
// nibble: a space (0x20) gives "%20", and a byte 0xC3 gives "%C3". Every separator becomes '/', so
// "a\b" gives "a/b" when backslash separates and "a%5Cb" when it does not.
void append_percent_encoded(std::string& out, std::string_view path, bool backslash_separates) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  for (const char c : path) {
    if (is_separator(c, backslash_separates)) {
      out.push_back('/');
    } else if (is_unreserved(c)) {
      out.push_back(c);
    } else {
      const auto byte = static_cast<unsigned char>(c);
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    }
  }
}

// Only where backslash separates, and only for a letter, a colon and then a separator, as in
// "C:\x"; "C:x" does not count.
bool has_drive_letter(std::string_view path, bool backslash_separates) {
  return backslash_separates && path.size() >= 3 && path[1] == ':' && is_separator(path[2], true) &&
         ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

}  // namespace

SarifUri sarif_uri(std::string_view path, bool backslash_separates) {
  SarifUri result;
  if (has_drive_letter(path, backslash_separates)) {
    result.relative = false;
    result.uri = "file:///";
    result.uri.push_back(path[0]);
    result.uri.push_back(':');
    path.remove_prefix(2);
  } else if (!path.empty() && is_separator(path[0], backslash_separates)) {
    result.relative = false;
    result.uri = "file://";
  }
  append_percent_encoded(result.uri, path, backslash_separates);
  return result;
}

void SarifFindingWriter::begin(std::string& out) {
  out +=
      "{\n"
      "  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n"
      "  \"version\": \"2.1.0\",\n"
      "  \"runs\": [{\n"
      "    \"tool\": {\"driver\": {\"name\": \"vuq2html-check\", \"version\": ";
  append_json_string(out, tool_version_);
  out += ", \"rules\": [";
  // Rules are written in table order, while a result's ruleIndex is its check's enum value, so the
  // two agree only as long as check_table lists the checks in enum order.
  const std::vector<CheckInfo>& table = check_table();
  for (std::size_t i = 0; i < table.size(); ++i) {
    out += i == 0 ? "\n" : ",\n";
    out += "      {\"id\": ";
    append_json_string(out, table[i].name);
    out += ", \"shortDescription\": {\"text\": ";
    append_json_string(out, table[i].what);
    out += table[i].is_error ? "}, \"defaultConfiguration\": {\"level\": \"error\"}}"
                             : "}, \"defaultConfiguration\": {\"level\": \"warning\"}}";
  }
  out +=
      "]}},\n"
      "    \"results\": [";
}

void SarifFindingWriter::append_location(std::string& out, const std::string& path,
                                         std::size_t line, std::size_t column) const {
  const SarifUri uri = sarif_uri(path, backslash_separates_);
  out += "\"physicalLocation\": {\"artifactLocation\": {\"uri\": ";
  append_json_string(out, uri.uri);
  if (uri.relative) out += ", \"uriBaseId\": \"SRCROOT\"";
  out += "}";
  // A finding about a whole file points at its start, where viewers show the file.
  if (line == 0) {
    out += ", \"region\": {\"byteOffset\": 0}";
  } else {
    // SARIF columns start at 1, so a column of 0 is written as 1.
    out += ", \"region\": {\"startLine\": " + std::to_string(line) +
           ", \"startColumn\": " + std::to_string(column > 0 ? column : 1) + "}";
  }
  out += "}";
}

void SarifFindingWriter::finding(const Finding& finding, Silence silence, std::string& out) {
  const CheckInfo& info = info_of(finding.check);
  out += first_ ? "\n      {" : ",\n      {";
  first_ = false;
  out += "\"ruleId\": ";
  append_json_string(out, info.name);
  out += ", \"ruleIndex\": " + std::to_string(static_cast<std::size_t>(finding.check));
  out += info.is_error ? ", \"level\": \"error\"" : ", \"level\": \"warning\"";
  out += ", \"message\": {\"text\": ";
  append_json_string(out, finding.message);
  out += "}, \"locations\": [{";
  append_location(out, finding.path, finding.line, finding.column);
  out += "}]";
  // Notes get the ids 1, 2, ... in order. The key and its '[' come with the first note and ']'
  // after the last, so a finding without notes has no relatedLocations at all.
  for (std::size_t i = 0; i < finding.notes.size(); ++i) {
    const Note& note = finding.notes[i];
    out += i == 0 ? ", \"relatedLocations\": [{\"id\": " : ", {\"id\": ";
    out += std::to_string(i + 1) + ", ";
    if (note.has_own_place()) {
      append_location(out, note.path, note.line, note.column);
    } else {
      append_location(out, finding.path, finding.line, finding.column);
    }
    out += ", \"message\": {\"text\": ";
    append_json_string(out, note.text);
    out += "}}";
    if (i + 1 == finding.notes.size()) out += "]";
  }
  if (silence == Silence::in_source) out += ", \"suppressions\": [{\"kind\": \"inSource\"}]";
  if (silence == Silence::by_option) out += ", \"suppressions\": [{\"kind\": \"external\"}]";
  out += "}";
}

void SarifFindingWriter::end(const FindingCounts&, std::string& out) {
  // When no result was written, the array closes right after its '[' and gives "results": [];
  // otherwise the closing bracket goes on its own line after the last result.
  out += first_ ? "]\n  }]\n}\n" : "\n    ]\n  }]\n}\n";
}

}  // namespace vuq
