/*
 * Collects findings from imported files over the whole run and gives them out once, at the end.
 * begin_page sets the current page's source and folder and clears the per-page import table.
 * note_import counts, per file and across the run, the pages and folders that import it. hold
 * keeps each distinct finding once, with the source and import place of the first page that
 * brought it. take_all sorts what is held, adds notes from the run-wide counts and empties the
 * store, so every page's note_import calls should come before it.
 */
#include "checker/imported_findings.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace vuq {

void ImportedFindings::begin_page(std::string_view source, std::string_view page_folder) {
  source_.assign(source);
  folder_.assign(page_folder);
  // Only the per-page table is reset: imports_ grows over the run, and held_ grows until take_all.
  imports_of_page_.clear();
}

void ImportedFindings::note_import(const std::string& file, std::size_t line, std::size_t column) {
  // A page that imports a file twice is one page that imports it.
  if (!imports_of_page_.emplace(file, ImportPlace{line, column}).second) return;
  // operator[] creates the entry on a file's first import, with pages at 0, before the count is
  // raised.
  Import& import = imports_[file];
  ++import.pages;
  // A size of 3 still admits one more, so at most kFoldersNamed + 1 folders are kept; that lets
  // add_notes tell "more than 3" from exactly 3 without storing every folder.
  if (import.folders.size() <= kFoldersNamed) import.folders.insert(folder_);
}

void ImportedFindings::hold(Finding finding) {
  // Path, line, column and message joined by newlines tell findings apart, so the same finding
  // reached again through a second page finds its key and is dropped.
  std::string key = finding.path + '\n' + std::to_string(finding.line) + '\n' +
                    std::to_string(finding.column) + '\n' + finding.message;
  if (held_.count(key) != 0) return;
  const auto place = imports_of_page_.find(finding.path);
  // A finding in a file this page has not noted gets the place {0, 0}.
  const ImportPlace import_place =
      place == imports_of_page_.end() ? ImportPlace{0, 0} : place->second;
  // The source is copied into Held now, since source_ is replaced at the next begin_page.
  held_.emplace(std::move(key), Held{std::move(finding), source_, import_place});
}

namespace {

std::string pages_text(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " other page imports" : " other pages import");
}

std::string folder_list(const std::set<std::string>& folders) {
  std::string text;
  for (const std::string& folder : folders) {
    if (!text.empty()) text += ", ";
    text += folder;
  }
  return text;
}

}  // namespace

void ImportedFindings::add_notes(Held& held) const {
  Finding& finding = held.finding;
  const auto import = imports_.find(finding.path);
  // The run-wide page count less the page named in the note: a file imported by 3 pages gives "2
  // other pages import it too", and one imported by 1 page adds nothing.
  const std::size_t others = import == imports_.end() ? 0 : import->second.pages - 1;
  std::string text = "'" + finding.path + "' is imported here";
  if (others > 0) text += "; " + pages_text(others) + " it too";
  // Shown first, as a compiler shows where a header was included from.
  finding.notes.insert(finding.notes.begin(),
                       Note(held.source, held.place.line, held.place.column, std::move(text)));
  // A URL relative to the page resolves from each page's folder: one file cannot serve two.
  if (finding.check == Check::missing_file && import != imports_.end() &&
      import->second.folders.size() > 1) {
    const std::set<std::string>& folders = import->second.folders;
    // With 4 folders kept the text says "more than 3 folders"; with 2 or 3 it names them, in the
    // set's sorted order.
    finding.notes.emplace_back(
        "pages in " +
        (folders.size() > kFoldersNamed
             ? "more than " + std::to_string(kFoldersNamed) + " folders"
             : std::to_string(folders.size()) + " folders (" + folder_list(folders) + ")") +
        " import it, and a relative URL in it resolves from each page's folder, so a fix made "
        "here breaks the others: give each depth a header of its own, or write the URL for a "
        "<base href> or from the site's root");
  }
}

std::vector<Finding> ImportedFindings::take_all() {
  // held_ is ordered by its text key, where line numbers compare as text ("10" before "9"), so
  // pointers to its values are sorted again by path, line and column as numbers; stable_sort keeps
  // key order among findings at one place.
  std::vector<Held*> order;
  order.reserve(held_.size());
  for (auto& entry : held_) order.push_back(&entry.second);
  std::stable_sort(order.begin(), order.end(), [](const Held* a, const Held* b) {
    return std::tie(a->finding.path, a->finding.line, a->finding.column) <
           std::tie(b->finding.path, b->finding.line, b->finding.column);
  });
  std::vector<Finding> findings;
  findings.reserve(order.size());
  for (Held* held : order) {
    // Notes are added here rather than in hold, because only at the end is each file's page count
    // final.
    add_notes(*held);
    findings.push_back(std::move(held->finding));
  }
  // Only held_ is emptied; imports_ keeps its counts, so a later take_all still counts every page
  // seen.
  held_.clear();
  return findings;
}

}  // namespace vuq
