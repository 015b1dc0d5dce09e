#include "checker/check_run.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "checker/dry_run_file_system.h"
#include "checker/findings.h"
#include "checker/line_checks.h"
#include "checker/page_links.h"
#include "converter/directive_table.h"
#include "converter/output_name.h"
#include "converter/output_placement.h"
#include "directives/line_loop.h"
#include "directives/outcome.h"
#include "directives/report.h"
#include "io/line_reader.h"
#include "io/path_parts.h"
#include "io/standard_output.h"
#include "language/directive_line.h"
#include "platform/platform.h"

#ifndef VUQ_VERSION
#define VUQ_VERSION "unknown"
#endif

namespace vuq {
namespace {

// Where the converter's report would go: the checker reads the outcomes instead.
class UnshownReport final : public ByteSink {
 public:
  bool write(std::string_view) override { return true; }
};

// An outcome of the conversion, kept beyond the call that told it.
struct KeptOutcome {
  OutcomeKind kind;
  std::string subject;
  std::size_t line;
  std::size_t column;

  Outcome told() const { return {kind, subject, {{}, line, column}}; }
  bool is_error() const { return severity_of(kind) == Severity::error; }
};

// Whether the outcome comes from a directive line, rather than from the source as a whole. The
// kind tells, not the moment: memory that runs out in a line is an outcome of the source.
bool is_of_a_line(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::directive_found:
    case OutcomeKind::check_code:
    case OutcomeKind::exclude_empty:
    case OutcomeKind::excluded:
    case OutcomeKind::import_name_missing:
    case OutcomeKind::import_not_found:
    case OutcomeKind::import_is_page:
    case OutcomeKind::import_is_console:
    case OutcomeKind::import_read_failed:
    case OutcomeKind::import_line_too_long:
    case OutcomeKind::imported:
    case OutcomeKind::photo_list_empty:
    case OutcomeKind::photo_table_empty:
      return true;
    default:
      return false;
  }
}

// What the conversion of one source told: the outcomes of the line being converted, and those
// of the source as a whole.
class HeardOutcomes final : public OutcomeListener {
 public:
  std::vector<KeptOutcome> of_line;
  std::vector<KeptOutcome> of_source;

  void heard(const Outcome& outcome) override {
    (is_of_a_line(outcome.kind) ? of_line : of_source)
        .push_back(
            {outcome.kind, std::string(outcome.subject), outcome.place.line, outcome.place.column});
  }
  void clear() {
    of_line.clear();
    of_source.clear();
  }
  // The first error of the line, if it had one.
  const KeptOutcome* line_error() const {
    for (const KeptOutcome& outcome : of_line) {
      if (outcome.is_error()) return &outcome;
    }
    return nullptr;
  }
};

// The converter's report of an outcome, as a finding quotes it.
std::string quoted_report(const KeptOutcome& outcome) {
  return "the converter reports \"" + message_text(outcome.told()) + "\"";
}

bool is_placement_error(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::page_not_opened:
    case OutcomeKind::page_outside:
    case OutcomeKind::page_invalid_name:
    case OutcomeKind::page_is_link:
    case OutcomeKind::page_not_regular:
    case OutcomeKind::page_is_console:
    case OutcomeKind::page_is_source:
      return true;
    default:
      return false;
  }
}

// The page a source makes, from the site folder with "/" between folders: "HTML/trips/a.html";
// none when the converter would place it nowhere.
// Only the system's own separators separate folders: on Linux a backslash is part of a name.
std::optional<std::string> page_of(std::string_view source_path, std::string_view separators) {
  const std::string path = output_path_for(source_path);
  const std::string_view below = std::string_view(path).substr(output_directory.size());
  // "./a.txt" and "a.txt" make one page.
  const NormalPath normal = normalize_path(below, separators);
  if (normal.climbs > 0) return std::nullopt;
  return joined_path(kOutputDirectoryName, normal.path);
}

// A drive letter ("C:") begins an absolute path only where names can hold no ':'.
bool is_absolute(std::string_view path, const PathRules& rules) {
  return (!path.empty() && (path.front() == '/' || path.front() == '\\')) ||
         (rules.device_names && path.size() >= 2 && path[1] == ':');
}

