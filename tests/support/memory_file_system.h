#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "io/file_system.h"
#include "support/memory_channels.h"

namespace vuq::testing {

// Files in memory, named as the systems take names: a run of "/" is one separator and a "."
// names the folder it stands in, so "HTML//a.html", "HTML/./a.html" and "HTML/a.html" are one
// file, and every step records the name as taken.
// Other names of one file are aliases. Records every step and can fail any of them.
class MemoryFileSystem : public FileSystem {
 public:
  struct Entry {
    std::string content;
    FileIdentity identity;
    bool directory = false;
    bool regular = true;
    bool terminal = false;
    bool reading_has_effects = false;
    std::int64_t modified = 0;
  };

  // What a kill of the process at some step throws: nothing after it runs.
  struct Killed {};

  // A file that can be read and written; returns its identity.
  FileIdentity add_file(const std::string& name, std::string content = "") {
    Entry entry{std::move(content), FileIdentity{1, ++last_index_}};
    entry.modified = advance_clock();
    files_[as_taken(name)] = entry;
    return entry.identity;
  }
  // A device, such as the null device, that a name may lead to.
  FileIdentity add_device(const std::string& name, std::string content = "") {
    FileIdentity identity = add_file(name, std::move(content));
    files_[as_taken(name)].regular = false;
    files_[as_taken(name)].reading_has_effects = true;
    return identity;
  }
  // A file that the kernel makes as it is read, as those of /proc.
  FileIdentity add_kernel_file(const std::string& name, std::string content) {
    FileIdentity identity = add_file(name, std::move(content));
    files_[as_taken(name)].reading_has_effects = true;
    return identity;
  }
  // A terminal, which would wait for the keyboard when read.
  FileIdentity add_terminal(const std::string& name) {
    FileIdentity identity = add_device(name);
    files_[as_taken(name)].terminal = true;
    return identity;
  }
  void add_directory(const std::string& name) {
    files_[as_taken(name)] = Entry{"", FileIdentity{1, ++last_index_}, true};
  }
  // New content for the same file, as an editor that writes in place gives it.
  void edit(const std::string& name, std::string content) {
    Entry& entry = files_[resolve(name)];
    entry.content = std::move(content);
    entry.modified = advance_clock();
  }
  // The file or folder is no longer there; files below a folder stay.
  void remove(const std::string& name) { files_.erase(as_taken(name)); }
  // Another name for the same file, as a link gives.
  void add_alias(const std::string& alias, const std::string& name) {
    aliases_[as_taken(alias)] = as_taken(name);
  }
  // The directory in which every output lands; a missing one makes every write open fail until
  // make_directory creates it.
  void require_directory(const std::string& name) { required_directory_ = as_taken(name); }

  static FileInfo info_of(const Entry& entry) {
    FileInfo info;
    info.identity = entry.identity;
    info.is_directory = entry.directory;
    info.is_regular = entry.regular;
    info.is_terminal = entry.terminal;
    info.reading_has_effects = entry.reading_has_effects;
    info.size = entry.content.size();
    return info;
  }

  const Entry* find(const std::string& name) const {
    auto at = files_.find(resolve(name));
    return at == files_.end() ? nullptr : &at->second;
  }
  std::string content(const std::string& name) const {
    const Entry* entry = find(name);
    return entry ? entry->content : "<missing>";
  }

