#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checker/findings.h"
#include "io/file_system.h"

namespace vuq {

// The checks that comments in one file silence. The directive language has no comments of its
// own, so an HTML comment says it (the page gets it too, and a browser shows nothing of it):
//   <!-- vuq2html-check: ignore CHECK... -->       the checks on the comment's line, and on the
//                                                 next line when the comment stands alone on
//                                                 its line (a directive line cannot hold one)
//   <!-- vuq2html-check: ignore-file CHECK... -->  the checks in the whole file
// Check names are separated by blanks or commas; a name that is no check silences nothing, and
// is kept as a mistake, as is a word other than ignore or ignore-file.
class FileSilences {
 public:
  struct Mistake {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string word;
    bool is_check = true;  // else the word that should be ignore or ignore-file
  };

  // Reads the comments of a line (with or without its line feed); `number` counts from 1.
  void read_line(std::string_view text, std::size_t number);
  // Whether the check is silenced at the line; a line of 0 stands for the whole file, which
  // only ignore-file silences.
  bool covers(Check check, std::size_t line) const;
  const std::vector<Mistake>& mistakes() const { return mistakes_; }
  // Whether any comment of the tool was read.
  bool empty() const { return whole_file_.empty() && at_line_.empty() && mistakes_.empty(); }

 private:
  void read_comment(std::string_view line, std::string_view inside, std::size_t number, bool alone);

  std::set<Check> whole_file_;
  std::set<std::pair<std::size_t, Check>> at_line_;
  std::vector<Mistake> mistakes_;
};

// Which findings are silenced: checks that the command line silences for the whole run, and
// the comments of the files the findings are in. The run hands over the lines of the sources
// and imports it converts, so those are never read again; any other file is read for its
// comments only when a finding in it could be silenced, and only once, and only a regular file,
// never a device, a pipe or a file the kernel makes as it is read, which a second read would
// change or block on. The comments of a source are kept past its own findings only when it has
// any, so memory grows with the imports and the comments, not with the sources.
class Silences {
 public:
  Silences(FileSystem& disk, std::set<Check> for_the_run)
      : disk_(disk), for_the_run_(std::move(for_the_run)) {}

  Silence of(const Finding& finding);
  // Where the lines of the source about to be converted go; none when its comments are known.
  // Its findings are asked for before the next source begins.
  FileSilences* begin_source(const std::string& path);
  // Where the lines of an import go, the first time it is seen; none when it was seen, or read
  // for its comments, before.
  FileSilences* first_sight(const std::string& path);
  // A finding for each mistake in the comments of the files seen since the last call.
  void add_mistakes(std::vector<Finding>& findings);

 private:
  using Entry = std::pair<const std::string, FileSilences>;
  const FileSilences& comments_of(const std::string& path);
  void add_mistakes_of(const std::string& path, const FileSilences& file,
                       std::vector<Finding>& findings) const;

  FileSystem& disk_;
  std::set<Check> for_the_run_;
  std::map<std::string, FileSilences> files_;
  std::string source_path_;  // the source being converted, while its comments are not in files_
  FileSilences source_;
  bool source_seen_ = false;        // since add_mistakes
  std::vector<const Entry*> seen_;  // imports, since add_mistakes
  // The findings of a file come one after another: the file asked for last is not looked up.
  const std::string* last_path_ = nullptr;
  const FileSilences* last_file_ = nullptr;
};

}  // namespace vuq
