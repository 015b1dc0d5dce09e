#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_system.h"

namespace vuq {

// One file of the starter site: where it goes below the site's folder ("/" between folders) and
// its bytes.
struct StarterFile {
  std::string_view path;
  std::string_view bytes;
};

// The starter site, in the order it is written: the example site, built into the program so that
// no installed copy of it is needed.
const std::vector<StarterFile>& starter_files();

// What came of writing a starter site, and where it stopped.
struct StarterOutcome {
  enum class Result {
    written,           // every file is there
    not_a_folder,      // the name stands for a file, or anything else that is no folder
    not_empty,         // the folder holds something already
    not_listed,        // the folder could not be listed, so it is not known to be empty
    folder_not_made,   // the folder, or one below it, could not be made
    file_not_written,  // a file could not be made, or not all of its bytes reached it
  };
  Result result = Result::written;
  // The folder when it was refused or not made, the file when it was not written; else the
  // folder.
  std::string path;
  std::size_t files_written = 0;  // in full, before it stopped
};

// Writes the files below `folder`, which must be missing (it is made; its parent must be there)
// or an empty folder: one holding anything is refused, and nothing is written. A failure part way
// stops the writing, and what was written stays, the file that failed perhaps in part: the user
// can remove the folder, which nothing else wrote to, and start again. Each file is made new, so
// a name that appears in the folder meanwhile is never written over.
StarterOutcome write_starter_site(FileSystem& files, const std::string& folder,
                                  const std::vector<StarterFile>& starter = starter_files());

}  // namespace vuq