  PathRules path_rules() const override { return rules; }
  std::optional<FileInfo> standard_file_info(StandardFile file) override {
    auto standard = standard_files.find(file);
    const Entry* entry = standard == standard_files.end() ? nullptr : find(standard->second);
    if (entry == nullptr) return std::nullopt;
    return info_of(*entry);
  }
  std::unique_ptr<ReadableFile> open_for_reading(const std::string& name) override;
  // The reason a test gave, else what the name stands for.
  ReadFailure why_not_readable(const std::string& given_name) override {
    const std::string name = as_taken(given_name);
    auto refused = entry_named(refuse_reading, name);
    if (refused != refuse_reading.end()) return refused->second;
    switch (kind_of_path(name, true)) {
      case PathKind::missing:
        return ReadFailure::missing;
      case PathKind::directory:
        return ReadFailure::directory;
      default:
        return named(fail_opening, name) ? ReadFailure::other : ReadFailure::none;
    }
  }
  WritableOpening open_for_writing(const std::string& name) override;
  // Refused as outside when a folder on the way is one of folders_outside; otherwise as
  // open_for_writing, under the joined name.
  WritableOpening open_below(const std::string& root, const std::string& below) override {
    const std::string name = as_taken(root + "/" + below);
    for (std::size_t slash = name.find('/', root.size() + 1); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
      if (named(folders_outside, name.substr(0, slash))) {
        steps.push_back("refuse " + name);
        return {nullptr, WriteFailure::outside};
      }
    }
    return open_for_writing(name);
  }
  Placement placement_of(const std::string& path_name, const std::string& root_name) override {
    const std::string path = as_taken(path_name);
    steps.push_back("place " + path + " in " + as_taken(root_name));
    if (named(places_unknown, path)) return Placement::unknown;
    return named(folders_outside, path) ? Placement::outside : Placement::inside;
  }
  // Made where nothing stands, unless a test fails it.
  void make_directory(const std::string& given_name) override {
    const std::string name = as_taken(given_name);
    made_directories.push_back(name);
    if (killed_by_change()) return;
    if (name == required_directory_ && !fail_make_directory) required_directory_.clear();
    if (!fail_make_directory && !named(fail_making, name) &&
        kind_of_path(name, false) == PathKind::missing) {
      add_directory(name);
    }
  }
  // Refused where anything stands, or where its folder is not there.
  std::unique_ptr<WritableFile> create_new_file(const std::string& name) override;

  PathKind kind_of_path(const std::string& path, bool follow_link) override {
    std::string name = as_taken(path);
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    auto refused = entry_named(refuse_writing, name);
    if (!follow_link && refused != refuse_writing.end() && refused->second == WriteFailure::link) {
      return PathKind::link;
    }
    const Entry* entry = find(name);
    if (entry == nullptr) {
      return is_folder_of_a_file(name) && !below_missing_directory(name + "/") ? PathKind::directory
                                                                               : PathKind::missing;
    }
    if (entry->directory) return PathKind::directory;
    return entry->regular ? PathKind::file : PathKind::other;
  }
  // The names one level below the folder, of files and of the folders that hold them.
  bool list_folder(const std::string& name,
                   const std::function<void(std::string_view)>& on_entry) override {
    if (kind_of_path(name, true) != PathKind::directory || named(fail_listing, as_taken(name))) {
      return false;
    }
    ++folders_listed;
    std::string folder = as_taken(name);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string prefix = folder == "." ? "" : folder + "/";
    std::set<std::string> names;
    for (const auto& file : files_) {
      if (file.first.compare(0, prefix.size(), prefix) != 0) continue;
      if (prefix.empty() && file.first.front() == '/') continue;  // absolute: not below "."
      const std::string rest = file.first.substr(prefix.size());
      if (!rest.empty()) names.insert(rest.substr(0, rest.find('/')));
    }
    for (const std::string& entry : names) on_entry(entry);
    return true;
  }

  // Fails where the file is missing or a folder stands at either name.
  bool replace_file(const std::string& given_from, const std::string& given_to) override {
    const std::string from = as_taken(given_from);
    const std::string to = as_taken(given_to);
    steps.push_back("rename " + from + " to " + to);
    if (killed_by_change()) return false;
    auto source = files_.find(from);
    const Entry* target = find(to);
    if (source == files_.end() || source->second.directory || (target && target->directory) ||
        named(fail_replacing, to)) {
      return false;
    }
    Entry moved = std::move(source->second);
    files_.erase(source);
    files_[to] = std::move(moved);
    return true;
  }
  // Fails where anything stands at `to`, else as replace_file.
  bool rename_to_new_name(const std::string& from, const std::string& to) override {
    if (kind_of_path(to, false) != PathKind::missing) {
      steps.push_back("rename " + as_taken(from) + " to " + as_taken(to));
      return false;
    }
    return replace_file(from, to);
  }
  bool remove_file(const std::string& given_name) override {
    const std::string name = as_taken(given_name);
    steps.push_back("remove " + name);
    if (killed_by_change()) return false;
    auto file = files_.find(name);
    if (file == files_.end() || file->second.directory) return false;
    files_.erase(file);
    return true;
  }
  // Fails where anything lies below the folder.
  bool remove_folder(const std::string& given_name) override {
    const std::string name = as_taken(given_name);
    steps.push_back("remove folder " + name);
    if (killed_by_change()) return false;
    if (kind_of_path(name, false) != PathKind::directory) return false;
    const std::string prefix = name + "/";
    for (const auto& file : files_) {
      if (file.first.compare(0, prefix.size(), prefix) == 0) return false;
    }
    files_.erase(name);
    return true;
  }
  std::optional<FileStamp> stamp_of(const std::string& name) override {
    const Entry* entry = find(name);
    if (entry == nullptr || entry->directory || !entry->regular) return std::nullopt;
    return FileStamp{entry->identity, entry->content.size(), entry->modified};
  }

