/*
 * Decides which pages a build can skip, and keeps the state that lets the next build decide the
 * same way. IncrementalBuild loads the last state when it is constructed. build_site then calls
 * is_up_to_date for each source and record for each conversion, passing the reads that
 * ReadRecordingFileSystem gathered for it, then remove_gone, and save last. A page enters the new
 * state only when it is skipped, recorded or could not be removed, so a page left out of it is
 * converted again next time.
 */
#include "site/incremental_build.h"

#include <algorithm>
#include <set>
#include <utility>

#include "converter/output_placement.h"

namespace vuq {
namespace {

// Whether a name from the state can be a page of this program: below the output folder, with no
// component that leads elsewhere. A state edited by hand removes nothing outside.
bool is_a_page_name(std::string_view page) {
  const std::string top = std::string(kOutputDirectoryName) + "/";
  if (page.compare(0, top.size(), top) != 0) return false;
  // Each component between slashes must be non-empty and neither "." nor "..". A name such as
  // a/../x.html or a//x.html below the output folder fails, and so does one ending in "/"; the <=
  // lets the final component be checked too. A backslash anywhere also rejects the name.
  for (std::size_t start = top.size(); start <= page.size();) {
    std::size_t end = page.find('/', start);
    if (end == std::string_view::npos) end = page.size();
    const std::string_view part = page.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return page.find('\\') == std::string_view::npos;
}

}  // namespace

// Only the first opening of a name is recorded, with the stamp it had before it was opened. A file
// that is not there is recorded with no stamp, so if it appears later the page counts as stale.
std::unique_ptr<ReadableFile> ReadRecordingFileSystem::open_for_reading(const std::string& name) {
  const bool known = std::any_of(reads_.begin(), reads_.end(),
                                 [&](const ReadRecord& read) { return read.name == name; });
  if (!known) reads_.push_back({name, disk_.stamp_of(name)});
  return disk_.open_for_reading(name);
}

std::vector<ReadRecord> ReadRecordingFileSystem::take_reads() {
  // The clear after the move leaves the list empty, whatever the moved-from vector holds.
  std::vector<ReadRecord> reads = std::move(reads_);
  reads_.clear();
  return reads;
}

IncrementalBuild::IncrementalBuild(FileSystem& disk, const std::string& program) : disk_(disk) {
  LoadedState loaded = load_state(disk_);
  old_text_ = std::move(loaded.text);
  state_written_ = loaded.written;
  new_state_.program = program;
  if (!loaded.state) return;
  // A state written by another program keeps every page from counting as up to date, though
  // remove_gone still uses its pages.
  same_program_ = loaded.state->program == program;
  for (PageRecord& page : loaded.state->pages) {
    std::string source = page.source;
    // Keyed by source; where a state names a source twice, emplace keeps the first record.
    old_pages_.emplace(std::move(source), std::move(page));
  }
}

bool IncrementalBuild::stands_as_written(const PageRecord& record) {
  const std::optional<FileStamp> stamp = disk_.stamp_of(record.page);
  if (!stamp || *stamp != record.page_stamp) return false;
  // Changed in the tick it was stamped in, a page keeps its stamp: its bytes tell.
  return !is_racy(*stamp) || file_digest(disk_, record.page) == record.page_digest;
}

bool IncrementalBuild::read_unchanged(const ReadRecord& read) {
  const std::optional<FileStamp> stamp = disk_.stamp_of(read.name);
  // A file missing both then and now counts as unchanged; one that appeared or disappeared does
  // not. A racy stamp counts as changed, since no digest is kept for a read file.
  if (!stamp || !read.stamp) return !stamp && !read.stamp;
  return *stamp == *read.stamp && !is_racy(*stamp);
}

bool IncrementalBuild::is_up_to_date(const std::string& source, const std::string& page) {
  auto old = old_pages_.find(source);
  if (!same_program_ || old == old_pages_.end() || old->second.page != page) return false;
  const PageRecord& record = old->second;
  if (!stands_as_written(record)) return false;
  if (!std::all_of(record.reads.begin(), record.reads.end(),
                   [&](const ReadRecord& read) { return read_unchanged(read); })) {
    return false;
  }
  // The old record passes into the new state, so a skipped page keeps its stamps and reads for the
  // next build.
  new_state_.pages.push_back(record);
  return true;
}

void IncrementalBuild::record(const std::string& source, const std::string& page,
                              std::vector<ReadRecord> reads, bool told_nothing) {
  // A page that told warnings or errors, or whose stamp or digest cannot be taken now, is left out
  // of the new state and is converted again by the next build.
  if (!told_nothing) return;
  const std::optional<FileStamp> stamp = disk_.stamp_of(page);
  const std::optional<std::uint64_t> digest = file_digest(disk_, page);
  if (!stamp || !digest) return;
  new_state_.pages.push_back({source, page, *stamp, *digest, std::move(reads)});
}

void IncrementalBuild::remove_gone(
    const std::vector<std::string>& sources,
    const std::function<void(const std::string&, GonePage)>& on_gone) {
  const std::set<std::string> current(sources.begin(), sources.end());
  std::set<std::string> pages_made;
  for (const PageRecord& record : new_state_.pages) pages_made.insert(record.page);
  for (const auto& [source, record] : old_pages_) {
    // A page another source now makes is that source's, whatever the state said of it.
    if (current.count(source) != 0 || pages_made.count(record.page) != 0) continue;
    // A name that fails is_a_page_name is neither removed nor reported.
    if (!is_a_page_name(record.page)) continue;
    // A page that is already gone is only reported. One changed since it was written is kept on
    // disk and dropped from the state.
    if (!disk_.stamp_of(record.page)) {
      on_gone(record.page, GonePage::missing);
    } else if (!stands_as_written(record)) {
      on_gone(record.page, GonePage::kept);
    } else if (!disk_.remove_file(record.page)) {
      // Still this program's: the next build tries again.
      new_state_.pages.push_back(record);
      on_gone(record.page, GonePage::not_removed);
    } else {
      remove_empty_folders(record.page);
      on_gone(record.page, GonePage::removed);
    }
  }
}

void IncrementalBuild::remove_empty_folders(const std::string& page) {
  const std::string top(kOutputDirectoryName);
  // Walks up from the page's folder and stops above the output folder itself, or at the first
  // folder that remove_folder does not remove. For a page a/b/x.html below the output folder, it
  // tries a/b, then a.
  for (std::size_t slash = page.rfind('/'); slash != std::string::npos && slash > top.size();
       slash = page.rfind('/', slash - 1)) {
    if (!disk_.remove_folder(page.substr(0, slash))) return;
  }
}

bool IncrementalBuild::save() {
  const std::string text = state_text(new_state_);
  // An unchanged state is not rewritten, so a build that skipped every page leaves the state file
  // and its time as they were.
  return text == old_text_ || save_state(disk_, text);
}

}  // namespace vuq
