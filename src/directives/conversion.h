#pragma once

#include <optional>
#include <string_view>

#include "directives/files_not_to_read.h"
#include "directives/report.h"
#include "io/file_info.h"
#include "io/file_system.h"
#include "io/page_writer.h"
#include "language/directive_line.h"

namespace vuq {

// What every directive of one source works with.
struct Conversion {
  PageWriter& page;
  Report& report;
  FileSystem& files;
  const FilesNotToRead& not_to_read;
  // The file the page is written to, not to be read while it is: none where there is no file.
  std::optional<FileIdentity> page_file = std::nullopt;

  FilesNotToRead::Kind kind_of(const FileInfo& file) const {
    return not_to_read.kind_of(file, page_file);
  }
};

using DirectiveHandler = void (*)(const DirectiveLine& line, Conversion& conversion);

struct Directive {
  std::string_view name;  // begins with kDirectivePrefix
  bool argument_checked;  // for "(", ")" and ";", which suggest a malformed directive line
  DirectiveHandler handle;
};

}  // namespace vuq
