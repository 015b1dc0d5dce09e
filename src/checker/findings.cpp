/*
 * Holds the table of checks (name, whether the converter counts it as an error, and a help line),
 * the lookups into it, helpers that build findings, and FindingPrinter's output. info_of indexes
 * the table by the value of Check, so the table's rows must stay in the order of the enum.
 * FindingPrinter has the writer's begin run once, before the first finding or before the summary.
 * It hands each finding's bytes to the block sink as one write and counts errors, warnings and
 * silenced findings for the summary, which also flushes.
 */
#include "checker/findings.h"

namespace vuq {

const std::vector<CheckInfo>& check_table() {
  // A function-local static: it is built on the first call and shared by every later one.
  static const std::vector<CheckInfo> table = {
      {Check::unknown_directive, "unknown-directive", false,
       "a VUQ_ word that is no directive: the line is copied as text"},
      {Check::two_directives, "two-directives", false,
       "two directive names on a line: only the first in table order runs"},
      {Check::dropped_text, "dropped-text", false,
       "text around a directive, which the page does not get"},
      {Check::check_code, "check-code", false,
       "a '(', ')' or ';' inside the argument: the converter warns \"Check code\""},
      {Check::photo_fields, "photo-fields", false,
       "a photo directive with too few or too many fields"},
      {Check::photo_count, "photo-count", false, "a count that is not a whole number, or below 1"},
      {Check::template_dollar, "template-dollar", false,
       "a template without '$': every picture gets the same file"},
      {Check::template_quotes, "template-quotes", false,
       "quotes in a template or class: they end up doubled in the page"},
      {Check::removed_blanks, "removed-blanks", false,
       "blanks inside a template or class, which the converter removes"},
      {Check::missing_file, "missing-file", false,
       "a local link or picture of the page that is not there"},
      {Check::missing_fragment, "missing-fragment", false,
       "a link's #fragment that names no id of the page it leads to"},
      {Check::import_not_found, "import-not-found", true, "an imported file that cannot be read"},
      {Check::import_blanks, "import-blanks", false, "blanks kept around an imported file's name"},
      {Check::import_portability, "import-portability", false,
       "an import name that works on Windows only (a backslash, another case)"},
      {Check::import_outside, "import-outside", false,
       "an import that reads outside the site folder, or a device that is not read"},
      {Check::imported_directive, "imported-directive", false,
       "a directive in an imported file, which is copied as text"},
      {Check::link_outside, "link-outside", false,
       "a link inside HTML/ that leads outside it, or nowhere"},
      {Check::same_page, "same-page", false,
       "two sources that make one page, also where letter case does not count"},
      {Check::absolute_source, "absolute-source", false,
       "a source named by an absolute path, whose page lands deep below HTML/"},
      {Check::page_refused, "page-refused", true, "a page that the converter refuses to write"},
      {Check::page_portability, "page-portability", false, "a page name that Windows refuses"},
      {Check::missing_folder, "missing-folder", true, "a folder below HTML/ that is not there"},
      {Check::utf16, "utf16", false,
       "a file saved as UTF-16, or a line with a NUL byte: save it as UTF-8"},
      {Check::converter_error, "converter-error", true, "any other error the converter reports"},
      {Check::check_failed, "check-failed", true,
       "a source that could not be checked to its end (out of memory, a page too large)"},
      {Check::silence_unknown, "silence-unknown", false,
       "a vuq2html-check comment with a word that is no check, which silences nothing"},
  };
  return table;
}

// The table is indexed by the enum's value without a check, so each Check needs its row at its own
// index; a row out of order would give a finding another check's name and error flag.
const CheckInfo& info_of(Check check) { return check_table()[static_cast<std::size_t>(check)]; }

std::optional<Check> check_named(std::string_view name) {
  // A linear scan of the rows, comparing names byte for byte, so "UTF16" finds no check.
  for (const CheckInfo& info : check_table()) {
    if (info.name == name) return info.check;
  }
  return std::nullopt;
}

Finding file_finding(Check check, std::string_view path, std::string message) {
  // Line and column stay 0, which the writers show as the whole file.
  Finding finding;
  finding.check = check;
  finding.path = std::string(path);
  finding.message = std::move(message);
  return finding;
}

Finding line_finding(Check check, std::string_view path, std::size_t line, std::size_t column,
                     std::string message) {
  Finding finding = file_finding(check, path, std::move(message));
  finding.line = line;
  finding.column = column;
  return finding;
}

void FindingPrinter::begin_once() {
  // Because of begun_, the bytes before the findings go out once, even when print_summary comes
  // with no finding before it.
  if (begun_) return;
  begun_ = true;
  text_.clear();
  writer_.begin(text_);
  blocks_.write(text_);
}

void FindingPrinter::print(const Finding& finding, Silence silence) {
  begin_once();
  // text_ is cleared so that each write to the block sink holds exactly one finding's bytes; this
  // is what keeps a finding from being split between two writes.
  text_.clear();
  writer_.finding(finding, silence, text_);
  blocks_.write(text_);
  // A silenced finding counts only as silenced, even when its check is an error.
  if (silence != Silence::none) {
    ++counts_.silenced;
  } else {
    ++(info_of(finding.check).is_error ? counts_.errors : counts_.warnings);
  }
}

void FindingPrinter::print_summary(std::size_t source_count) {
  begin_once();
  counts_.sources = source_count;
  text_.clear();
  writer_.end(counts_, text_);
  blocks_.write(text_);
  // The flush writes whatever the block sink still holds; output_failed then tells whether any
  // write failed.
  blocks_.flush();
}

}  // namespace vuq
