#pragma once

#include <string>

#include "directives/files_not_to_read.h"
#include "io/channels.h"
#include "io/file_system.h"
#include "site/commands.h"

namespace vuq {

// Where a publish may write, from the folder it is given.
struct PublishFolder {
  enum class Verdict {
    inside_site,    // a folder below the site folder, not in HTML/: left out of the sources
    outside_site,   // absolute, or leading out of the site folder
    site_folder,    // the site folder itself
    output_folder,  // HTML/ or a folder inside it
    holds_site,     // a folder the site folder lies in
  };
  Verdict verdict = Verdict::outside_site;
  std::string path_in_site;  // for inside_site, as the site file's paths are named
};

// What the folder given to publish is, judged by its name alone.
PublishFolder judge_publish_folder(const std::string& folder);

// Builds the site as build_site does, checks included, then writes into `folder` what a web
// server needs and nothing else: the pages at their places below HTML/, every local file they
// use (a style sheet's url() and @import targets too) at its path from the site folder, the
// site file's publish paths that are there, and an index.html at the top that leads to
// HTML/index.html where the site has none of its own. A folder inside the site is first recorded
// in the site file (publish-to), so that no build takes what it holds for sources.
// Refused (could_not_run, nothing written into `folder`) where the folder is the site folder,
// HTML/ or a folder in it, one that holds the site or its sources, and where a page uses a local
// file that is not there, unless `allow_missing`. Found where the build found anything, or a file
// could not be published.
SiteOutcome publish_site(FileSystem& files, const FilesNotToRead& not_to_read,
                         const std::string& folder, bool allow_missing, ByteSink& out,
                         ByteSink& errors);

}  // namespace vuq
