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
#include <unordered_map>
#include <utility>
#include <vector>

#include "checker/dry_run_file_system.h"
#include "checker/findings.h"
#include "checker/fragments.h"
#include "checker/heard_outcomes.h"
#include "checker/import_names.h"
#include "checker/imported_findings.h"
#include "checker/line_checks.h"
#include "checker/lost_results.h"
#include "checker/make_rules.h"
#include "checker/output_links.h"
#include "checker/page_links.h"
#include "checker/page_names.h"
#include "checker/silences.h"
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

namespace vuq {
namespace {

// The column of a field's first byte that is not a blank, from where the field starts.
std::size_t column_of_field(std::string_view text, std::size_t start) {
  const std::size_t first = text.find_first_not_of(" \t", start);
  return (first == std::string_view::npos ? start : first) + 1;
}

// What an import that does not open stands for, as its finding says it.
std::string import_failure_text(ReadFailure failure, std::string_view name) {
  const std::string quoted = "'" + std::string(name) + "'";
  switch (failure) {
    case ReadFailure::missing:
      return "the file " + quoted + " is not there";
    case ReadFailure::directory:
      return quoted + " is a folder, not a file";
    case ReadFailure::no_permission:
      return quoted + " may not be read: no permission for it, or for a folder on its way";
    case ReadFailure::socket:
      return quoted + " is a socket, which does not open as a file";
    case ReadFailure::pipe:
      return quoted + " is a pipe that does not open";
    case ReadFailure::device:
      return quoted + " is a device that does not open";
    case ReadFailure::link_nowhere:
      return quoted + " is a link that leads nowhere";
    case ReadFailure::link_loop:
      return quoted + " leads through links that go round in a loop";
    case ReadFailure::disk_failure:
      return quoted + " is there, but the disk fails to read it (an input/output error)";
    case ReadFailure::none:
    case ReadFailure::other:
      break;
  }
  return "the file " + quoted + " does not open";
}

// What a file is that the checker opened but did not read.
std::string withheld_text(Withheld withheld) {
  return withheld == Withheld::device ? "a device" : "a file that the kernel makes as it is read";
}

// Everything one run keeps across its sources.
class SiteCheck final : private LineWatcher {
 public:
  SiteCheck(SourcePaths sources, CheckMode mode, FileSystem& disk,
            const FilesNotToRead& not_to_read, ByteSink& out, ByteSink& errors,
            const FindingOptions& options, std::size_t page_limit, const SiteRoot& root)
      : sources_(sources),
        mode_(mode),
        disk_(disk),
        not_to_read_(not_to_read),
        out_(out),
        errors_(errors),
        writer_(
            make_finding_writer(options.format, options.tool_version,
                                disk.path_rules().separators.find('\\') != std::string_view::npos)),
        printer_(out, *writer_),
        silences_(disk, options.silenced_checks),
        page_(page_limit),
        dry_run_(disk, page_),
        import_names_(disk),
        link_checks_(pages_, import_names_.listings(), root),
        fragments_(sources, disk.path_rules().separators, disk, page_limit) {
    if (mode == CheckMode::findings) link_checks_.fragments = &fragments_;
  }

  CheckOutcome run();
  // The errors and warnings shown so far; a silenced finding counts as neither.
  FindingCounts counts() const {
    FindingCounts shown;
    shown.sources = sources_.count;
    shown.errors = printer_.error_count();
    shown.warnings = printer_.warning_count();
    shown.silenced = printer_.silenced_count();
    return shown;
  }

 private:
  std::string_view separators() const { return disk_.path_rules().separators; }
  // Where the source's page lands, from the site folder: "HTML/" or "HTML/trips/".
  std::string page_folder(std::string_view source_path) const {
    const std::string page =
        page_of(source_path, separators()).value_or(output_path_for(source_path));
    return page.substr(0, page.rfind('/') + 1);
  }
  void check_source(std::string_view source_path);
  // What the conversion told of the source as a whole; false when it made no page to check.
  bool check_source_outcomes(std::string_view source_path);
  void check_lines_past_the_page(std::string_view source_path);
  void check_page(std::string_view source_path);
  void check_waiting_fragments();
  std::optional<RemadePage> remake_page(std::size_t source);
  void before_line(const SourceLine& line, std::size_t number) override;
  void after_line(const SourceLine& line, std::size_t number) override;
  void check_import(std::string_view source_path, std::size_t number, std::string_view text);
  void check_encoding(const ReadRecord& record);
  void emit(Finding finding);
  void flush_findings();
  void write_make_rule(const std::string& page, std::string_view source_path);
  void leave_out_rule(std::string_view page, const std::string& why);
  void note_lost_to_memory(std::string_view source_path);
  CheckOutcome end_with(CheckOutcome outcome);

