/*
 * Words what a site build prints: one line for each diagnostic of the converter, a line for each
 * page converted, not converted or gone, and a closing summary. ConversionOutcomes keeps the
 * diagnostic lines of one page as they are heard and marks the page failed on an error.
 */
#include "site/build_report.h"

#include "checker/heard_outcomes.h"

namespace vuq {
namespace {

// The converter's message less the severity it opens with, which the line says in its own words.
std::string message_without_severity(const Outcome& outcome) {
  // Removes only one opening severity, and only at the very start: "WARNING: bad tag" becomes "bad
  // tag".
  std::string text = message_text(outcome);
  for (std::string_view opening : {"ERROR: ", "WARNING: "}) {
    if (text.compare(0, opening.size(), opening) == 0) return text.substr(opening.size());
  }
  return text;
}

// counted(1, "page") gives "1 page"; counted(0, "error") gives "0 errors".
std::string counted(std::size_t count, std::string_view thing) {
  std::string text = std::to_string(count) + " " + std::string(thing);
  if (count != 1) text += 's';
  return text;
}

}  // namespace

std::string diagnostic_line(const Outcome& outcome) {
  std::string line(outcome.place.file);
  // A line of 0 prints the file alone, and a column is printed only after a line: "a.vuq:3:7:
  // error: ..." or "a.vuq: warning: ...".
  if (outcome.place.line != 0) {
    line += ':' + std::to_string(outcome.place.line);
    if (outcome.place.column != 0) line += ':' + std::to_string(outcome.place.column);
  }
  // Any severity other than error is labelled warning here.
  line += severity_of(outcome.kind) == Severity::error ? ": error: " : ": warning: ";
  line += message_without_severity(outcome);
  return line;
}

void ConversionOutcomes::heard(const Outcome& outcome) {
  const Severity severity = severity_of(outcome.kind);
  // Notes are dropped; an error whose kind is_of_a_line reports is printed but leaves page_failed
  // as it is.
  if (severity == Severity::note) return;
  lines.push_back(diagnostic_line(outcome));
  if (severity == Severity::error && !is_of_a_line(outcome.kind)) page_failed = true;
}

std::string converted_line(std::string_view source, std::string_view page) {
  return "converted " + std::string(source) + " -> " + std::string(page);
}

std::string not_converted_line(std::string_view source, std::string_view page) {
  return "not converted " + std::string(source) + ": " + std::string(page) + " is left as it was";
}

std::string gone_page_line(std::string_view page, GonePage gone) {
  const std::string name(page);
  switch (gone) {
    case GonePage::removed:
      return "removed " + name;
    case GonePage::kept:
      return "kept " + name + ": changed since it was written";
    case GonePage::not_removed:
      return name + ": error: its source is gone, but it could not be removed";
    // GonePage::missing, and any value outside the enumeration, gives an empty string.
    case GonePage::missing:
      break;
  }
  return "";
}

std::string state_not_written_line() {
  return std::string(kStateFileName) +
         ": error: could not be written; the next build converts every page";
}

// Pages 3, converted 1, up to date 2, removed 0, errors 1, warnings 0 read "3 pages: 1 converted,
// 2 up to date, 0 removed; 1 error, 0 warnings".
std::string summary_line(const BuildCounts& counts) {
  return counted(counts.pages, "page") + ": " + std::to_string(counts.converted) + " converted, " +
         std::to_string(counts.up_to_date) + " up to date, " + std::to_string(counts.removed) +
         " removed; " + counted(static_cast<std::size_t>(counts.errors), "error") + ", " +
         counted(static_cast<std::size_t>(counts.warnings), "warning");
}

}  // namespace vuq