Finding file_finding(Check check, std::string_view path, std::string message) {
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

// The column of a field's first byte that is not a blank, from where the field starts.
std::size_t column_of_field(std::string_view text, std::size_t start) {
  const std::size_t first = text.find_first_not_of(" \t", start);
  return (first == std::string_view::npos ? start : first) + 1;
}

// A byte that --make-deps writes after a backslash, where make would otherwise read it as
// syntax: a separator of names, a comment, a colon, an assignment, an order-only bar or a
// wildcard.
bool make_escapes(char byte) {
  return std::string_view(" #:=|*?[").find(byte) != std::string_view::npos;
}

// A name as make reads it in a rule. A run of backslashes before an escaped byte is doubled,
// since make reads it as escaping backslashes; elsewhere make keeps a backslash as it is.
std::string for_make(std::string_view name) {
  std::string written;
  std::size_t backslashes = 0;  // directly before this byte
  for (char byte : name) {
    if (byte == '$') {
      written += "$$";
    } else {
      if (make_escapes(byte)) written.append(backslashes + 1, '\\');
      written.push_back(byte);
    }
    backslashes = byte == '\\' ? backslashes + 1 : 0;
  }
  return written;
}

// A byte as a message shows it: never a line break, a '$' or a backslash, so that neither a
// make comment nor a line of standard error can carry it into syntax.
std::string shown_byte(char byte) {
  switch (byte) {
    case '\t':
      return "a tab";
    case '\n':
      return "a line feed";
    case '\r':
      return "a carriage return";
    case '$':
      return "a dollar sign";
    case '\\':
      return "a backslash";
    default:
      break;
  }
  if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7f) return "a control byte";
  return "'" + std::string(1, byte) + "'";
}

// A name as a message shows it, with '?' for the bytes shown_byte spells out.
std::string shown_name(std::string_view name) {
  std::string shown(name);
  for (char& byte : shown) {
    if (shown_byte(byte).front() != '\'') byte = '?';
  }
  return shown;
}

bool is_control(char byte) { return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7f; }

// Where a name stands in a make rule: the page is the target; the source is also the word
// that the recipe `vuq2html $<` hands to the shell, unquoted.
enum class MakeRole { page, source, import };

// Why make would not read the name back exactly, written as for_make writes it; empty when it
// would.
std::string why_make_misreads(std::string_view name, MakeRole role) {
  for (std::size_t at = 0; at < name.size(); ++at) {
    const char byte = name[at];
    if (is_control(byte)) return "make cannot read " + shown_byte(byte) + " in a name";
    if (byte == ';') return "make reads ';' as the start of a recipe";
    if (byte == '\\' && at + 1 == name.size()) {
      return "make reads a backslash at the end of a name as joining two lines";
    }
    if (role == MakeRole::page && (byte == '=' || byte == '%')) {
      return "make cannot read " + shown_byte(byte) + " in the name of a target";
    }
    // Quotes, expansions, separators of commands, redirections, globs and braces.
    if (role == MakeRole::source &&
        std::string_view("\"'`$&|<>()*?[{}\\").find(byte) != std::string_view::npos) {
      return "the shell of the recipe would read " + shown_byte(byte) + " in the source's name";
    }
  }
  if (!name.empty() && name.front() == '~') return "make reads a leading '~' as a home folder";
  if (role == MakeRole::source && !name.empty() && name.front() == '#') {
    return "the shell of the recipe would read a leading '#' as a comment";
  }
  const std::size_t open = name.find('(');
  if (open != std::string_view::npos && open > 0 && name.back() == ')') {
    return "make reads 'name(member)' as a member of an archive";
  }
  return std::string();
}

// Everything one run keeps across its sources.
class SiteCheck final : private LineWatcher {
 public:
  SiteCheck(SourcePaths sources, CheckMode mode, FileSystem& disk,
            const FilesNotToRead& not_to_read, ByteSink& out, ByteSink& errors,
            std::size_t page_limit)
      : sources_(sources),
        mode_(mode),
        disk_(disk),
        not_to_read_(not_to_read),
        out_(out),
        errors_(errors),
        printer_(out),
        page_(page_limit),
        dry_run_(disk, page_),
        local_files_(disk, pages_) {}

  CheckOutcome run();

 private:
  std::string_view separators() const { return disk_.path_rules().separators; }
  void note_pages();
  void check_source(std::string_view source_path);
  // What the conversion told of the source as a whole; false when it made no page to check.
  bool check_source_outcomes(std::string_view source_path);
  void check_placement_failure(std::string_view source_path, const KeptOutcome& refusal);
  void check_lines_past_the_page(std::string_view source_path);
  void check_page(std::string_view source_path);
  void before_line(const SourceLine& line, std::size_t number) override;
  void after_line(const SourceLine& line, std::size_t number) override;
  void check_import(std::string_view source_path, std::size_t number, std::string_view text);
  void check_import_name(std::string_view source_path, std::size_t number, std::size_t column,
                         std::string_view name, bool found);
  std::optional<std::string> spelling_on_disk(std::string_view name);
  std::optional<std::string> find_spelling_on_disk(std::string_view name);
  void check_encoding(const ReadRecord& record);
  void check_links_inside_output();
  void emit(Finding finding);
  void flush_findings();
  void write_make_rule(const std::string& page, std::string_view source_path);
  void leave_out_rule(std::string_view page, const std::string& why);
  void note_lost(const std::string& what);
  void note_lost_to_memory(std::string_view source_path);
  CheckOutcome end_with(CheckOutcome outcome);