  SourcePaths sources_;
  CheckMode mode_;
  FileSystem& disk_;
  const FilesNotToRead& not_to_read_;
  ByteSink& out_;
  ByteSink& errors_;
  std::unique_ptr<FindingWriter> writer_;
  FindingPrinter printer_;
  Silences silences_;
  MemoryPage page_;
  DryRunFileSystem dry_run_;
  RunPages pages_;
  ImportNames import_names_;
  LinkChecks link_checks_;  // shares the listings of import_names_
  FragmentChecks fragments_;
  // Answered for the links of any page, a page's own or an imported file's, each once: shown as
  // they stand, not as findings of the page being checked.
  std::vector<Finding> fragment_findings_;
  ShownOnce fragments_shown_;
  std::vector<LineOrigin> origins_;
  std::vector<std::string> page_files_;  // the source, then what it imports
  // Where each name stands in page_files_: a page may import thousands of files.
  std::unordered_map<std::string, std::size_t> page_file_index_;
  std::vector<Finding> findings_;  // of the source being checked
  ImportedFindings imported_;      // findings that imported files bring
  // Of the source being checked.
  std::string_view source_path_;
  FileSilences* source_silences_ = nullptr;  // where its lines go, the first time it is seen
  std::size_t source_index_ = 0;
  HeardOutcomes heard_;
  std::size_t lines_before_ = 0;  // the page's lines before the line being converted
  std::size_t reads_before_ = 0;  // and the files read
  std::size_t found_ = 0;         // its directive in the table, as before_line found it
  std::size_t page_full_at_ = 0;  // the line at which the page passed its limit
  bool output_failed_ = false;    // a make rule was lost
  std::string rule_lost_;         // why the page of the source being checked gets no rule
  bool rule_done_ = false;        // its rule, or the comment in its place, is written
  std::string last_message_;      // of the last finding about the source, in make_rules
  LostResults lost_;
};

void SiteCheck::emit(Finding finding) {
  if (mode_ == CheckMode::findings) {
    findings_.push_back(std::move(finding));
  } else {
    last_message_ = finding.path + ": " + finding.message;
  }
}

// A finding that an imported file brings is shown once, at the end, however many pages import it.
void SiteCheck::flush_findings() {
  silences_.add_mistakes(findings_);
  if (mode_ == CheckMode::make_rules) {
    findings_.clear();
    fragment_findings_.clear();
    return;
  }
  const auto by_place = [](const Finding& a, const Finding& b) {
    return std::tie(a.path, a.line, a.column) < std::tie(b.path, b.line, b.column);
  };
  std::stable_sort(findings_.begin(), findings_.end(), by_place);
  std::stable_sort(fragment_findings_.begin(), fragment_findings_.end(), by_place);
  for (const Finding& finding : findings_) {
    // Only an imported file can bring the same finding into more than one page.
    const bool from_import =
        finding.line > 0 && !page_files_.empty() && finding.path != page_files_.front();
    if (from_import) {
      imported_.hold(finding);
    } else {
      printer_.print(finding, silences_.of(finding));
    }
  }
  findings_.clear();
  for (const Finding& finding : fragment_findings_) {
    // A link of an imported file may be answered for each folder of the pages that import it.
    if (fragments_shown_.first_time(finding.path + '\n' + std::to_string(finding.line) + '\n' +
                                    std::to_string(finding.column) + '\n' + finding.message)) {
      printer_.print(finding, silences_.of(finding));
    }
  }
  fragment_findings_.clear();
}

CheckOutcome SiteCheck::run() {
  note_pages(sources_, disk_, pages_, findings_);
  if (mode_ == CheckMode::make_rules) findings_.clear();
  flush_findings();
  for (std::size_t i = 0; i < sources_.count; ++i) {
    const std::string_view source_path = sources_.paths[i];
    source_index_ = i;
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
  check_links_inside_output(disk_, findings_);
  flush_findings();
  check_waiting_fragments();
  flush_findings();
  for (const Finding& finding : imported_.take_all()) {
    printer_.print(finding, silences_.of(finding));
  }
  printer_.print_summary(sources_.count);
  output_failed_ = output_failed_ || printer_.output_failed();
  return end_with(printer_.error_count() + printer_.warning_count() > 0 ? CheckOutcome::found
                                                                        : CheckOutcome::clean);
}

void SiteCheck::check_source(std::string_view source_path) {
  dry_run_.forget_reads();
  origins_.clear();
  page_files_.assign(1, std::string(source_path));
  page_file_index_.clear();
  page_file_index_.emplace(source_path, 0);
  heard_.clear();
  page_full_at_ = 0;
  source_path_ = source_path;
  imported_.begin_page(source_path, page_folder(source_path));
  source_silences_ = silences_.begin_source(std::string(source_path));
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
  if (!dry_run_.reads().empty()) {
    const ReadRecord& source = dry_run_.reads().front();
    if (source.withheld == Withheld::no) {
      check_encoding(source);
    } else {
      emit(file_finding(Check::check_failed, source_path,
                        "is " + withheld_text(source.withheld) +
                            ": the checker does not read it, so its page cannot be known"));
      rule_lost_ = "its source is not read: " + withheld_text(source.withheld);
    }
  }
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
          emit(placement_finding(source_path, outcome, disk_));
          return false;
        }
        break;
    }
  }
  return true;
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
      if (source_silences_ != nullptr) source_silences_->read_line(line.text, number);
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
  TracedPage traced{&page_, &origins_, &page_files_, page_folder(source_path)};
  fragments_.begin_page(traced, page_name, source_index_);
  check_page_links(traced, link_checks_, findings_);
  fragments_.end_page(fragment_findings_);
}

