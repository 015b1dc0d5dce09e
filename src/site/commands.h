#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "directives/files_not_to_read.h"
#include "io/channels.h"
#include "io/file_system.h"
#include "site/running_program.h"
#include "site/site_file.h"

namespace vuq {

// The exit status of a command.
enum class SiteOutcome { clean = 0, found = 1, could_not_run = 2 };

// The settings of the site file in the working folder; none, with a line to `errors`, where
// there is none or it holds a bad line.
std::optional<SiteSettings> site_settings(FileSystem& files, ByteSink& errors);

// The page of a source, as the build names it: below the output folder with one "/".
std::string page_name(std::string_view source);

// Converts every source of the site in the working folder, as vuq2html converts them, each page
// replacing the old one in one step, and prints a line a page, the conversions' warnings and
// errors, then checks the whole site as vuq2html-check does and prints its findings, and a
// summary to `out`. Found when a conversion or a check told of an error or a warning;
// could_not_run, with a line to `errors` and nothing converted, where there is no site file or
// it holds a bad line; could_not_run too, with a line to `errors`, when the report could not be
// written in full.
SiteOutcome build_site(FileSystem& files, const FilesNotToRead& not_to_read, ByteSink& out,
                       ByteSink& errors);
// As above, as run by `program`.
SiteOutcome build_site(FileSystem& files, const FilesNotToRead& not_to_read, ByteSink& out,
                       ByteSink& errors, const RunningProgram& program);

// Writes a site file into the working folder; could_not_run, with nothing written, where one is
// there already.
SiteOutcome init_site(FileSystem& files, ByteSink& out, ByteSink& errors);

// Writes the starter site (the example site, with its site file) into `folder`, which must be
// missing or empty; could_not_run, with a line to `errors` that says what to do, where it is not.
SiteOutcome new_site(FileSystem& files, const std::string& folder, ByteSink& out, ByteSink& errors);

}  // namespace vuq