  SourcePaths sources_;
  CheckMode mode_;
  FileSystem& disk_;
  const FilesNotToRead& not_to_read_;
  ByteSink& out_;
  ByteSink& errors_;
  FindingPrinter printer_;
  MemoryPage page_;
  DryRunFileSystem dry_run_;
  RunPages pages_;
  LocalFiles local_files_;
  std::vector<LineOrigin> origins_;
  std::vector<std::string> page_files_;  // the source, then what it imports
  std::vector<Finding> findings_;        // of the source being checked
  std::set<std::tuple<std::string, std::size_t, std::size_t, std::string>> shown_;
  std::map<std::string, std::optional<std::string>> spellings_;  // by import name
  // The names in each folder that a spelling was looked for in, each listed once a run: a
  // site may import many names from one large folder.
  struct Listing {
    std::set<std::string> names;
    std::map<std::string, std::string> by_lower_case;  // the first name of each
  };
  std::map<std::string, std::optional<Listing>> listings_;
  const Listing* listing_of(const std::string& folder);
  bool same_file_name(std::string_view a, std::string_view b) const {
    const NormalPath first = normalize_path(a, separators());
    const NormalPath second = normalize_path(b, separators());
    return first.path == second.path && first.climbs == second.climbs;
  }
  // Of the source being checked.
  std::string_view source_path_;
  HeardOutcomes heard_;
  std::size_t lines_before_ = 0;   // the page's lines before the line being converted
  std::size_t reads_before_ = 0;   // and the files read
  std::size_t page_full_at_ = 0;   // the line at which the page passed its limit
  bool output_failed_ = false;     // a make rule was lost
  std::string rule_lost_;          // why the page of the source being checked gets no rule
  bool rule_done_ = false;         // its rule, or the comment in its place, is written
  std::string last_message_;       // of the last finding about the source, in make_rules
  std::vector<std::string> lost_;  // a line of standard error for each missing result
  bool lost_to_memory_ = false;    // also when its line could not be kept
};

void SiteCheck::emit(Finding finding) {
  if (mode_ == CheckMode::findings) {
    findings_.push_back(std::move(finding));
  } else {
    last_message_ = finding.path + ": " + finding.message;
  }
}

// A finding that an imported file brings is shown once, however many pages import it.
void SiteCheck::flush_findings() {
  if (mode_ == CheckMode::make_rules) {
    findings_.clear();
    return;
  }
  std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
    return std::tie(a.path, a.line, a.column) < std::tie(b.path, b.line, b.column);
  });
  for (const Finding& finding : findings_) {
    // Only an imported file can bring the same finding into more than one page.
    const bool from_import =
        finding.line > 0 && !page_files_.empty() && finding.path != page_files_.front();
    if (!from_import ||
        shown_.emplace(finding.path, finding.line, finding.column, finding.message).second) {
      printer_.print(finding);
    }
  }
  findings_.clear();
}

void SiteCheck::note_pages() {
  std::vector<std::pair<std::uint64_t, std::size_t>> hashes;  // of each page, by source
  for (std::size_t i = 0; i < sources_.count; ++i) {
    if (const std::optional<std::string> page = page_of(sources_.paths[i], separators())) {
      pages_.add(*page);
      hashes.emplace_back(RunPages::hash_of(*page), i);
    }
  }
  pages_.sort();
  // Sources with one page stand side by side once sorted; each later one is told which source
  // made the page first.
  std::sort(hashes.begin(), hashes.end());
  std::size_t first = 0;
  for (std::size_t at = 1; at < hashes.size(); ++at) {
    if (hashes[at].first != hashes[first].first) {
      first = at;
      continue;
    }
    const std::string_view earlier = sources_.paths[hashes[first].second];
    const std::string_view later = sources_.paths[hashes[at].second];
    const std::optional<std::string> page = page_of(later, separators());
    // The same source named twice makes the same page twice, which is no harm; a source that
    // is not there makes no page.
    if (page != page_of(earlier, separators()) || same_file_name(earlier, later) ||
        disk_.kind_of_path(std::string(earlier), true) != PathKind::file ||
        disk_.kind_of_path(std::string(later), true) != PathKind::file) {
      continue;
    }
    emit(file_finding(Check::same_page, later,
                      "makes the same page as " + std::string(earlier) + ": " + *page +
                          " holds only the later one"));
  }
  flush_findings();
}

CheckOutcome SiteCheck::run() {
  note_pages();
  for (std::size_t i = 0; i < sources_.count; ++i) {
    const std::string_view source_path = sources_.paths[i];
    try {
      check_source(source_path);
      // A source the converter would make no page of gets no rule either; make must not go on
      // as if it had one.
      if (mode_ == CheckMode::make_rules && !rule_done_) {
        leave_out_rule(page_of(source_path, separators()).value_or(std::string(source_path)),
                       last_message_.empty()
                           ? "the converter makes no page"
                           : "the converter makes no page (" + last_message_ + ")");
      }
    } catch (const std::bad_alloc&) {
      findings_.clear();
      note_lost_to_memory(source_path);
      emit(file_finding(Check::check_failed, source_path, "out of memory: not checked to its end"));
    }
    flush_findings();
  }
  if (mode_ == CheckMode::make_rules) return end_with(CheckOutcome::clean);
  check_links_inside_output();
  flush_findings();
  printer_.print_summary(sources_.count);
  output_failed_ = output_failed_ || printer_.output_failed();
  return end_with(printer_.error_count() + printer_.warning_count() > 0 ? CheckOutcome::found
                                                                        : CheckOutcome::clean);
}

