/*
 * Builds the run's table of the four directives, pairing each name with its kind, whether its
 * argument is screened for '(', ')' and ';', and its expanding handler; a compile-time check holds
 * that every name carries the directive prefix.
 */
#include "converter/directive_table.h"

#include <array>

#include "directives/photo_list.h"
#include "directives/photo_table.h"
#include "directives/verbatim.h"
#include "language/directive_line.h"

namespace vuq {
namespace {

// The order is the search order: a line naming several directives goes to the earliest entry here.
constexpr std::array<Directive, 4> kDirectives = {{
    {"VUQ_Exclude", DirectiveKind::exclude, false, expand_exclude},
    {"VUQ_Import", DirectiveKind::import, true, expand_import},
    {"VUQ_Link_Foto_Tab", DirectiveKind::photo_table, true, expand_photo_table},
    {"VUQ_Foto_Link", DirectiveKind::photo_list, true, expand_photo_list},
}};

constexpr bool every_name_has_the_prefix() {
  // std::all_of is not constexpr before C++20.
  for (const Directive& directive : kDirectives) {  // NOLINT(readability-use-anyofallof)
    if (!begins_with_directive_prefix(directive.name)) return false;
  }
  return true;
}
static_assert(every_name_has_the_prefix(), "find_directive screens lines by the prefix");

}  // namespace

DirectiveTable directive_table() { return {kDirectives.data(), kDirectives.size()}; }

}  // namespace vuq
