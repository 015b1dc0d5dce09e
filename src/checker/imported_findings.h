#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "checker/findings.h"

namespace vuq {

// The findings that imported files bring. A shared header's finding is shown once, however many
// pages import it, after the pages' own findings: only then is it known how many pages import the
// file. Each then names the line of the first page that brought it, as a compiler names the file
// a header was included from, and how many other pages import the file, since a fix made in a
// shared file changes them all.
class ImportedFindings {
 public:
  // The page being checked: its source and the folder it lands in ("HTML/trips/").
  void begin_page(std::string_view source, std::string_view page_folder);
  // An import of `file` by the page, at a line and column of its source.
  void note_import(const std::string& file, std::size_t line, std::size_t column);
  // A finding in a file that the page imports; one that was held before is dropped.
  void hold(Finding finding);
  // Every finding held, by file, line and column, each with its notes on where it is imported.
  std::vector<Finding> take_all();

 private:
  struct Import {
    std::size_t pages = 0;
    std::set<std::string> folders;  // of the pages that import it, up to a few
  };
  struct ImportPlace {
    std::size_t line;
    std::size_t column;
  };
  struct Held {
    Finding finding;
    std::string source;  // the first page's source that brought it, and its import line
    ImportPlace place;
  };
  static constexpr std::size_t kFoldersNamed = 3;

  void add_notes(Held& held) const;

  std::string source_;
  std::string folder_;
  std::map<std::string, ImportPlace> imports_of_page_;  // by file
  std::map<std::string, Import> imports_;               // by file, over the run
  std::map<std::string, Held> held_;                    // by what tells findings apart
};

}  // namespace vuq
