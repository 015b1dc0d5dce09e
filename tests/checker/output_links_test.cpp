/*
 * Tests check_links_inside_output against a file system in memory where three folders under HTML/
 * refuse writing as links. The target of one lies outside, the system cannot place the second, and
 * the third stays inside. Only the first two give findings, link-outside and check-failed.
 */
#include "checker/output_links.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/memory_file_system.h"

namespace vuq {
namespace {

// A link that leads nowhere is a case of tests/check_cases/link_outside_the_output_folder: the
// file system in memory lists only names that stand for something.
TEST(OutputLinks, FindsLinksThatLeadOutsideOrCannotBePlaced) {
  testing::MemoryFileSystem disk;
  disk.add_file("HTML/a.html");
  disk.add_file("HTML/away/x.html");
  disk.add_file("HTML/unsure/x.html");
  disk.add_file("HTML/inside/x.html");
  for (const char* link : {"HTML/away", "HTML/unsure", "HTML/inside"}) {
    disk.refuse_writing[link] = WriteFailure::link;
  }
  disk.folders_outside.insert("HTML/away");
  disk.places_unknown.insert("HTML/unsure");
  std::vector<Finding> findings;
  check_links_inside_output(disk, findings);
  std::vector<std::string> found;
  for (const Finding& finding : findings) {
    found.push_back(finding.path + ": " + finding.message + " [" +
                    std::string(info_of(finding.check).name) + "]");
  }
  // Sorted so the comparison does not depend on the order in which the check reports findings.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{
                       "HTML/away: a link inside HTML/ that leads outside it [link-outside]",
                       "HTML/unsure: whether this link inside HTML/ leads outside it cannot be "
                       "told: the system did not answer [check-failed]"}));
}

}  // namespace
}  // namespace vuq
