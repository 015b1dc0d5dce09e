#include "checker/folder_listings.h"

#include <algorithm>

#include "io/path_parts.h"

namespace vuq {

void FolderListing::add(std::string_view name) {
  names_.push_back({bytes_.size(), name.size()});
  bytes_.append(name);
}

void FolderListing::sort() {
  std::sort(names_.begin(), names_.end(),
            [&](const Span& a, const Span& b) { return name_at(a) < name_at(b); });
}

bool FolderListing::holds(std::string_view name) const {
  const auto found =
      std::lower_bound(names_.begin(), names_.end(), name,
                       [&](const Span& span, std::string_view key) { return name_at(span) < key; });
  return found != names_.end() && name_at(*found) == name;
}

std::optional<std::string> FolderListing::other_case(std::string_view name) {
  if (by_lower_case_.empty() && !names_.empty()) {
    lower_bytes_.resize(bytes_.size());
    std::transform(bytes_.begin(), bytes_.end(), lower_bytes_.begin(), ascii_lower);
    // Stable, so that of names alike but for case the first in byte order comes first.
    by_lower_case_ = names_;
    std::stable_sort(by_lower_case_.begin(), by_lower_case_.end(),
                     [&](const Span& a, const Span& b) { return lower_at(a) < lower_at(b); });
  }
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), ascii_lower);
  const auto found = std::lower_bound(
      by_lower_case_.begin(), by_lower_case_.end(), std::string_view(lower),
      [&](const Span& span, std::string_view key) { return lower_at(span) < key; });
  if (found == by_lower_case_.end() || lower_at(*found) != lower) return std::nullopt;
  return std::string(name_at(*found));
}

FolderListing* FolderListings::listing_of(const std::string& folder) {
  auto known = by_folder_.find(folder);
  if (known != by_folder_.end()) {
    kept_.splice(kept_.begin(), kept_, known->second);
  } else {
    FolderListing listing;
    const bool listed =
        disk_.list_folder(folder, [&](std::string_view entry) { listing.add(entry); });
    Kept kept{folder, std::nullopt};
    if (listed) {
      listing.sort();
      kept.listing.emplace(std::move(listing));
    }
    kept_.push_front(std::move(kept));
    known = by_folder_.emplace(folder, kept_.begin()).first;
    // A folder that cannot be listed is kept as one name.
    names_kept_ += listed ? kept_.front().listing->size() : 1;
    keep_within_bound();
  }
  std::optional<FolderListing>& listing = known->second->listing;
  return listing ? &*listing : nullptr;
}

// Drops the folders used longest ago; the one used last stays, however large.
void FolderListings::keep_within_bound() {
  while (names_kept_ > most_names_ && kept_.size() > 1) {
    const Kept& oldest = kept_.back();
    names_kept_ -= oldest.listing ? oldest.listing->size() : 1;
    by_folder_.erase(oldest.folder);
    kept_.pop_back();
  }
}

PathOnDisk FolderListings::look_up(const std::string& start, std::string_view path,
                                   std::string_view separators, bool other_cases) {
  std::string folder = start;
  std::string spelled;
  bool differs = false;
  bool lost = false;
  bool first = true;
  bool ends_with_separator = false;
  std::size_t below_start = 0;  // components named after the start, which a ".." takes back
  for_each_path_part(path, separators, [&](std::string_view part) {
    if (lost) return;
    if (!first) spelled.push_back('/');
    first = false;
    ends_with_separator = part.empty();
    if (part.empty() || part == ".") {
      spelled.append(part);
      return;
    }
    if (part == "..") {
      spelled.append(part);
      if (below_start > 0) {
        --below_start;
        folder.resize(folder.rfind('/'));
      } else {
        folder = joined_path(folder, part);
      }
      return;
    }
    FolderListing* listing = listing_of(folder);
    std::optional<std::string> other;  // the name in another case, where it is only that
    if (listing == nullptr) {
      lost = true;
    } else if (!listing->holds(part)) {
      if (!other_cases) {
        lost = true;
        return;
      }
      const std::size_t size_before = listing->size();
      other = listing->other_case(part);
      names_kept_ += listing->size() - size_before;
      lost = !other;
      differs = true;
    }
    const std::string_view match = other ? std::string_view(*other) : part;
    if (other_cases) spelled += match;
    // Joined in place: a site asks this for every link of every page.
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    folder += match;
    ++below_start;
  });
  // A name is a folder when it lists, which also makes its names ready for what follows.
  if (!lost && ends_with_separator && !path.empty()) lost = listing_of(folder) == nullptr;
  PathOnDisk found;
  if (lost) return found;
  found.exact = !differs;
  if (differs) found.other_case = std::move(spelled);
  return found;
}

}  // namespace vuq
