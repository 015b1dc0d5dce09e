#pragma once

#include <memory>
#include <string>

#include "io/channels.h"
#include "platform/platform.h"

namespace vuq {

// A file opened for reading, with what the system says about it.
class ReadableFile : public ByteSource {
 public:
  virtual const FileInfo& info() const = 0;
};

// A file opened for writing. It keeps its content until it is emptied.
class WritableFile : public ByteSink {
 public:
  virtual const FileInfo& info() const = 0;
  // Empties the file; false when that fails. A file that holds nothing, a device or a pipe is
  // left as it is.
  virtual bool empty() = 0;
};

// Where files are opened by name and the output directory is made. The program uses the one
// over the operating system; tests use one in memory that records every step and can fail any
// of them.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // None when the file cannot be opened or is a directory.
  virtual std::unique_ptr<ReadableFile> open_for_reading(const std::string& name) = 0;
  // Created when missing, not yet emptied; none when it cannot be opened.
  virtual std::unique_ptr<WritableFile> open_for_writing(const std::string& name) = 0;
  // Whether it worked shows when a file is next opened in it.
  virtual void make_directory(const std::string& name) = 0;
};

// The operating system's files.
class SystemFileSystem final : public FileSystem {
 public:
  std::unique_ptr<ReadableFile> open_for_reading(const std::string& name) override;
  std::unique_ptr<WritableFile> open_for_writing(const std::string& name) override;
  void make_directory(const std::string& name) override;
};

}  // namespace vuq