void SiteCheck::check_source(std::string_view source_path) {
  dry_run_.forget_reads();
  origins_.clear();
  page_files_.assign(1, std::string(source_path));
  heard_.clear();
  page_full_at_ = 0;
  source_path_ = source_path;
  rule_lost_.clear();
  rule_done_ = false;
  last_message_.clear();
  if (is_absolute(source_path, disk_.path_rules())) {
    emit(
        file_finding(Check::absolute_source, source_path,
                     "named by an absolute path, its page lands at " +
                         page_of(source_path, separators()).value_or(output_path_for(source_path)) +
                         ", deep below HTML/: name the source from the site folder"));
  }
  const std::string output = output_path_for(source_path);
  const std::string_view below = std::string_view(output).substr(output_directory.size());
  if (!disk_.path_rules().device_names && !is_valid_output_name(below)) {
    emit(file_finding(Check::page_portability, source_path,
                      "Windows refuses the page " +
                          page_of(source_path, separators()).value_or(output) +
                          " (a device name or a ':')"));
  }
  UnshownReport console;
  Report report(console, &heard_);
  convert_source(source_path, dry_run_, not_to_read_, report, this);
  if (!check_source_outcomes(source_path)) return;
  if (!dry_run_.reads().empty()) check_encoding(dry_run_.reads().front());
  if (page_full_at_ != 0) check_lines_past_the_page(source_path);
  check_page(source_path);
}

bool SiteCheck::check_source_outcomes(std::string_view source_path) {
  for (const KeptOutcome& outcome : heard_.of_source) {
    switch (outcome.kind) {
      case OutcomeKind::source_not_found:
        emit(file_finding(Check::converter_error, source_path,
                          "cannot be read: " + quoted_report(outcome)));
        return false;
      case OutcomeKind::source_is_console:
        emit(file_finding(Check::converter_error, source_path, "is the console: it is not read"));
        return false;
      case OutcomeKind::out_of_memory:
        // Thrown again, so that the finding stands alone, as for memory that ran out anywhere.
        throw std::bad_alloc();
      case OutcomeKind::source_read_failed:
        emit(file_finding(Check::converter_error, source_path,
                          "reading fails: " + quoted_report(outcome)));
        break;
      case OutcomeKind::source_line_too_long:
        emit(line_finding(Check::converter_error, source_path, outcome.line, 1,
                          "the line goes on past " + std::to_string(kLongestLine) +
                              " bytes: the converter cuts it there, reports \"" +
                              message_text(outcome.told()) +
                              "\" and converts no more of the source"));
        break;
      case OutcomeKind::page_write_failed:
        // The page in memory passed its limit, where the converter would go on.
        break;
      default:
        if (is_placement_error(outcome.kind)) {
          check_placement_failure(source_path, outcome);
          return false;
        }
        break;
    }
  }
  return true;
}

void SiteCheck::check_placement_failure(std::string_view source_path, const KeptOutcome& refusal) {
  const std::optional<std::string> page = page_of(source_path, separators());
  // A source named by an absolute path has no folder below HTML/ worth making.
  if (refusal.kind == OutcomeKind::page_not_opened && page &&
      !is_absolute(source_path, disk_.path_rules())) {
    const std::string folder = page->substr(0, page->rfind('/'));
    if (folder != kOutputDirectoryName && disk_.kind_of_path(folder, true) == PathKind::missing) {
      Finding finding = file_finding(Check::missing_folder, source_path,
                                     "the folder " + folder + " of its page is not there");
      std::string command = "mkdir -p " + folder;
      if (disk_.path_rules().device_names) {
        command = "mkdir " + folder;
        std::replace(command.begin(), command.end(), '/', '\\');
      }
      finding.notes.push_back("make it with: " + command);
      emit(std::move(finding));
      return;
    }
  }
  Finding finding = file_finding(
      Check::page_refused, source_path,
      "the converter will not write its page: \"" + message_text(refusal.told()) + "\"");
  const std::string output(kOutputDirectoryName);
  if (disk_.kind_of_path(output, false) == PathKind::link &&
      disk_.kind_of_path(output, true) == PathKind::missing) {
    finding.notes.push_back(output + " is a link that leads nowhere");
  }
  emit(std::move(finding));
}

