/*
 * Checks one source line for mistakes the converter passes over without a word. check_line is the
 * entry: with no directive found it looks for misspelt names; with one it looks for a second name,
 * text dropped around the call, code characters in the argument and, for the photo directives, the
 * count and content of each comma-separated field. Each check appends Findings whose 1-based
 * column comes from a byte offset into the line, so several checks can report on one line.
 */
#include "checker/line_checks.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "io/path_parts.h"
#include "language/directive_line.h"
#include "language/fields.h"

namespace vuq {
namespace {

// ASCII letters, digits and '_' only; a byte from 0x80 up ends a word.
bool is_word_byte(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= '0' && byte <= '9') || byte == '_';
}

// Blanks the converter takes no notice of at the edges of a line or a field.
bool is_blank(char byte) { return byte == ' ' || byte == '\t' || byte == '\r'; }

// Case is folded on both sides, so the prefix written in any mix of letter case matches.
bool starts_with_prefix_in_any_case(std::string_view text) {
  if (text.size() < kDirectivePrefix.size()) return false;
  for (std::size_t i = 0; i < kDirectivePrefix.size(); ++i) {
    if (ascii_lower(text[i]) != ascii_lower(kDirectivePrefix[i])) return false;
  }
  return true;
}

// Levenshtein distance kept in one rolling row: row[j] is the cost of turning the first i letters
// of a into the first j of b, and diagonal holds the previous row's row[j-1]. Letter case costs
// nothing, so "VUQ_Imprt" is one insertion from "VUQ_Import".
std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t change =
          diagonal + (ascii_lower(a[i - 1]) == ascii_lower(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, change});
      diagonal = above;
    }
  }
  return row[b.size()];
}

