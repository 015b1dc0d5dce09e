/*
 * Runs the publish command: checks the named folder, builds the site, gathers the files its pages
 * use and the folders the settings publish, records the folder in the site file, then hands the
 * list to publish_files. judge_publish_folder reads the name alone; folder_refusal then checks the
 * disk, refusing a non-folder, a folder holding a site file, an absolute path inside an enclosing
 * site and a folder holding sources. Sources, the site file and the copy's own files stay out of
 * the copy. The outcome is the build's unless the copy is incomplete.
 */
#include "site/publish_command.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "converter/output_placement.h"
#include "io/path_parts.h"
#include "site/publication.h"
#include "site/site_file.h"
#include "site/source_list.h"
#include "site/used_files.h"

namespace vuq {
namespace {

// Starts every message written to errors.
constexpr std::string_view kProgram = "vuq2html-site: ";

// Takes the line by value to append the newline; a failed write is ignored.
void write_line(ByteSink& sink, std::string line) {
  line += '\n';
  static_cast<void>(sink.write(line));
}

// Absolute means a leading slash or backslash, or a colon in second place as after a drive letter,
// so "C:x" counts too.
bool is_absolute(const std::string& folder) {
  return !folder.empty() && (folder.front() == '/' || folder.front() == '\\' ||
                             (folder.size() > 1 && folder[1] == ':'));
}

// The folder without the separators at its end, but for a root alone ("/").
std::string without_final_separators(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

// Example: "out/a" lies in "out", but "outer/a" and "out" itself do not, since the character after
// the folder must be a slash.
bool lies_in(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

// Every file in the folder and the folders below it, from the site folder.
void add_files_below(FileSystem& files, const std::string& folder,
                     std::vector<std::string>& found) {
  // Walks with a stack of folders instead of recursion; a folder that cannot be listed is skipped.
  std::vector<std::string> folders{folder};
  while (!folders.empty()) {
    const std::string at = std::move(folders.back());
    folders.pop_back();
    std::vector<std::string> names;
    if (!files.list_folder(at, [&](std::string_view name) { names.emplace_back(name); })) continue;
    for (const std::string& name : names) {
      std::string path = at;
      path += '/';
      path += name;
      // Links are not followed when looking for folders, so a link to a folder is never walked
      // into; the second check follows links and admits a link only where it leads to a file.
      const PathKind kind = files.kind_of_path(path, false);
      if (kind == PathKind::directory) {
        folders.push_back(path);
      } else if (files.kind_of_path(path, true) == PathKind::file) {
        found.push_back(path);
      }
    }
  }
}

// The folder above `folder` (absolute) that holds a site file, by its name; empty where none
// does. An absolute name says nothing of whether it is this site's, whose folder is "."; the
// site file of one above it is what tells.
std::string enclosing_site(FileSystem& files, const std::string& folder) {
  // Tries each folder above, nearest first, and stops before the root: for "/a/b/c" it checks
  // "/a/b" then "/a", never "/".
  for (std::size_t end = folder.find_last_of("/\\"); end != std::string::npos && end > 0;
       end = folder.find_last_of("/\\", end - 1)) {
    std::string above = folder.substr(0, end);
    // Anything standing under the site file's name counts, not only a file.
    if (files.kind_of_path(joined_path(above, kSiteFileName), false) != PathKind::missing) {
      return above;
    }
  }
  return "";
}

// Only the three verdicts judge_publish_folder settles from the name alone give a message; any
// other verdict gives an empty one, left to the disk checks in folder_refusal.
std::string refusal(const PublishFolder& judged, const std::string& folder) {
  switch (judged.verdict) {
    case PublishFolder::Verdict::site_folder:
      return folder + " is the site folder: name a folder for the copy";
    case PublishFolder::Verdict::output_folder:
      return folder + " is in " + std::string(kOutputDirectoryName) +
             "/, where the build writes: name another folder";
    case PublishFolder::Verdict::holds_site:
      return folder + " holds the site folder: name a folder for the copy";
    default:
      return "";
  }
}

// Adds "publish-to FOLDER" to the site file, so that no later build reads the copy's files as
// sources. The file is written under a temporary name and renamed into place.
bool record_publish_folder(FileSystem& files, const std::string& folder) {
  const std::string name(kSiteFileName);
  std::optional<std::string> text = read_whole_file(files, name);
  // A site file that cannot be read stops the publish before anything is written.
  if (!text) return false;
  // An unterminated last line is ended first, so the added comment starts on its own line.
  if (!text->empty() && text->back() != '\n') *text += '\n';
  *text +=
      "\n# The folder that vuq2html-site publish wrote the site into.\npublish-to " + folder + "\n";
  // The temporary sits beside the site file under a leading dot; a leftover file of that name is
  // removed before it is created anew.
  const std::string temporary = "." + name + ".tmp";
  if (files.kind_of_path(temporary, false) == PathKind::file) {
    static_cast<void>(files.remove_file(temporary));
  }
  std::unique_ptr<WritableFile> file = files.create_new_file(temporary);
  if (!file) return false;
  const bool written = file->write(*text);
  const bool closed = file->close();
  file.reset();
  // Only a full write, a successful close and the rename count; otherwise the temporary is removed
  // and the site file stays as it was.
  if (written && closed && files.replace_file(temporary, name)) return true;
  static_cast<void>(files.remove_file(temporary));
  return false;
}

// The files of the copy, by their path below the folder.
class CopyList {
 public:
  // emplace keeps the first entry for a path, so a path added twice is copied once and an earlier
  // add_bytes is not replaced.
  void add_copy(const std::string& path) { files_.emplace(path, PublishedFile{path, path, {}}); }
  void add_bytes(const std::string& path, std::string_view bytes) {
    files_.emplace(path, PublishedFile{path, {}, std::string(bytes)});
  }
  // Moves the entries out in path order, as std::map keeps them.
  std::vector<PublishedFile> take() {
    std::vector<PublishedFile> list;
    for (auto& entry : files_) list.push_back(std::move(entry.second));
    return list;
  }

 private:
  std::map<std::string, PublishedFile> files_;
};

}  // namespace

// Judges the name as written, without the disk: parts are split on slash or backslash, empty and
// "." parts dropped, and ".." cancels the name before it. Example: "a/../../b" climbs once and
// keeps "b", so the verdict stays at its default; "../.." climbs and keeps nothing, so it holds
// the site.
PublishFolder judge_publish_folder(const std::string& folder) {
  PublishFolder judged;
  // An absolute name keeps the default verdict and no path; folder_refusal checks it on the disk
  // instead.
  if (is_absolute(folder)) return judged;
  std::vector<std::string> names;
  std::size_t climbs = 0;
  // start runs up to size inclusive so the last part is read; a trailing separator yields an empty
  // part, which is skipped.
  for (std::size_t start = 0; start <= folder.size();) {
    std::size_t end = folder.find_first_of("/\\", start);
    if (end == std::string::npos) end = folder.size();
    const std::string name = folder.substr(start, end - start);
    start = end + 1;
    if (name.empty() || name == ".") continue;
    if (name != "..") {
      names.push_back(name);
    } else if (!names.empty()) {
      names.pop_back();
    } else {
      ++climbs;
    }
  }
  if (climbs > 0) {
    if (names.empty()) judged.verdict = PublishFolder::Verdict::holds_site;
    return judged;
  }
  if (names.empty()) {
    judged.verdict = PublishFolder::Verdict::site_folder;
    return judged;
  }
  // Only the first part is compared, so a folder of that name deeper down is not refused here.
  if (names.front() == kOutputDirectoryName) {
    judged.verdict = PublishFolder::Verdict::output_folder;
    return judged;
  }
  // path_in_site joins the kept parts with '/': "./a\b/" becomes "a/b".
  judged.verdict = PublishFolder::Verdict::inside_site;
  for (const std::string& name : names) {
    if (!judged.path_in_site.empty()) judged.path_in_site += '/';
    judged.path_in_site += name;
  }
  return judged;
}

namespace {

// Why the folder cannot take the copy; empty where it can.
std::string folder_refusal(FileSystem& files, const SiteSettings& settings,
                           const PublishFolder& judged, const std::string& folder) {
  // The name-only verdict is checked first; the disk is consulted only when it passes.
  std::string why = refusal(judged, folder);
  if (!why.empty()) return why;
  const PathKind kind = files.kind_of_path(folder, true);
  // Links are followed here, so a link to a folder is taken as a folder.
  if (kind != PathKind::missing && kind != PathKind::directory) return folder + " is no folder";
  // Named absolutely, the site folder itself is known by its site file, as is any other site.
  if (kind == PathKind::directory &&
      files.kind_of_path(folder + "/" + std::string(kSiteFileName), false) != PathKind::missing) {
    return folder + " holds a site file: it is a site's folder, not one for a copy";
  }
  // Only absolute names are checked against an enclosing site; a relative one was already judged
  // by its parts.
  if (is_absolute(folder)) {
    const std::string site = enclosing_site(files, folder);
    if (!site.empty()) {
      return folder + " lies in the site folder " + site +
             ": name it from the site folder, so that its files are no sources";
    }
  }
  // A folder inside the site that is not yet recorded must hold no sources: the build then
  // reads the sources it would read once the folder is recorded.
  const std::vector<std::string> excludes = source_excludes(settings);
  // Only a folder inside the site that the excludes do not already cover is searched for sources.
  if (judged.verdict != PublishFolder::Verdict::inside_site ||
      is_excluded(judged.path_in_site, excludes)) {
    return "";
  }
  // Any one source below the folder refuses it; since lies_in needs a '/' after the folder, a
  // sibling such as "docs2" does not match "docs".
  for (const std::string& source : find_sources(files, excludes)) {
    if (lies_in(source, judged.path_in_site)) {
      std::string holds_source = folder;
      holds_source += " holds the source ";
      holds_source += source;
      holds_source += ": name a folder for the copy alone";
      return holds_source;
    }
  }
  return "";
}

// The pages of the sources that are there, from the site folder.
std::vector<std::string> written_pages(FileSystem& files, const std::vector<std::string>& sources) {
  // Only pages standing as files after the build are scanned for used files; a source whose page
  // is missing adds nothing.
  std::vector<std::string> pages;
  for (const std::string& source : sources) {
    std::string page = page_name(source);
    if (files.kind_of_path(page, true) == PathKind::file) pages.push_back(std::move(page));
  }
  return pages;
}

std::vector<PublishedFile> files_to_publish(FileSystem& files, const SiteSettings& settings,
                                            const PublishFolder& judged,
                                            const std::vector<std::string>& sources,
                                            const UsedFiles& used) {
  const std::vector<std::string> excludes = source_excludes(settings);
  CopyList copy;
  for (const std::string& path : used.present) {
    // binary_search requires sources to be in sorted order.
    const bool is_source = std::binary_search(sources.begin(), sources.end(), path);
    const bool in_copy =
        judged.verdict == PublishFolder::Verdict::inside_site && lies_in(path, judged.path_in_site);
    // A used file goes in unless it is a source, lies in the copy's own folder, is the site file
    // or is excluded from the sources.
    if (!is_source && !in_copy && path != kSiteFileName && !is_excluded(path, excludes)) {
      copy.add_copy(path);
    }
  }
  // Entries of publishes skip those filters: a named file goes in even if it is a source, and only
  // a named folder's sources are held back.
  for (const std::string& path : settings.publishes) {
    const PathKind published = files.kind_of_path(path, true);
    if (published == PathKind::file) {
      copy.add_copy(path);
    } else if (published == PathKind::directory) {
      std::vector<std::string> below;
      add_files_below(files, path, below);
      // A publish folder may hold sources (a folder of downloads with their notes): they
      // stay behind, as the copy of the site is no place for them.
      for (const std::string& file : below) {
        if (!std::binary_search(sources.begin(), sources.end(), file)) copy.add_copy(file);
      }
    }
  }
  // The site's own index.html is copied where there is one; otherwise the redirect page is written
  // at the top.
  if (files.kind_of_path("index.html", true) == PathKind::file) {
    copy.add_copy("index.html");
  } else {
    copy.add_bytes("index.html", top_index_page());
  }
  return copy.take();
}

// A folder counts as recorded if a publish-to entry names it exactly or, for a folder inside the
// site, path_in_site of the entry equals its path; only then is the site file left unchanged.
bool is_recorded(const SiteSettings& settings, const PublishFolder& judged,
                 const std::string& folder) {
  return std::any_of(
      settings.publish_to.begin(), settings.publish_to.end(), [&](const std::string& given) {
        return given == folder || (judged.verdict == PublishFolder::Verdict::inside_site &&
                                   path_in_site(given) == judged.path_in_site);
      });
}

// Writes what went wrong and the counts; false where the copy is not all it should be.
bool report_publication(const PublishCounts& counts, const std::string& folder, ByteSink& out) {
  // Starts from whether the list was written; each foreign or unwritten file makes the copy
  // incomplete, and the count line is written in every case.
  bool complete = counts.list_written;
  for (const std::string& path : counts.foreign) {
    write_line(out, joined_path(folder, path) +
                        ": error: not put there by publish, so left as it is; move it away");
    complete = false;
  }
  for (const std::string& path : counts.not_written) {
    write_line(out, joined_path(folder, path) + ": error: could not be published");
    complete = false;
  }
  if (!counts.list_written) {
    write_line(out, folder + "/" + std::string(kPublishedListName) +
                        ": error: could not be written: the next publish removes nothing");
  }
  write_line(out, "published to " + folder + ": " + std::to_string(counts.copied) + " copied, " +
                      std::to_string(counts.unchanged) + " unchanged, " +
                      std::to_string(counts.removed) + " removed");
  return complete;
}

}  // namespace

SiteOutcome publish_site(FileSystem& files, const FilesNotToRead& not_to_read,
                         const std::string& given_folder, bool allow_missing, ByteSink& out,
                         ByteSink& errors) {
  // Without settings nothing is judged or built.
  const std::optional<SiteSettings> settings = site_settings(files, errors);
  if (!settings) return SiteOutcome::could_not_run;
  const PublishFolder judged = judge_publish_folder(given_folder);
  // Inside the site the joined path is used from here on, so the site file records the same name
  // the publish writes to; otherwise trailing separators are trimmed, so "/srv/www/" becomes
  // "/srv/www".
  const std::string folder = judged.verdict == PublishFolder::Verdict::inside_site
                                 ? judged.path_in_site
                                 : without_final_separators(given_folder);
  const std::string why_not = folder_refusal(files, *settings, judged, folder);
  if (!why_not.empty()) {
    write_line(errors, std::string(kProgram) + why_not + "; nothing is published");
    return SiteOutcome::could_not_run;
  }

  // The folder is checked before the build, so a refused folder costs no build; only could_not_run
  // stops here, and any other outcome is kept for the end.
  const SiteOutcome built = build_site(files, not_to_read, out, errors);
  if (built == SiteOutcome::could_not_run) return built;
  const std::vector<std::string> sources = find_sources(files, source_excludes(*settings));
  // Used files are found from the pages this build left standing.
  const UsedFiles used = find_used_files(files, written_pages(files, sources));
  // Missing used files stop the publish unless allow_missing is set; then the copy goes ahead and
  // each missing file is absent from it.
  if (!used.missing.empty() && !allow_missing) {
    for (const MissingFile& missing : used.missing) {
      write_line(errors, std::string(kProgram) + missing.user + " uses " + missing.path +
                             ", which is not there");
    }
    write_line(errors, std::string(kProgram) +
                           "nothing is published (--allow-missing publishes without them)");
    return SiteOutcome::could_not_run;
  }
  const std::vector<PublishedFile> published =
      files_to_publish(files, *settings, judged, sources, used);
  // The folder is recorded in the site file before anything is copied, so a later build excludes
  // it even if the copy stops partway.
  if (!is_recorded(*settings, judged, folder) && !record_publish_folder(files, folder)) {
    write_line(errors, std::string(kProgram) + std::string(kSiteFileName) +
                           " could not be written; nothing is published");
    return SiteOutcome::could_not_run;
  }
  const PublishCounts counts = publish_files(files, folder, published);
  // An incomplete copy turns the outcome into found; otherwise the build's outcome stands.
  return report_publication(counts, folder, out) ? built : SiteOutcome::found;
}

}  // namespace vuq