// Past the page's limit the conversion stops, but the lines after are still checked for
// themselves.
void SiteCheck::check_lines_past_the_page(std::string_view source_path) {
  emit(line_finding(Check::check_failed, source_path, page_full_at_, 1,
                    "the page passes " + std::to_string(page_.limit()) +
                        " bytes here: what it links to is checked only up to here, and the "
                        "lines after only for themselves"));
  std::unique_ptr<ReadableFile> source = disk_.open_for_reading(std::string(source_path));
  if (!source) return;
  const DirectiveTable table = directive_table();
  std::size_t number = 0;
  read_lines(*source, [&](const SourceLine& line) {
    if (++number > page_full_at_) {
      check_line(line.text, table, find_directive(line.text, table.entries, table.size),
                 {source_path, number}, findings_);
    }
    return true;
  });
}

void SiteCheck::check_page(std::string_view source_path) {
  const std::string page_name =
      page_of(source_path, separators()).value_or(output_path_for(source_path));
  if (mode_ == CheckMode::make_rules) {
    for (const KeptOutcome& outcome : heard_.of_source) {
      if (outcome.kind == OutcomeKind::source_read_failed) rule_lost_ = "reading its source fails";
      // The converter converts no more of the source, so imports after the line are not read.
      if (outcome.kind == OutcomeKind::source_line_too_long) {
        rule_lost_ = "its source has a line longer than " + std::to_string(kLongestLine) + " bytes";
      }
    }
    // Imports past the limit are not read, so the rule could not name them.
    if (page_full_at_ != 0) {
      rule_lost_ = "the page passes " + std::to_string(page_.limit()) + " bytes";
    }
    write_make_rule(page_name, source_path);
    return;
  }
  const std::string_view name = page_name;
  TracedPage traced{&page_, &origins_, &page_files_,
                    std::string(name.substr(0, name.rfind('/') + 1))};
  check_page_links(traced, local_files_, findings_);
}

void SiteCheck::before_line(const SourceLine& line, std::size_t number) {
  const DirectiveTable table = directive_table();
  check_line(line.text, table, find_directive(line.text, table.entries, table.size),
             {source_path_, number}, findings_);
  heard_.of_line.clear();
  lines_before_ = page_.line_count();
  reads_before_ = dry_run_.reads().size();
}

void SiteCheck::after_line(const SourceLine& line, std::size_t number) {
  if (page_.too_large() && page_full_at_ == 0) page_full_at_ = number;
  const std::string_view text = line.text;
  const DirectiveTable table = directive_table();
  const std::size_t found = find_directive(text, table.entries, table.size);
  const Directive* directive = found < table.size ? &table.entries[found] : nullptr;
  const bool excluded = directive != nullptr && directive->kind == DirectiveKind::exclude;
  LineOrigin origin{0, number, directive != nullptr && !excluded, 0, 0, 0};
  if (excluded) {
    // The page's line is the argument, which stands further along in the source's line.
    const std::string_view argument = extract_argument(text);
    origin.shift = static_cast<std::size_t>(argument.data() - text.data());
  }
  if (origin.generated) {
    // Photo lines point back at the templates: the first field and the second.
    const std::size_t open = text.find('(');
    const std::size_t comma = open == std::string_view::npos ? open : text.find(',', open);
    origin.link_column = open == std::string_view::npos ? 1 : column_of_field(text, open + 1);
    origin.image_column =
        comma == std::string_view::npos ? origin.link_column : column_of_field(text, comma + 1);
  }
  origins_.resize(page_.line_count(), origin);
  if (directive == nullptr) return;
  if (directive->kind == DirectiveKind::import) {
    check_import(source_path_, number, text);
    return;
  }
  for (const KeptOutcome& outcome : heard_.of_line) {
    if (!outcome.is_error()) continue;
    const std::size_t column = text.find(directive->name) + 1;
    emit(
        line_finding(Check::converter_error, source_path_, number, column, quoted_report(outcome)));
  }
}