Finding finding_at(Check check, const LinePlace& place, std::size_t offset, std::string message) {
  Finding finding;
  finding.check = check;
  finding.path = std::string(place.path);
  finding.line = place.line;
  // Offsets are 0-based bytes into the line; columns are 1-based.
  finding.column = offset + 1;
  finding.message = std::move(message);
  return finding;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

constexpr std::size_t kMostLettersAmiss = 3;

// Words of an ordinary line that begin with the prefix in any case but name no directive.
void check_unknown_names(std::string_view text, DirectiveTable table, const LinePlace& place,
                         std::vector<Finding>& findings) {
  // Found by the prefix's last byte, which few ordinary lines hold.
  const std::size_t back = kDirectivePrefix.size() - 1;
  // The search for the prefix's last byte starts at back, so at = underscore - back never goes
  // below 0.
  for (std::size_t underscore = text.find(kDirectivePrefix.back(), back);
       underscore != std::string_view::npos;
       underscore = text.find(kDirectivePrefix.back(), underscore + 1)) {
    const std::size_t at = underscore - back;
    // A prefix preceded by a word byte lies inside a longer word and is not taken for a name.
    if ((at > 0 && is_word_byte(text[at - 1])) ||
        !starts_with_prefix_in_any_case(text.substr(at))) {
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && is_word_byte(text[end])) ++end;
    const std::string_view word = text.substr(at, end - at);
    // A word is taken for a directive when an argument follows it, or when it is a few letters
    // from a name: "VUQ_logo.png" is a file, "VUQ_Imprt" a mistake.
    const std::size_t next = text.find_first_not_of(" \t", end);
    const bool called = next != std::string_view::npos && text[next] == '(';
    const std::string_view nearest = nearest_directive_name(word, table);
    // A word more than kMostLettersAmiss edits from every name is taken as ordinary text unless
    // '(' follows it.
    if (!called && edit_distance(word, nearest) > kMostLettersAmiss) {
      // Resuming after the word keeps any later '_' inside it from being taken for another prefix.
      underscore = end - 1;
      continue;
    }
    Finding finding = finding_at(Check::unknown_directive, place, at,
                                 quoted(word) + " is no directive: the line is copied as text");
    finding.notes.push_back("did you mean " + std::string(nearest) + "?");
    findings.push_back(std::move(finding));
    underscore = end - 1;
  }
}

// Where each directive name stands in the line, in line order.
std::vector<std::pair<std::size_t, std::size_t>> directive_names_in(std::string_view text,
                                                                    DirectiveTable table) {
  std::vector<std::pair<std::size_t, std::size_t>> names;  // offset, table entry
  for (std::size_t at = text.find(kDirectivePrefix); at != std::string_view::npos;
       at = text.find(kDirectivePrefix, at + 1)) {
    // The first table entry whose name matches at this spot is recorded, so when one name begins
    // another, table order decides which.
    for (std::size_t entry = 0; entry < table.size; ++entry) {
      const std::string_view name = table.entries[entry].name;
      if (text.substr(at, name.size()) == name) {
        names.emplace_back(at, entry);
        break;
      }
    }
  }
  return names;
}

// Where the ')' that closes the '(' just before `from` stands, counting the pairs between; npos
// when none closes it.
std::size_t closing_parenthesis(std::string_view text, std::size_t from) {
  // `from` is just past the '(', so depth starts at 1; each nested '(' raises it and each ')'
  // lowers it.
  std::size_t depth = 1;
  for (std::size_t at = from; at < text.size(); ++at) {
    if (text[at] == '(') {
      ++depth;
    } else if (text[at] == ')' && --depth == 0) {
      return at;
    }
  }
  return std::string_view::npos;
}

void check_two_names(std::string_view text, DirectiveTable table, std::size_t found,
                     const LinePlace& place, std::vector<Finding>& findings) {
  const Directive& runs = table.entries[found];
  const auto names = directive_names_in(text, table);
  // With fewer than two names on the line there is nothing to report.
  if (names.size() < 2) return;
  // A name inside the argument of VUQ_Exclude is the way a page shows one. The argument runs to
  // the line's last ')', so a name past the ')' that closes the first '(' was written as a
  // directive of its own, yet reaches the page as text: "VUQ_Exclude(x) VUQ_Import(y)".
  const std::string_view argument = extract_argument(text);
  // The argument's offset in the line is a pointer difference, which takes the argument to be a
  // view into text.
  const auto argument_start = static_cast<std::size_t>(argument.data() - text.data());
  const std::size_t own_end = closing_parenthesis(text, argument_start);
  const bool excludes = runs.kind == DirectiveKind::exclude;
  const auto in_argument = [&](std::size_t offset) {
    return offset >= argument_start && offset < argument_start + argument.size();
  };
  bool seen_the_one_that_runs = false;
  for (const auto& [offset, entry] : names) {
    // For "VUQ_Exclude(x) VUQ_Import(y)" the argument runs to the last ')' and holds "VUQ_Import",
    // but that name lies past the ')' closing "(x", so it is reported, with the note below.
    const bool past_own_end = own_end != std::string_view::npos && offset > own_end;
    // Passed over: the first occurrence of the running directive's own name and, for an exclude
    // directive, names inside its own pair of parentheses.
    if ((entry == found && !seen_the_one_that_runs) ||
        (excludes && in_argument(offset) && !past_own_end)) {
      seen_the_one_that_runs = seen_the_one_that_runs || entry == found;
      continue;
    }
    Finding finding =
        finding_at(Check::two_directives, place, offset,
                   "a second directive name on the line: only " + std::string(runs.name) + " runs");
    if (excludes && in_argument(offset)) {
      finding.notes.push_back("the argument of " + std::string(runs.name) +
                              " runs to the line's last ')': the page gets " + quoted(argument));
    }
    findings.push_back(std::move(finding));
    // Only the first name left is reported; one finding per line is enough.
    return;
  }
}

std::size_t first_non_blank(std::string_view text, std::size_t from, std::size_t to) {
  for (std::size_t at = from; at < to; ++at) {
    if (!is_blank(text[at])) return at;
  }
  return std::string_view::npos;
}

// A UTF-8 byte-order mark at the start of a file, which no one sees and no page misses.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void check_dropped_text(std::string_view text, const Directive& directive, const LinePlace& place,
                        std::vector<Finding>& findings) {
  const std::string_view name = directive.name;
  const bool excludes = directive.kind == DirectiveKind::exclude;
  const std::size_t name_at = text.find(name);
  const std::size_t open = text.find('(', name_at);
  // An exclude directive without '(' is not reported here; the leading-text check below still
  // runs, and the trailing-text check then stops at open == npos.
  if (open == std::string_view::npos && !excludes) {
    // Prose that names a directive: the whole line is taken as the directive's argument.
    Finding finding = finding_at(Check::dropped_text, place, name_at,
                                 "no '(' follows " + std::string(name) +
                                     ": the whole line is taken as its argument, and none of it "
                                     "reaches the page");
    finding.notes.push_back(
        "to show a directive name in a page, write the line as "
        "VUQ_Exclude(...)");
    findings.push_back(std::move(finding));
    return;
  }
  // On the first line a byte-order mark is skipped, so it is not reported as text before the name.
  const std::size_t start =
      place.line == 1 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark
          ? kByteOrderMark.size()
          : 0;
  // Blanks before the name are ignored; the first other byte is where the finding points.
  const std::size_t before = first_non_blank(text, start, name_at);
  const std::string what = excludes ? "the page gets only the argument of " + std::string(name)
                                    : "the directive's output takes the whole line";
  if (before != std::string_view::npos) {
    Finding finding = finding_at(Check::dropped_text, place, before,
                                 "text before " + std::string(name) + " is dropped: " + what);
    // "<!-- VUQ_Import(x) -->" gets this note, and also the finding about text after ')', which
    // points at "-->".
    if (text.substr(before, 4) == "<!--") {
      finding.notes.push_back("an HTML comment does not hide a directive: " + std::string(name) +
                              " runs and the comment markers are dropped");
    }
    findings.push_back(std::move(finding));
  }
  // The argument ends at the line's last ')' after the first '('; what follows is dropped.
  const std::size_t close = text.rfind(')');
  // close < open means the only ')' stands before the '(', so there is no end of argument to look
  // past.
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return;
  const std::size_t after = first_non_blank(text, close + 1, text.size());
  if (after != std::string_view::npos) {
    findings.push_back(finding_at(Check::dropped_text, place, after,
                                  "text after the directive's ')' is dropped: " + what));
  }
}