// The links to pages made before them, and to HTML on disk, answered once all pages are made.
void SiteCheck::check_waiting_fragments() {
  try {
    fragments_.finish([&](std::size_t source) { return remake_page(source); }, fragment_findings_);
  } catch (const std::bad_alloc&) {
    fragment_findings_.clear();
    lost_.note_out_of_memory("the links to fragments of other pages", " are not all checked");
  }
}

// Converts the source again, as check_source does, but only for its page.
std::optional<RemadePage> SiteCheck::remake_page(std::size_t source) {
  dry_run_.forget_reads();
  HeardOutcomes heard;
  UnshownReport console;
  Report report(console, &heard);
  convert_source(sources_.paths[source], dry_run_, not_to_read_, report);
  for (const KeptOutcome& outcome : heard.of_source) {
    if (outcome.kind == OutcomeKind::out_of_memory) throw std::bad_alloc();
    if (outcome.kind == OutcomeKind::source_not_found ||
        outcome.kind == OutcomeKind::source_is_console || is_placement_error(outcome.kind)) {
      return std::nullopt;
    }
  }
  return RemadePage{page_.text(), !page_.too_large()};
}

void SiteCheck::before_line(const SourceLine& line, std::size_t number) {
  const DirectiveTable table = directive_table();
  found_ = find_directive(line.text, table.entries, table.size);
  check_line(line.text, table, found_, {source_path_, number}, findings_);
  if (source_silences_ != nullptr) source_silences_->read_line(line.text, number);
  heard_.of_line.clear();
  lines_before_ = page_.line_count();
  reads_before_ = dry_run_.reads().size();
}

