#include "checker/make_rules.h"

#include <algorithm>

namespace vuq {
namespace {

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

bool is_control(char byte) { return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7f; }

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

}  // namespace

std::string shown_name(std::string_view name) {
  std::string shown(name);
  for (char& byte : shown) {
    if (shown_byte(byte).front() != '\'') byte = '?';
  }
  return shown;
}

MakeRule make_rule(const std::vector<MakeName>& names, bool backslash_separates) {
  MakeRule rule;
  for (const MakeName& given : names) {
    std::string name(given.name);
    if (backslash_separates) std::replace(name.begin(), name.end(), '\\', '/');
    const std::string why = why_make_misreads(name, given.role);
    if (!why.empty()) return {std::string(), why + ": " + shown_name(name)};
    rule.line += rule.line.empty() ? for_make(name) + ":" : " " + for_make(name);
  }
  rule.line.push_back('\n');
  return rule;
}

}  // namespace vuq
