#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/findings.h"
#include "checker/heard_outcomes.h"
#include "checker/page_links.h"
#include "converter/run_driver.h"
#include "io/file_system.h"

namespace vuq {

// The page a source makes, from the site folder with "/" between folders: "HTML/trips/a.html";
// none when the converter would place it nowhere. Only the system's own separators separate
// folders: on Linux a backslash is part of a name.
std::optional<std::string> page_of(std::string_view source_path, std::string_view separators);

// Whether a path names a file from the root: a leading separator, or, only where names can hold
// no ':', a drive letter ("C:").
bool is_absolute(std::string_view path, const PathRules& rules);

// Notes the page of every source in `pages`, and a finding for each source that makes the same
// page as one named before it, also where that holds only because letter case does not count
// (About.html and about.html); the same file named twice, or one that is not there, is none.
void note_pages(SourcePaths sources, FileSystem& disk, RunPages& pages,
                std::vector<Finding>& findings);

// The finding for a page that the converter refused to open (`refusal` says how): the folder to
// make where that is all it lacks, else the converter's own words.
Finding placement_finding(std::string_view source_path, const KeptOutcome& refusal,
                          FileSystem& disk);

}  // namespace vuq