  // The files that stand for the process's standard input, output and error.
  std::map<StandardFile, std::string> standard_files;
  // Those of the system the tests run on, unless a test plays another.
  PathRules rules{platform::path_separators(), platform::has_device_names()};
  int folders_listed = 0;
  std::set<std::string> fail_listing;  // folders that cannot be listed
  // What happened, in order: "read NAME", "write NAME", "close NAME", "rename FROM to TO",
  // "remove NAME".
  std::vector<std::string> steps;
  std::vector<std::string> made_directories;
  std::set<std::string> fail_reading;  // names whose reads fail at the end of the file
  std::set<std::string> fail_opening;  // names that cannot be opened either way
  // Names that do not open for reading, and why: a socket, no permission, a link loop.
  std::map<std::string, ReadFailure> refuse_reading;
  std::set<std::string> fail_closing;       // names whose close fails
  std::set<std::string> fail_emptying;      // pages that cannot be emptied
  std::map<std::string, std::size_t> room;  // names that take only this many bytes
  // Names refused for what they are (a link, a pipe), and folders that a link leads elsewhere.
  std::map<std::string, WriteFailure> refuse_writing;
  std::set<std::string> folders_outside;
  // Names whose place the system fails to tell.
  std::set<std::string> places_unknown;
  std::set<std::string> fail_replacing;  // names that no file can be renamed over
  bool fail_make_directory = false;      // no folder is made
  // The clock that stamps each change of a file, and how far each change moves it: 0 plays a
  // file system whose times are too coarse to tell the changes of one build apart.
  std::int64_t clock = 0;
  std::int64_t clock_step = 1;
  // Where set, the process is killed (Killed is thrown) after this many changes: a file opened
  // for writing or made, bytes written, a rename, a removal, a folder made. Nothing changes
  // after it.
  std::optional<int> changes_until_killed;
  std::set<std::string> fail_making;  // these folders are not made
  int open_files = 0;

