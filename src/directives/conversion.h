#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "directives/files_not_to_read.h"
#include "directives/report.h"
#include "io/file_info.h"
#include "io/file_system.h"
#include "io/line_reader.h"
#include "io/page_writer.h"
#include "language/directive_line.h"

namespace vuq {

// Is told of each line of a source as it is converted, by a program that runs the conversion
// for its own ends (the checker traces where each line of the page comes from).
class LineWatcher {
 public:
  virtual ~LineWatcher() = default;
  // `number` counts from 1.
  virtual void before_line(const SourceLine& line, std::size_t number) = 0;
  virtual void after_line(const SourceLine& line, std::size_t number) = 0;
};

// What every directive of one source works with.
struct Conversion {
  PageWriter& page;
  Report& report;
  FileSystem& files;
  const FilesNotToRead& not_to_read;
  // The file the page is written to, not to be read while it is: none where there is no file.
  std::optional<FileIdentity> page_file = std::nullopt;
  // The source as named, and the number of the line being converted (from 1), for the places
  // of the outcomes.
  std::string_view source_path = {};
  std::size_t line_number = 0;
  LineWatcher* watcher = nullptr;

  FilesNotToRead::Kind kind_of(const FileInfo& file) const {
    return not_to_read.kind_of(file, page_file);
  }
  // The place of a part of the line being converted: its column when the part lies in the
  // line's text, else the line alone.
  SourcePlace place_of(const DirectiveLine& line, std::string_view part) const {
    const std::less<const char*> before;
    const char* start = line.text.data();
    const bool inside =
        !before(part.data(), start) && !before(start + line.text.size(), part.data());
    return {source_path, line_number,
            inside ? static_cast<std::size_t>(part.data() - start) + 1 : 0};
  }
  void tell(OutcomeKind kind, std::string_view subject, const DirectiveLine& line,
            std::string_view part) {
    report.tell({kind, subject, place_of(line, part)});
  }
};

using DirectiveHandler = void (*)(const DirectiveLine& line, Conversion& conversion);

// What a directive does, whatever its name.
enum class DirectiveKind { exclude, import, photo_table, photo_list };

struct Directive {
  std::string_view name;  // begins with kDirectivePrefix
  DirectiveKind kind;
  bool argument_checked;  // for "(", ")" and ";", which suggest a malformed directive line
  DirectiveHandler handle;
};

}  // namespace vuq