void check_code(std::string_view text, std::string_view argument, const LinePlace& place,
                std::vector<Finding>& findings) {
  // Only the first '(', ')' or ';' in the argument is reported.
  const std::size_t at = argument.find_first_of("();");
  if (at == std::string_view::npos) return;
  // The column is the argument's offset in the line plus the position found in it.
  const std::size_t offset = static_cast<std::size_t>(argument.data() - text.data()) + at;
  findings.push_back(finding_at(
      Check::check_code, place, offset,
      quoted(argument.substr(at, 1)) + " inside the argument: the converter warns \"Check code\""));
}

// A field of the argument as written, blanks and all, and where it starts in the line.
struct RawField {
  std::string_view text;
  std::size_t offset;
};

// Splits at every comma, with no quoting, so n commas give n + 1 fields and an empty argument
// gives one empty field; the result is never empty.
std::vector<RawField> raw_fields(std::string_view text, std::string_view argument) {
  std::vector<RawField> fields;
  std::size_t start = 0;
  const std::size_t base = static_cast<std::size_t>(argument.data() - text.data());
  for (;;) {
    const std::size_t comma = argument.find(',', start);
    const std::size_t end = comma == std::string_view::npos ? argument.size() : comma;
    fields.push_back({argument.substr(start, end - start), base + start});
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

struct FieldRole {
  std::string_view name;
  // klass fields are spared the '$' check; count fields are read as numbers, the rest as
  // templates.
  enum class Kind { link, image, klass, count } kind;
};

// Fields in the order the directives take them; the table form adds a table class third.
constexpr FieldRole kListFields[] = {{"link template", FieldRole::Kind::link},
                                     {"image template", FieldRole::Kind::image},
                                     {"image class", FieldRole::Kind::klass},
                                     {"pictures per row", FieldRole::Kind::count},
                                     {"total", FieldRole::Kind::count}};
constexpr FieldRole kTableFields[] = {
    {"link template", FieldRole::Kind::link},     {"image template", FieldRole::Kind::image},
    {"table class", FieldRole::Kind::klass},      {"image class", FieldRole::Kind::klass},
    {"pictures per row", FieldRole::Kind::count}, {"total", FieldRole::Kind::count}};

std::string field_list(const FieldRole* roles, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += ", ";
    text += roles[i].name;
  }
  return text;
}

bool is_whole_number(std::string_view text) {
  // One leading sign is allowed; a sign alone or an empty field is not a whole number.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](char byte) { return byte >= '0' && byte <= '9'; });
}

void check_count(const RawField& field, const FieldRole& role, const LinePlace& place,
                 std::vector<Finding>& findings) {
  // read is the value the message gives as what the converter reads; shown is the field without
  // edge blanks, for the message and the column.
  const std::string stripped = remove_spaces(field.text);
  const std::int32_t read = read_number(stripped);
  const std::string_view shown = trimmed(field.text);
  const std::size_t offset =
      field.offset + static_cast<std::size_t>(shown.data() - field.text.data());
  // White space around the number is passed over as the converter passes over it.
  std::string_view number = stripped;
  // Whatever white space remove_spaces leaves at the ends is passed over; any left inside the
  // number still makes it not whole.
  while (!number.empty() && std::isspace(static_cast<unsigned char>(number.front()))) {
    number.remove_prefix(1);
  }
  while (!number.empty() && std::isspace(static_cast<unsigned char>(number.back()))) {
    number.remove_suffix(1);
  }
  // A field that is not whole gets the first message, with "no picture is written" added only when
  // read is below 1; a whole number such as "0" or "-3" gets the second.
  if (!is_whole_number(number)) {
    findings.push_back(finding_at(Check::photo_count, place, offset,
                                  "the " + std::string(role.name) + " " + quoted(shown) +
                                      " is not a whole number: the converter reads " +
                                      std::to_string(read) +
                                      (read < 1 ? ", and no picture is written" : "")));
  } else if (read < 1) {
    findings.push_back(finding_at(Check::photo_count, place, offset,
                                  "the " + std::string(role.name) + " " + quoted(shown) +
                                      " is below 1: no picture is written"));
  }
}

void check_text_field(const RawField& field, const FieldRole& role, const LinePlace& place,
                      std::vector<Finding>& findings) {
  const std::string_view shown = trimmed(field.text);
  const std::size_t start =
      field.offset + static_cast<std::size_t>(shown.data() - field.text.data());
  // Templates, but not class fields, need '$': an image template "photo.jpg" gives every picture
  // that one file.
  if (role.kind != FieldRole::Kind::klass && shown.find('$') == std::string_view::npos) {
    findings.push_back(finding_at(Check::template_dollar, place, start,
                                  "the " + std::string(role.name) + " " + quoted(shown) +
                                      " has no '$': every picture gets the same file"));
  }
  const std::size_t quote = shown.find_first_of("\"'");
  if (quote != std::string_view::npos) {
    findings.push_back(finding_at(Check::template_quotes, place, start + quote,
                                  "quotes in the " + std::string(role.name) +
                                      " end up inside the page's own: write it without them"));
  }
  const std::size_t blank = shown.find(' ');  // a tab stays, as the converter leaves it
  if (blank != std::string_view::npos) {
    findings.push_back(finding_at(Check::removed_blanks, place, start + blank,
                                  "the blanks in the " + std::string(role.name) + " " +
                                      quoted(shown) + " are removed: the page gets " +
                                      quoted(remove_spaces(shown))));
  }
}

void check_photo_fields(std::string_view text, std::string_view argument,
                        const Directive& directive, const LinePlace& place,
                        std::vector<Finding>& findings) {
  const bool is_table = directive.kind == DirectiveKind::photo_table;
  const FieldRole* roles = is_table ? kTableFields : kListFields;
  const std::size_t wanted = is_table ? std::size(kTableFields) : std::size(kListFields);
  const std::vector<RawField> fields = raw_fields(text, argument);
  const std::string name(directive.name);
  // A wrong field count stops the field checks, since checking by position would pair fields with
  // the wrong roles.
  if (fields.size() != wanted) {
    // The finding points at the first field, which raw_fields always gives.
    Finding finding = finding_at(Check::photo_fields, place, fields.front().offset,
                                 name + " takes " + std::to_string(wanted) +
                                     " fields, this one has " + std::to_string(fields.size()));
    finding.notes.push_back("the fields are: " + field_list(roles, wanted));
    findings.push_back(std::move(finding));
    return;
  }
  for (std::size_t i = 0; i < wanted; ++i) {
    if (roles[i].kind == FieldRole::Kind::count) {
      check_count(fields[i], roles[i], place, findings);
    } else {
      check_text_field(fields[i], roles[i], place, findings);
    }
  }
}

}  // namespace