 private:
  static std::string as_taken(const std::string& name) {
    std::string taken;
    for (std::size_t start = 0; start <= name.size();) {
      std::size_t end = name.find('/', start);
      if (end == std::string::npos) end = name.size();
      const std::string part = name.substr(start, end - start);
      const bool separator_follows = end < name.size();
      start = end + 1;
      // "./a.txt" and "HTML/./a.html" name what "a.txt" and "HTML/a.html" name.
      if (part == "." && (separator_follows || !taken.empty())) continue;
      taken += part;
      if (separator_follows && (taken.empty() || taken.back() != '/')) taken.push_back('/');
    }
    return taken.empty() && !name.empty() ? "." : taken;
  }
  // The entry of a set or map that a test filled, under any spelling of the name.
  template <typename Keyed>
  static typename Keyed::const_iterator entry_named(const Keyed& keyed, const std::string& taken) {
    return std::find_if(keyed.begin(), keyed.end(), [&](const auto& entry) {
      if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, std::string>) {
        return as_taken(entry) == taken;
      } else {
        return as_taken(entry.first) == taken;
      }
    });
  }
  template <typename Keyed>
  static bool named(const Keyed& keyed, const std::string& taken) {
    return entry_named(keyed, taken) != keyed.end();
  }
  std::int64_t advance_clock() { return clock += clock_step; }
  // Throws at the change that kills the process; true, for a change that must not happen, at
  // every one after it, which only code run while the exception passes (a destructor) makes.
  bool killed_by_change() {
    if (!changes_until_killed) return false;
    if (*changes_until_killed < 0) return true;
    if ((*changes_until_killed)-- == 0) throw Killed{};
    return false;
  }
  std::string resolve(const std::string& name) const {
    const std::string taken = as_taken(name);
    auto alias = aliases_.find(taken);
    return alias == aliases_.end() ? taken : alias->second;
  }
  // A folder that no entry names, but that some file lies in.
  bool is_folder_of_a_file(const std::string& name) const {
    const std::string prefix = name == "." ? "" : name + "/";
    for (const auto& file : files_) {
      if (file.first.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
  }
  bool below_missing_directory(const std::string& name) const {
    return !required_directory_.empty() &&
           name.compare(0, required_directory_.size() + 1, required_directory_ + "/") == 0;
  }

  std::map<std::string, Entry> files_;
  std::map<std::string, std::string> aliases_;
  std::string required_directory_;
  std::uint64_t last_index_ = 0;

  friend class MemoryReadable;
  friend class MemoryWritable;
};

class MemoryReadable : public ReadableFile {
 public:
  MemoryReadable(MemoryFileSystem& files, std::string name, const MemoryFileSystem::Entry& entry,
                 bool fail_at_end)
      : files_(files),
        name_(std::move(name)),
        info_(MemoryFileSystem::info_of(entry)),
        source_(entry.content, 5, fail_at_end) {
    ++files_.open_files;
  }
  ~MemoryReadable() override {
    --files_.open_files;
    files_.steps.push_back("close " + name_);
  }
  std::ptrdiff_t read(char* buffer, std::size_t size) override {
    return source_.read(buffer, size);
  }
  const FileInfo& info() const override { return info_; }

 private:
  MemoryFileSystem& files_;
  std::string name_;
  FileInfo info_;
  MemorySource source_;
};

class MemoryWritable : public WritableFile {
 public:
  MemoryWritable(MemoryFileSystem& files, std::string name)
      : files_(files), name_(std::move(name)) {
    const MemoryFileSystem::Entry& entry = files_.files_[files_.resolve(name_)];
    info_ = MemoryFileSystem::info_of(entry);
    ++files_.open_files;
  }
  ~MemoryWritable() override {
    if (!closed_) close();
    --files_.open_files;
  }
  bool write(std::string_view bytes) override {
    if (files_.killed_by_change()) return false;
    entry().modified = files_.advance_clock();
    std::string& content = entry().content;
    auto limit = MemoryFileSystem::entry_named(files_.room, name_);
    if (limit != files_.room.end() && content.size() + bytes.size() > limit->second) return false;
    content.append(bytes);
    return true;
  }
  bool close() override {
    closed_ = true;
    files_.steps.push_back("close " + name_);
    return !MemoryFileSystem::named(files_.fail_closing, name_);
  }
  const FileInfo& info() const override { return info_; }
  // Like the system's files, one that holds nothing is left alone.
  bool truncate() override {
    if (entry().content.empty()) return true;
    files_.steps.push_back("empty " + name_);
    if (MemoryFileSystem::named(files_.fail_emptying, name_)) return false;
    entry().content.clear();
    entry().modified = files_.advance_clock();
    return true;
  }

 private:
  MemoryFileSystem::Entry& entry() { return files_.files_[files_.resolve(name_)]; }

  MemoryFileSystem& files_;
  std::string name_;
  FileInfo info_;
  bool closed_ = false;
};

inline std::unique_ptr<ReadableFile> MemoryFileSystem::open_for_reading(
    const std::string& given_name) {
  const std::string name = as_taken(given_name);
  steps.push_back("read " + name);
  const Entry* entry = find(name);
  if (entry == nullptr || entry->directory || named(fail_opening, name) ||
      named(refuse_reading, name)) {
    return nullptr;
  }
  return std::make_unique<MemoryReadable>(*this, name, *entry, named(fail_reading, name));
}

inline WritableOpening MemoryFileSystem::open_for_writing(const std::string& given_name) {
  const std::string name = as_taken(given_name);
  steps.push_back("write " + name);
  if (killed_by_change()) return {};
  auto refused = entry_named(refuse_writing, name);
  if (refused != refuse_writing.end()) return {nullptr, refused->second};
  if (named(fail_opening, name) || below_missing_directory(name)) return {};
  const Entry* entry = find(name);
  if (entry != nullptr && entry->directory) return {};
  if (entry == nullptr) add_file(name);
  return {std::make_unique<MemoryWritable>(*this, name), WriteFailure::none};
}

inline std::unique_ptr<WritableFile> MemoryFileSystem::create_new_file(
    const std::string& given_name) {
  const std::string name = as_taken(given_name);
  steps.push_back("create " + name);
  if (killed_by_change()) return nullptr;
  const std::size_t slash = name.rfind('/');
  const bool folder_there = slash == std::string::npos ||
                            kind_of_path(name.substr(0, slash), true) == PathKind::directory;
  if (!folder_there || kind_of_path(name, false) != PathKind::missing ||
      named(fail_opening, name)) {
    return nullptr;
  }
  add_file(name);
  return std::make_unique<MemoryWritable>(*this, name);
}

}  // namespace vuq::testing
