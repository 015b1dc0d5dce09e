#pragma once

#include <string>
#include <vector>

#include "checker/findings.h"
#include "directives/files_not_to_read.h"
#include "io/channels.h"
#include "io/file_system.h"

namespace vuq {

// What the checks of a built site found; could_not_run where a result is missing (the checker's
// line on it went to `errors`).
struct BuiltSiteChecks {
  FindingCounts counts;
  bool could_not_run = false;
};

// Checks the whole site at once with every check of vuq2html-check, after its build: the same
// sources in the same order, root-relative URLs from the site folder, the findings in the
// compilers' form and the checker's summary line written to `out`, just as vuq2html-check prints
// them for those sources.
BuiltSiteChecks check_built_site(FileSystem& files, const FilesNotToRead& not_to_read,
                                 const std::vector<std::string>& sources, ByteSink& out,
                                 ByteSink& errors);

}  // namespace vuq
