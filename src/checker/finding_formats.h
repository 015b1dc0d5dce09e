#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "checker/findings.h"

namespace vuq {

// The forms findings are written in: what compilers print, which editors and CI read (gcc);
// a JSON array of one object a finding (json); and SARIF 2.1.0, which code-scanning services
// read (sarif).
enum class FindingFormat { gcc, json, sarif };

// The format of a --format value, none for a name that is no format.
std::optional<FindingFormat> finding_format_named(std::string_view name);

// A writer of the format. SARIF names the checker's `tool_version`, and writes paths as URIs,
// where '\' separates folders when `backslash_separates`.
std::unique_ptr<FindingWriter> make_finding_writer(FindingFormat format,
                                                   std::string_view tool_version,
                                                   bool backslash_separates);

}  // namespace vuq
