/*
 * Reads the tool's HTML comments that silence checks, and decides for each finding whether it is
 * silenced by the command line, by a comment, or not at all. FileSilences parses one file line by
 * line into whole-file checks, (line, check) pairs and mistakes. Silences keeps one FileSilences
 * for each file: the current source's stays in source_ until the next begin_source moves it into
 * files_ if it holds anything. Imports enter files_ through first_sight, and any other file is
 * read by comments_of only when a finding needs it. add_mistakes turns the mistakes of the files
 * handed over since its last call into findings.
 */
#include "checker/silences.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "io/line_reader.h"

namespace vuq {
namespace {

constexpr std::string_view kOpen = "<!--";
constexpr std::string_view kClose = "-->";
constexpr std::string_view kTool = "vuq2html-check:";
constexpr std::string_view kBlanks = " \t\r\n";
constexpr std::string_view kSeparators = " \t\r,";

// Returns empty when the text is all blanks; otherwise it returns the span from the first to the
// last non-blank, so "  a b " gives "a b".
std::string_view trimmed(std::string_view text, std::string_view blanks) {
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The next word of `text` that the separators end, taken off its front.
std::string_view next_word(std::string_view& text) {
  const std::size_t start = text.find_first_not_of(kSeparators);
  if (start == std::string_view::npos) {
    text = {};
    return {};
  }
  text.remove_prefix(start);
  // For the last word find_first_of gives npos, which min turns into the rest of the text. For "
  // a, b" the first call returns "a" and leaves ", b"; the next returns "b" and leaves nothing.
  const std::size_t end = std::min(text.find_first_of(kSeparators), text.size());
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

std::string mistake_text(const FileSilences::Mistake& mistake) {
  const std::string quoted = "'" + mistake.word + "'";
  if (mistake.is_check) return quoted + " is no check: the comment silences nothing by this name";
  if (mistake.word.empty()) {
    return "the comment says neither ignore nor ignore-file: it silences nothing";
  }
  return quoted + " is neither ignore nor ignore-file: the comment silences nothing";
}

}  // namespace

void FileSilences::read_line(std::string_view text, std::size_t number) {
  // Most lines of a site hold no such comment; they cost one search.
  if (text.find(kTool) == std::string_view::npos) return;
  std::size_t at = 0;
  for (;;) {
    // Each <!-- ... --> on the line is read in turn, starting from the end of the last one. A
    // comment that does not close on its own line ends the search, so a comment spread over
    // several lines silences nothing.
    const std::size_t open = text.find(kOpen, at);
    if (open == std::string_view::npos) return;
    const std::size_t close = text.find(kClose, open + kOpen.size());
    if (close == std::string_view::npos) return;
    const std::size_t end = close + kClose.size();
    // A comment stands alone only when nothing but blanks comes before and after it, and only then
    // does it also cover the next line.
    const bool alone = trimmed(text.substr(0, open), kBlanks).empty() &&
                       trimmed(text.substr(end), kBlanks).empty();
    read_comment(text, text.substr(open + kOpen.size(), close - open - kOpen.size()), number,
                 alone);
    at = end;
  }
}

void FileSilences::read_comment(std::string_view line, std::string_view inside, std::size_t number,
                                bool alone) {
  inside = trimmed(inside, kBlanks);
  if (inside.substr(0, kTool.size()) != kTool) return;
  inside.remove_prefix(kTool.size());
  // inside is a view into line, so the distance between their data pointers is the byte offset
  // from 0; adding 1 makes the column count from 1.
  const auto column_of = [&](std::string_view word) {
    return static_cast<std::size_t>(word.data() - line.data()) + 1;
  };
  const std::string_view after_tool = inside;
  const std::string_view verb = next_word(inside);
  const bool whole_file = verb == "ignore-file";
  if (!whole_file && verb != "ignore") {
    // With no word at all, the mistake points just after the tool's name and keeps an empty word,
    // which mistake_text reports with its own message.
    mistakes_.push_back(
        {number, column_of(verb.empty() ? after_tool : verb), std::string(verb), false});
    return;
  }
  for (std::string_view name = next_word(inside); !name.empty(); name = next_word(inside)) {
    const std::optional<Check> check = check_named(name);
    if (!check) {
      // An unknown name is kept as a mistake and the other names are still read: "ignore foo, bar"
      // records foo and still silences bar if bar is a check.
      mistakes_.push_back({number, column_of(name), std::string(name), true});
      continue;
    }
    if (whole_file) {
      whole_file_.insert(*check);
      continue;
    }
    at_line_.emplace(number, *check);
    if (alone) at_line_.emplace(number + 1, *check);
  }
}

bool FileSilences::covers(Check check, std::size_t line) const {
  return whole_file_.count(check) > 0 || (line > 0 && at_line_.count({line, check}) > 0);
}

Silence Silences::of(const Finding& finding) {
  // A check silenced for the whole run answers at once, without reading the file for its comments.
  if (for_the_run_.count(finding.check) > 0) return Silence::by_option;
  return comments_of(finding.path).covers(finding.check, finding.line) ? Silence::in_source
                                                                       : Silence::none;
}

FileSilences* Silences::begin_source(const std::string& path) {
  // The finished source's comments are kept only when they hold something, so a source without
  // comments costs no map entry.
  if (!source_path_.empty() && !source_.empty()) files_.try_emplace(source_path_, source_);
  source_path_.clear();
  source_ = FileSilences();
  // A path already in files_ (an import, a file read for its comments, or an earlier source with
  // comments) is not read again. Because source_path_ is cleared first, comments_of then finds it
  // in files_.
  if (files_.count(path) > 0) return nullptr;
  source_path_ = path;
  source_seen_ = true;
  return &source_;
}

FileSilences* Silences::first_sight(const std::string& path) {
  // An import that is the current source itself already sends its lines to source_.
  if (path == source_path_) return nullptr;
  const auto [entry, is_new] = files_.try_emplace(path);
  if (!is_new) return nullptr;
  // std::map nodes do not move when entries are added, so this pointer stays valid until
  // add_mistakes clears seen_.
  seen_.push_back(&*entry);
  return &entry->second;
}

void Silences::add_mistakes_of(const std::string& path, const FileSilences& file,
                               std::vector<Finding>& findings) const {
  for (const FileSilences::Mistake& mistake : file.mistakes()) {
    Finding finding = line_finding(Check::silence_unknown, path, mistake.line, mistake.column,
                                   mistake_text(mistake));
    if (mistake.is_check) finding.notes.emplace_back("vuq2html-check --help lists the checks");
    findings.push_back(std::move(finding));
  }
}

void Silences::add_mistakes(std::vector<Finding>& findings) {
  // source_seen_ makes sure a source's mistakes are reported once, even when no new source has
  // begun since.
  if (source_seen_) add_mistakes_of(source_path_, source_, findings);
  source_seen_ = false;
  for (const Entry* file : seen_) add_mistakes_of(file->first, file->second, findings);
  seen_.clear();
}

const FileSilences& Silences::comments_of(const std::string& path) {
  // The source being converted is not in files_, so it is checked first.
  if (!source_path_.empty() && path == source_path_) return source_;
  if (last_path_ != nullptr && *last_path_ == path) return *last_file_;
  // The entry is made even when the file is not read below, so a missing or special file is tried
  // only once and afterwards answers with no silences.
  const auto [entry, is_new] = files_.try_emplace(path);
  last_path_ = &entry->first;
  last_file_ = &entry->second;
  FileSilences& comments = entry->second;
  if (!is_new) return comments;
  if (disk_.kind_of_path(path, true) != PathKind::file) return comments;
  std::unique_ptr<ReadableFile> file = disk_.open_for_reading(path);
  if (!file || file->info().reading_has_effects) return comments;
  std::size_t number = 0;
  read_lines(*file, [&](const SourceLine& line) {
    // Lines are numbered from 1, as read_line expects.
    comments.read_line(line.text, ++number);
    return true;
  });
  return comments;
}

}  // namespace vuq