std::string_view nearest_directive_name(std::string_view word, DirectiveTable table) {
  std::string_view nearest;
  // Only a strictly smaller distance replaces the best, so ties keep the earlier entry; an empty
  // table gives an empty view.
  std::size_t best = SIZE_MAX;
  for (std::size_t entry = 0; entry < table.size; ++entry) {
    const std::size_t distance = edit_distance(word, table.entries[entry].name);
    if (distance < best) {
      best = distance;
      nearest = table.entries[entry].name;
    }
  }
  return nearest;
}

void check_line(std::string_view text, DirectiveTable table, std::size_t found,
                const LinePlace& place, std::vector<Finding>& findings) {
  // found == table.size means the converter runs no directive here, so only misspelt names can be
  // reported.
  if (found >= table.size) {
    check_unknown_names(text, table, place, findings);
    return;
  }
  const Directive& directive = table.entries[found];
  const std::string_view argument = extract_argument(text);
  // The second-name and dropped-text checks run for every found directive, even when no '('
  // follows its name.
  check_two_names(text, table, found, place, findings);
  check_dropped_text(text, directive, place, findings);
  if (directive.argument_checked) check_code(text, argument, place, findings);
  // Without a '(' after the name, the line is prose that names a directive, not a call of it.
  if (argument.empty() || text.find('(', text.find(directive.name)) == std::string_view::npos) {
    return;
  }
  if (directive.kind == DirectiveKind::photo_list || directive.kind == DirectiveKind::photo_table) {
    check_photo_fields(text, argument, directive, place, findings);
  }
}

}  // namespace vuq