void SiteCheck::check_import(std::string_view source_path, std::size_t number,
                             std::string_view text) {
  const std::string_view argument = extract_argument(text);
  const std::size_t column = static_cast<std::size_t>(argument.data() - text.data()) + 1;
  const bool opened = dry_run_.reads().size() > reads_before_;
  const KeptOutcome* error = heard_.line_error();
  if (opened) {
    const ReadRecord& record = dry_run_.reads()[reads_before_];
    const auto named = std::find(page_files_.begin(), page_files_.end(), record.name);
    const auto file = static_cast<std::size_t>(named - page_files_.begin());
    if (file == page_files_.size()) page_files_.push_back(record.name);
    const DirectiveTable table = directive_table();
    for (std::size_t line = lines_before_; line < page_.line_count(); ++line) {
      origins_[line] = LineOrigin{file, line - lines_before_ + 1, false, 0, 0, 0};
      // An imported file is copied as it stands: a directive in it is never carried out.
      const std::size_t end =
          line + 1 < page_.line_count() ? page_.line_start(line + 1) : page_.text().size();
      const std::string_view copied =
          page_.text().substr(page_.line_start(line), end - page_.line_start(line));
      const std::size_t found = find_directive(copied, table.entries, table.size);
      if (found < table.size) {
        const std::string_view name = table.entries[found].name;
        emit(line_finding(Check::imported_directive, record.name, line - lines_before_ + 1,
                          copied.find(name) + 1,
                          std::string(name) + " in an imported file is copied into the page as "
                                              "text, not carried out"));
      }
    }
    check_encoding(record);
  }
  if (mode_ == CheckMode::make_rules && !argument.empty() && (!opened || error != nullptr) &&
      rule_lost_.empty()) {
    rule_lost_ = "its import " + shown_name(argument) + " cannot be read";
  }
  if (argument.empty()) {
    if (error != nullptr) {
      emit(
          line_finding(Check::converter_error, source_path, number, column, quoted_report(*error)));
    }
    return;
  }
  if (error != nullptr && error->kind == OutcomeKind::import_not_found) {
    const bool folder = disk_.kind_of_path(std::string(argument), true) == PathKind::directory;
    Finding finding =
        line_finding(Check::import_not_found, source_path, number, column,
                     folder ? "'" + std::string(argument) + "' is a folder, not a file"
                            : "the file '" + std::string(argument) + "' is not there");
    if (std::optional<std::string> spelling = spelling_on_disk(argument)) {
      finding.notes.push_back("the name matches '" + *spelling +
                              "' only where letter case does not count");
    }
    emit(std::move(finding));
  } else if (error != nullptr) {
    emit(line_finding(Check::converter_error, source_path, number, column, quoted_report(*error)));
  }
  // Only a file that was read into the page can carry anything out of the site.
  check_import_name(source_path, number, column, argument, opened && error == nullptr);
}

// The name as the disk spells it, when it is there only in another letter case.
std::optional<std::string> SiteCheck::spelling_on_disk(std::string_view name) {
  const std::string key(name);
  auto known = spellings_.find(key);
  if (known != spellings_.end()) return known->second;
  std::optional<std::string> spelling = find_spelling_on_disk(name);
  spellings_.emplace(key, spelling);
  return spelling;
}

const SiteCheck::Listing* SiteCheck::listing_of(const std::string& folder) {
  auto known = listings_.find(folder);
  if (known == listings_.end()) {
    Listing listing;
    const bool listed = disk_.list_folder(folder, [&](std::string_view entry) {
      std::string lower(entry);
      for (char& byte : lower) byte = ascii_lower(byte);
      listing.by_lower_case.emplace(std::move(lower), std::string(entry));
      listing.names.emplace(entry);
    });
    known = listings_
                .emplace(folder, listed ? std::optional<Listing>(std::move(listing)) : std::nullopt)
                .first;
  }
  return known->second ? &*known->second : nullptr;
}

std::optional<std::string> SiteCheck::find_spelling_on_disk(std::string_view name) {
  std::string folder = ".";
  std::string spelled;
  bool differs = false;
  bool lost = false;
  bool first = true;
  for_each_path_part(name, separators(), [&](std::string_view part) {
    if (lost) return;
    if (!first) spelled.push_back('/');
    first = false;
    if (part.empty() || part == "." || part == "..") {
      spelled.append(part);
      folder = joined_path(folder, part);
      return;
    }
    const Listing* listing = listing_of(folder);
    std::string match(part);
    if (listing == nullptr) {
      lost = true;
    } else if (listing->names.count(match) == 0) {
      for (char& byte : match) byte = ascii_lower(byte);
      const auto any_case = listing->by_lower_case.find(match);
      lost = any_case == listing->by_lower_case.end();
      if (!lost) match = any_case->second;
      differs = true;
    }
    spelled += match;
    folder = joined_path(folder, match);
  });
  if (lost || !differs) return std::nullopt;
  return spelled;
}

void SiteCheck::check_import_name(std::string_view source_path, std::size_t number,
                                  std::size_t column, std::string_view name, bool found) {
  const std::size_t first = name.find_first_not_of(" \t");
  const std::size_t last = name.find_last_not_of(" \t");
  if (first != 0 || last != name.size() - 1) {
    emit(line_finding(
        Check::import_blanks, source_path, number, column,
        "the blanks around '" + std::string(name) + "' are part of the name the converter opens"));
  }
  const std::size_t backslash = name.find('\\');
  if (backslash != std::string_view::npos) {
    std::string forward(name);
    std::replace(forward.begin(), forward.end(), '\\', '/');
    Finding finding =
        line_finding(Check::import_portability, source_path, number, column + backslash,
                     "a backslash separates folders on Windows only");
    finding.notes.push_back("write '" + forward + "', which works everywhere");
    emit(std::move(finding));
  } else if (found) {
    if (std::optional<std::string> spelling = spelling_on_disk(name)) {
      Finding finding = line_finding(Check::import_portability, source_path, number, column,
                                     "'" + std::string(name) +
                                         "' is found only where letter "
                                         "case does not count (Windows, macOS)");
      finding.notes.push_back("the disk spells it '" + *spelling + "'");
      emit(std::move(finding));
    }
  }
  // A file that is not there brings nothing into the page.
  if (!found) return;
  const std::string text(name);
  std::string why;
  if (is_absolute(text, disk_.path_rules())) {
    why = "an absolute path";
  } else if (!without_parent_steps(text, separators())) {
    why = "a '..' above the site folder";
  } else if (disk_.leads_outside(text, ".")) {
    why = "a link that leads out of the site folder";
  }
  if (!why.empty()) {
    emit(line_finding(Check::import_outside, source_path, number, column,
                      "the import reads '" + text + "', outside the site folder (" + why +
                          "): its text is published with the page"));
  }
}