void SiteCheck::after_line(const SourceLine& line, std::size_t number) {
  if (page_.too_large() && page_full_at_ == 0) page_full_at_ = number;
  const std::string_view text = line.text;
  const DirectiveTable table = directive_table();
  const Directive* directive = found_ < table.size ? &table.entries[found_] : nullptr;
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
  const Withheld withheld = opened ? dry_run_.reads()[reads_before_].withheld : Withheld::no;
  const KeptOutcome* error = heard_.line_error();
  if (opened) {
    const ReadRecord& record = dry_run_.reads()[reads_before_];
    const std::size_t file =
        page_file_index_.emplace(record.name, page_files_.size()).first->second;
    if (file == page_files_.size()) page_files_.push_back(record.name);
    imported_.note_import(record.name, number, column);
    const DirectiveTable table = directive_table();
    FileSilences* import_silences = silences_.first_sight(record.name);
    for (std::size_t line = lines_before_; line < page_.line_count(); ++line) {
      origins_[line] = LineOrigin{file, line - lines_before_ + 1, false, 0, 0, 0};
      // An imported file is copied as it stands: a directive in it is never carried out.
      const std::size_t end =
          line + 1 < page_.line_count() ? page_.line_start(line + 1) : page_.text().size();
      const std::string_view copied =
          page_.text().substr(page_.line_start(line), end - page_.line_start(line));
      if (import_silences != nullptr) {
        import_silences->read_line(copied, line - lines_before_ + 1);
      }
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
  if (mode_ == CheckMode::make_rules && !argument.empty() && rule_lost_.empty()) {
    if (!opened || error != nullptr) {
      rule_lost_ = "its import " + shown_name(argument) + " cannot be read";
    } else if (withheld != Withheld::no) {
      rule_lost_ =
          "its import " + shown_name(argument) + " is not read: " + withheld_text(withheld);
    }
  }
  if (argument.empty()) {
    if (error != nullptr) {
      emit(
          line_finding(Check::converter_error, source_path, number, column, quoted_report(*error)));
    }
    return;
  }
  if (error != nullptr && error->kind == OutcomeKind::import_not_found) {
    const ReadFailure failure = disk_.why_not_readable(std::string(argument));
    Finding finding = line_finding(Check::import_not_found, source_path, number, column,
                                   import_failure_text(failure, argument));
    if (failure == ReadFailure::missing) {
      if (std::optional<std::string> spelling = import_names_.spelling_on_disk(argument)) {
        finding.notes.push_back("the name matches '" + *spelling +
                                "' only where letter case does not count");
      }
    }
    emit(std::move(finding));
  } else if (error != nullptr) {
    emit(line_finding(Check::converter_error, source_path, number, column, quoted_report(*error)));
  } else if (withheld != Withheld::no) {
    Finding finding = line_finding(Check::import_outside, source_path, number, column,
                                   "the import reads '" + std::string(argument) + "', " +
                                       withheld_text(withheld) +
                                       ": the checker does not read it, so what the converter "
                                       "would put in the page cannot be known");
    finding.notes.push_back("copy what the page needs into a file of the site, and import that");
    emit(std::move(finding));
  }
  // Only a file that was read into the page can carry anything out of the site.
  import_names_.check(argument, {source_path, number}, column,
                      opened && error == nullptr && withheld == Withheld::no, findings_);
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

// Leaves the page's rule out: a comment in its place, which make passes over, so that the other
// pages keep their rules, and a line for standard error.
void SiteCheck::leave_out_rule(std::string_view page, const std::string& why) {
  rule_done_ = true;
  const std::string what = shown_name("no rule for " + std::string(page) + ": " + why);
  if (!out_.write("# vuq2html-check: " + what + "\n")) output_failed_ = true;
  lost_.note(what);
}

void SiteCheck::write_make_rule(const std::string& page, std::string_view source_path) {
  if (!rule_lost_.empty()) {
    leave_out_rule(page, rule_lost_);
    return;
  }
  std::vector<MakeName> names = {{page, MakeRole::page}, {source_path, MakeRole::source}};
  std::set<std::string_view> named;
  for (const ReadRecord& record : dry_run_.reads()) {
    if (record.name != source_path && named.insert(record.name).second) {
      names.push_back({record.name, MakeRole::import});
    }
  }
  const MakeRule rule =
      make_rule(names, disk_.path_rules().separators.find('\\') != std::string_view::npos);
  if (!rule.why_left_out.empty()) {
    leave_out_rule(page, rule.why_left_out);
    return;
  }
  rule_done_ = true;
  if (!out_.write(rule.line)) output_failed_ = true;
}

void SiteCheck::note_lost_to_memory(std::string_view source_path) {
  lost_.note_out_of_memory(source_path, mode_ == CheckMode::make_rules
                                            ? " has no make rule"
                                            : " is not checked to its end");
}

CheckOutcome SiteCheck::end_with(CheckOutcome outcome) {
  if (output_failed_) {
    lost_.note(mode_ == CheckMode::make_rules ? "the make rules could not all be written"
                                              : "the findings could not all be written");
  }
  return lost_.end_with(outcome, errors_);
}

}  // namespace

CheckOutcome check_sources(SourcePaths sources, CheckMode mode, FileSystem& disk,
                           const FilesNotToRead& not_to_read, ByteSink& out, ByteSink& errors,
                           const FindingOptions& options, std::size_t page_limit,
                           const SiteRoot& root, FindingCounts* counts) {
  SiteCheck check(sources, mode, disk, not_to_read, out, errors, options, page_limit, root);
  const CheckOutcome outcome = check.run();
  if (counts != nullptr) *counts = check.counts();
  return outcome;
}

}  // namespace vuq
