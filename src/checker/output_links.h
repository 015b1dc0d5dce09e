#pragma once

#include <vector>

#include "checker/findings.h"
#include "io/file_system.h"

namespace vuq {

// Links that a site brought along inside HTML/: the converter refuses to write through them,
// and a web server would serve whatever they lead to. Each that leads outside HTML/, or nowhere,
// is a finding; so is one whose place the system could not tell.
void check_links_inside_output(FileSystem& disk, std::vector<Finding>& findings);

}  // namespace vuq