void SiteCheck::check_encoding(const ReadRecord& record) {
  if (record.cut_off) {
    emit(file_finding(
        Check::check_failed, record.name,
        "goes on past " + std::to_string(page_.limit()) + " bytes: what follows is not checked"));
  }
  if (record.byte_order_mark) {
    emit(line_finding(Check::utf16, record.name, 1, 1,
                      "the file is saved as UTF-16 (it begins with its byte-order mark): save it "
                      "as UTF-8"));
  } else if (record.nul_line != 0) {
    emit(line_finding(Check::utf16, record.name, record.nul_line, 1,
                      "the line holds a NUL byte, as a file saved as UTF-16 does: save it as "
                      "UTF-8 text"));
  }
}

// Links that a site brought along inside HTML/: the converter refuses to write through them,
// and a web server would serve whatever they lead to.
void SiteCheck::check_links_inside_output() {
  std::vector<std::string> folders = {std::string(kOutputDirectoryName)};
  std::size_t looked_at = 0;
  constexpr std::size_t kMostEntries = 100000;
  while (!folders.empty() && looked_at < kMostEntries) {
    const std::string folder = folders.back();
    folders.pop_back();
    disk_.list_folder(folder, [&](std::string_view entry) {
      ++looked_at;
      const std::string path = folder + "/" + std::string(entry);
      const PathKind kind = disk_.kind_of_path(path, false);
      if (kind == PathKind::directory) {
        folders.push_back(path);
      } else if (kind == PathKind::link) {
        const bool leads_nowhere = disk_.kind_of_path(path, true) == PathKind::missing;
        if (leads_nowhere || disk_.leads_outside(path, std::string(kOutputDirectoryName))) {
          emit(file_finding(Check::link_outside, path,
                            leads_nowhere ? "a link inside HTML/ that leads nowhere"
                                          : "a link inside HTML/ that leads outside it"));
        }
      }
    });
  }
}

// Leaves the page's rule out: a comment in its place, which make passes over, so that the other
// pages keep their rules, and a line for standard error.
void SiteCheck::leave_out_rule(std::string_view page, const std::string& why) {
  rule_done_ = true;
  const std::string what = shown_name("no rule for " + std::string(page) + ": " + why);
  if (!out_.write("# vuq2html-check: " + what + "\n")) output_failed_ = true;
  note_lost(what);
}

void SiteCheck::write_make_rule(const std::string& page, std::string_view source_path) {
  if (!rule_lost_.empty()) {
    leave_out_rule(page, rule_lost_);
    return;
  }
  std::vector<std::pair<std::string_view, MakeRole>> names = {{page, MakeRole::page},
                                                              {source_path, MakeRole::source}};
  std::set<std::string_view> named;
  for (const ReadRecord& record : dry_run_.reads()) {
    if (record.name != source_path && named.insert(record.name).second) {
      names.emplace_back(record.name, MakeRole::import);
    }
  }
  // Where a backslash separates folders, it is written as the '/' that make and its shell read
  // as one too, and that names the same file.
  const std::string_view separators = disk_.path_rules().separators;
  const bool backslash_separates = separators.find('\\') != std::string_view::npos;
  std::string rule;
  for (const auto& [given, role] : names) {
    std::string name(given);
    if (backslash_separates) std::replace(name.begin(), name.end(), '\\', '/');
    const std::string why = why_make_misreads(name, role);
    if (!why.empty()) {
      leave_out_rule(page, why + ": " + shown_name(name));
      return;
    }
    rule += rule.empty() ? for_make(name) + ":" : " " + for_make(name);
  }
  rule.push_back('\n');
  rule_done_ = true;
  if (!out_.write(rule)) output_failed_ = true;
}

void SiteCheck::note_lost(const std::string& what) {
  lost_.push_back("vuq2html-check: " + what + "\n");
}

// Whatever else fails, the run must still end by saying that something is missing.
void SiteCheck::note_lost_to_memory(std::string_view source_path) {
  lost_to_memory_ = true;
  try {
    note_lost(
        "out of memory: " + shown_name(source_path) +
        (mode_ == CheckMode::make_rules ? " has no make rule" : " is not checked to its end"));
  } catch (const std::bad_alloc&) {
  }
}

