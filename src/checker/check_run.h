#pragma once

#include <cstddef>
#include <set>
#include <string>

#include "checker/dry_run_file_system.h"
#include "checker/finding_formats.h"
#include "checker/findings.h"
#include "checker/lost_results.h"
#include "checker/page_links.h"
#include "converter/run_driver.h"
#include "directives/files_not_to_read.h"
#include "io/channels.h"
#include "io/file_system.h"

namespace vuq {

enum class CheckMode { findings, make_rules };

// How findings are written: their form, the checker's version that SARIF names, and the checks
// silenced for the whole run.
struct FindingOptions {
  FindingFormat format = FindingFormat::gcc;
  std::string tool_version;
  std::set<Check> silenced_checks;
};

// Converts each source as the converter would, into memory, and writes to `out` what it finds
// (or, for make_rules, one make rule a page). Nothing is written to the disk.
// A finding that `options` or a comment in its file silences is counted apart (and written only
// in the forms that mark it). Each page is kept in memory up to `page_limit` bytes; root-relative
// URLs are looked up in `root`. Where `counts` is given, it gets the errors and warnings that
// were written, as the summary counts them.
// Whenever a result is missing (a page's rule left out, a source or import that make_rules could
// not read, a source not checked for want of memory, output that could not be written), `errors`
// gets one line saying what, and the outcome is could_not_run.
CheckOutcome check_sources(SourcePaths sources, CheckMode mode, FileSystem& disk,
                           const FilesNotToRead& not_to_read, ByteSink& out, ByteSink& errors,
                           const FindingOptions& options = {},
                           std::size_t page_limit = MemoryPage::kLimit,
                           const SiteRoot& root = SiteRoot{}, FindingCounts* counts = nullptr);

}  // namespace vuq
