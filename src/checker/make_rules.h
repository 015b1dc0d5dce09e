#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vuq {

// Where a name stands in a make rule: the page is the target; the source is also the word that
// the recipe `vuq2html $<` hands to the shell, unquoted.
enum class MakeRole { page, source, import };

struct MakeName {
  std::string_view name;
  MakeRole role;
};

// The rule of one page: the line that names the page, its source and its imports as make reads
// them back, each exactly; or, where make (or the recipe's shell) would read one as something
// else, no line and why, with the name as a message may show it.
struct MakeRule {
  std::string line;  // with its line feed
  std::string why_left_out;
};

// Where a backslash separates folders, it is written as the '/' that make and its shell read as
// one too, and that names the same file.
MakeRule make_rule(const std::vector<MakeName>& names, bool backslash_separates);

// The name as a message shows it: '?' for a line break, a control byte, a '$' or a backslash,
// so that neither a make comment nor a line of standard error can carry it into syntax.
std::string shown_name(std::string_view name);

}  // namespace vuq