// One line of standard error for each result that is missing; could_not_run when there is one.
CheckOutcome SiteCheck::end_with(CheckOutcome outcome) {
  if (output_failed_) {
    note_lost(mode_ == CheckMode::make_rules ? "the make rules could not all be written"
                                             : "the findings could not all be written");
  }
  for (const std::string& line : lost_) static_cast<void>(errors_.write(line));
  if (lost_to_memory_ && lost_.empty()) {
    static_cast<void>(errors_.write("vuq2html-check: out of memory: results are missing\n"));
  }
  return lost_.empty() && !lost_to_memory_ ? outcome : CheckOutcome::could_not_run;
}

}  // namespace

CheckOutcome check_sources(SourcePaths sources, CheckMode mode, FileSystem& disk,
                           const FilesNotToRead& not_to_read, ByteSink& out, ByteSink& errors,
                           std::size_t page_limit) {
  return SiteCheck(sources, mode, disk, not_to_read, out, errors, page_limit).run();
}

namespace {

constexpr std::string_view kUsage =
    "usage: vuq2html-check [--make-deps] SOURCE...\n"
    "       vuq2html-check --help | --version\n";

std::string help_text() {
  std::string text(kUsage);
  text +=
      "\nConverts each source as vuq2html would, in memory, and reports what the converter\n"
      "passes over in silence, one finding a line:\n"
      "  path:line:column: warning: message [check]\n"
      "then a summary line. Nothing is written to the disk.\n"
      "\n"
      "  --make-deps     print a make rule for each page instead: the page, its source and\n"
      "                  the files it imports\n"
      "  --help, -h, /?  show this text\n"
      "  --version       show the version\n"
      "  --              every argument after it is a source\n"
      "\n"
      "Exit status: 0 nothing found, 1 findings, 2 the check could not run or is incomplete\n"
      "(a line on standard error says what is missing).\n"
      "\nChecks:\n";
  for (const CheckInfo& info : check_table()) {
    std::string name(info.name);
    name.resize(20, ' ');
    text += "  " + name + std::string(info.what) + "\n";
  }
  return text;
}

void write_error(std::string_view text) {
  static_cast<void>(platform::write_all(platform::kStandardError, text));
}

// Standard error, for the lines that say what a run could not do.
class StandardError final : public ByteSink {
 public:
  bool write(std::string_view bytes) override {
    return platform::write_all(platform::kStandardError, bytes);
  }
};

// A standard output that was closed now leads to the null device: what is written there is lost.
int output_closed_error() {
  write_error("vuq2html-check: standard output is closed\n");
  return static_cast<int>(CheckOutcome::could_not_run);
}

// The help or the version, which counts only when it reached standard output.
int show(ByteSink& console, const std::string& text, bool output_closed) {
  if (output_closed) return output_closed_error();
  if (console.write(text)) return static_cast<int>(CheckOutcome::clean);
  write_error("vuq2html-check: standard output cannot be written\n");
  return static_cast<int>(CheckOutcome::could_not_run);
}

int check_command_line(int argc, const char* const* argv, bool output_closed) {
  StandardOutput console;
  CheckMode mode = CheckMode::findings;
  std::vector<const char*> sources;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // "/?" asks for help as Windows programs are asked; no source is named so.
    if (argument == "/?" && !options_end) {
      return show(console, help_text(), output_closed);
    }
    if (options_end || argument.size() < 2 || argument[0] != '-' || argument == "-") {
      sources.push_back(argv[i]);
    } else if (argument == "--") {
      options_end = true;
    } else if (argument == "--help" || argument == "-h") {
      return show(console, help_text(), output_closed);
    } else if (argument == "--version") {
      return show(console, "vuq2html-check " VUQ_VERSION "\n", output_closed);
    } else if (argument == "--make-deps") {
      mode = CheckMode::make_rules;
    } else {
      write_error("vuq2html-check: unknown option " + std::string(argument) + " (try --help)\n");
      return static_cast<int>(CheckOutcome::could_not_run);
    }
  }
  if (sources.empty()) {
    write_error("vuq2html-check: no source given (try --help)\n");
    return static_cast<int>(CheckOutcome::could_not_run);
  }
  if (output_closed) return output_closed_error();
  SystemFileSystem files;
  FilesNotToRead not_to_read;
  note_standard_files(files, not_to_read);
  StandardError errors;
  return static_cast<int>(
      check_sources({sources.data(), sources.size()}, mode, files, not_to_read, console, errors));
}

}  // namespace

int run_check(int argc, const char* const* argv) {
  const platform::ReopenedStandardFiles closed = platform::prepare_process();
  try {
    return check_command_line(argc, argv, closed.output);
  } catch (const std::bad_alloc&) {
    write_error("vuq2html-check: out of memory: the check is incomplete\n");
    return static_cast<int>(CheckOutcome::could_not_run);
  }
}

}  // namespace vuq
