/*
 * Runs the checker once, in findings mode, over every built source, and keeps the finding counts
 * and whether a result could not be had.
 */
#include "site/site_checks.h"

#include "checker/check_run.h"

namespace vuq {

BuiltSiteChecks check_built_site(FileSystem& files, const FilesNotToRead& not_to_read,
                                 const std::vector<std::string>& sources, ByteSink& out,
                                 ByteSink& errors) {
  // The checker takes C strings that point into `sources`, so `sources` must stay unchanged until
  // check_sources returns.
  std::vector<const char*> names;
  names.reserve(sources.size());
  for (const std::string& source : sources) names.push_back(source.c_str());
  BuiltSiteChecks checks;
  const CheckOutcome outcome =
      check_sources({names.data(), names.size()}, CheckMode::findings, files, not_to_read, out,
                    errors, FindingOptions{}, MemoryPage::kLimit, SiteRoot{}, &checks.counts);
  checks.could_not_run = outcome == CheckOutcome::could_not_run;
  return checks;
}

}  // namespace vuq
