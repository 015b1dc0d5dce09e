/*
 * Tests for the publish command. judge_publish_folder classifies a target folder from its name
 * alone. publish_site builds the site, collects the files its pages use and publishes them into
 * the folder, reporting to an output sink and an error sink and recording the folder in the site
 * file. The SitePublish fixture lays out a small site on an in-memory disk: two source pages, a
 * style sheet, used and unused pictures, an include file, an excluded drafts folder and files the
 * site file asks to publish. files_in lists everything a publish left, so tests compare whole
 * folder contents.
 */
#include "site/publish_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "site/publication.h"
#include "site/site_file.h"
#include "support/memory_channels.h"
#include "support/memory_file_system.h"

namespace vuq {
namespace {

TEST(PublishFolder, IsJudgedByItsName) {
  using Verdict = PublishFolder::Verdict;
  struct Case {
    const char* folder;
    Verdict verdict;
    const char* path_in_site;
  };
  // path_in_site is the folder normalized from the site folder. For example, "./out//www/" loses
  // ./, the doubled slash and the trailing slash to give "out/www", and "a/../www" folds to "www".
  // It is empty for every verdict but inside_site.
  const Case cases[] = {
      {"www", Verdict::inside_site, "www"},      {"./out//www/", Verdict::inside_site, "out/www"},
      {"a/../www", Verdict::inside_site, "www"}, {".", Verdict::site_folder, ""},
      {"www/..", Verdict::site_folder, ""},      {"HTML", Verdict::output_folder, ""},
      {"HTML/copy", Verdict::output_folder, ""}, {"..", Verdict::holds_site, ""},
      {"../..", Verdict::holds_site, ""},        {"../copy", Verdict::outside_site, ""},
      {"/srv/www", Verdict::outside_site, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const PublishFolder judged = judge_publish_folder(c.folder);
    EXPECT_EQ(judged.verdict, c.verdict);
    EXPECT_EQ(judged.path_in_site, c.path_in_site);
  }
}

class SitePublish : public ::testing::Test {
 protected:
  SitePublish() {
    disk.add_file(std::string(kSiteFileName),
                  "exclude drafts\npublish favicon.ico\npublish CNAME\npublish .well-known/\n"
                  "publish downloads\n");
    disk.add_file(
        "index.txt",
        "<link rel=\"stylesheet\" href=\"../style.css\">\n<a href=\"trips/alps.html\">\n");
    disk.add_file("trips/alps.txt", "<img src=\"../../img/alps.png\">\n");
    disk.add_file("style.css", "body { background: url(img/bg.png) }\n");
    disk.add_file("img/alps.png", "alps");
    disk.add_file("img/bg.png", "bg");
    disk.add_file("img/unused.png", "unused");
    disk.add_file("parts/head.inc", "<head>\n");
    disk.add_file("drafts/next.txt", "<p>not yet</p>\n");
    disk.add_file("favicon.ico", "icon");
    disk.add_file(".well-known/security.txt", "contact");
    disk.add_file("downloads/guide.pdf", "pdf");
    disk.add_file("downloads/about.txt", "<p>a page about the downloads</p>\n");
  }

  // Both sinks are cleared first, so each check reads only this publish's messages.
  SiteOutcome publish(const std::string& folder, bool allow_missing = false) {
    out.text.clear();
    errors.text.clear();
    return publish_site(disk, not_to_read, folder, allow_missing, out, errors);
  }

  // The files below the folder, from it, in byte order.
  std::vector<std::string> files_in(const std::string& folder) {
    // Folders are popped from a stack and listed. Subfolders are pushed, and files are recorded
    // with the starting folder and its slash cut off, so "www/img/bg.png" becomes "img/bg.png".
    std::vector<std::string> found;
    std::vector<std::string> folders{folder};
    while (!folders.empty()) {
      const std::string at = folders.back();
      folders.pop_back();
      disk.list_folder(at, [&](std::string_view name) {
        const std::string path = at + "/" + std::string(name);
        if (disk.kind_of_path(path, false) == PathKind::directory) {
          folders.push_back(path);
        } else {
          found.push_back(path.substr(folder.size() + 1));
        }
      });
    }
    // The listing order is the disk's own, so the result is sorted before comparing.
    std::sort(found.begin(), found.end());
    return found;
  }

  testing::MemoryFileSystem disk;
  FilesNotToRead not_to_read;
  testing::MemorySink out;
  testing::MemorySink errors;
};

TEST_F(SitePublish, WritesWhatAWebServerNeedsAndNothingElse) {
  EXPECT_EQ(publish("www"), SiteOutcome::clean) << out.text << errors.text;
  // Ten files plus the list are published. The pages appear only as their HTML. style.css and both
  // pictures are used by the pages or the style sheet. favicon.ico and the .well-known/ and
  // downloads/ files were asked for, and the top index.html is added. img/unused.png,
  // parts/head.inc, drafts/ and every .txt source are left out, including downloads/about.txt
  // inside a published folder. The requested CNAME does not exist, and the outcome is still clean.
  EXPECT_EQ(files_in("www"),
            (std::vector<std::string>{".vuq2html-published", ".well-known/security.txt",
                                      "HTML/downloads/about.html", "HTML/index.html",
                                      "HTML/trips/alps.html", "downloads/guide.pdf", "favicon.ico",
                                      "img/alps.png", "img/bg.png", "index.html", "style.css"}));
  EXPECT_EQ(disk.content("www/index.html"), top_index_page());
  EXPECT_EQ(disk.content("www/HTML/trips/alps.html"), disk.content("HTML/trips/alps.html"));
  EXPECT_NE(out.text.find("published to www: 10 copied, 0 unchanged, 0 removed\n"),
            std::string::npos)
      << out.text;
  // A publish that succeeds appends the folder to the site file as a publish-to line.
  EXPECT_NE(disk.content(std::string(kSiteFileName)).find("\npublish-to www\n"), std::string::npos);
}

TEST_F(SitePublish, TheTopIndexLeadsToTheFirstPageByRefreshAndByLink) {
  EXPECT_NE(top_index_page().find("http-equiv=\"refresh\" content=\"0; url=HTML/index.html\""),
            std::string_view::npos);
  EXPECT_NE(top_index_page().find("<a href=\"HTML/index.html\">"), std::string_view::npos);
}

TEST_F(SitePublish, ASitesOwnTopIndexIsPublishedInsteadOfTheOneThatLeadsOn) {
  disk.add_file("index.html", "<p>our own</p>");
  publish("www");
  EXPECT_EQ(disk.content("www/index.html"), "<p>our own</p>");
}

TEST_F(SitePublish, AgainItCopiesWhatChangedRemovesWhatIsNoLongerUsedAndLeavesTheRest) {
  publish("www");
  disk.add_file("www/notes.txt", "the server's own");
  disk.add_file("trips/alps.txt", "<p>no picture now</p>\n");
  EXPECT_EQ(publish("www"), SiteOutcome::clean) << out.text << errors.text;
  // Of the ten files from the first publish, alps.html is rewritten, img/alps.png is no longer
  // used and goes, and the other eight stay: 1 + 8 + 1 = 10.
  EXPECT_NE(out.text.find("published to www: 1 copied, 8 unchanged, 1 removed\n"),
            std::string::npos)
      << out.text;
  EXPECT_EQ(disk.find("www/img/alps.png"), nullptr);
  EXPECT_EQ(disk.content("www/notes.txt"), "the server's own");
  // Recorded once; the copy's notes.txt is no source of the site.
  const std::string site_file = disk.content(std::string(kSiteFileName));
  EXPECT_EQ(site_file.find("publish-to www"), site_file.rfind("publish-to www"));
  // The www folder inside the site is kept out of the sources, so its notes.txt never becomes a
  // page.
  EXPECT_EQ(disk.find("HTML/www/notes.html"), nullptr);
}

TEST_F(SitePublish, AnotherNameForTheSameFolderIsTheSameCopy) {
  publish("www");
  EXPECT_EQ(publish("./www/"), SiteOutcome::clean) << out.text << errors.text;
  EXPECT_NE(out.text.find("published to www: 0 copied, 10 unchanged, 0 removed\n"),
            std::string::npos)
      << out.text;
  const std::string site_file = disk.content(std::string(kSiteFileName));
  EXPECT_EQ(site_file.find("publish-to"), site_file.rfind("publish-to"));
}

TEST_F(SitePublish, RefusedFoldersGetNothingWritten) {
  disk.add_file("old/page.txt", "<p>a source</p>\n");
  disk.add_file("../other/vuq2html.site");
  disk.add_file("/srv/site/vuq2html.site");
  struct Case {
    const char* folder;
    const char* says;
  };
  // Each refusal has its own reason. The cases are the site folder, the output folder or a folder
  // in it, and a folder above the site. They also include a folder holding a source, a path that
  // is a file, and a folder with a vuq2html.site of its own. The last is an absolute path that
  // lies inside another site folder found on disk.
  const Case cases[] = {
      {".", ". is the site folder"},
      {"HTML", "HTML is in HTML/"},
      {"HTML/www", "HTML/www is in HTML/"},
      {"..", ".. holds the site folder"},
      {"old", "old holds the source old/page.txt"},
      {"style.css", "style.css is no folder"},
      {"../other/", "../other holds a site file"},
      {"/srv/site/HTML", "/srv/site/HTML lies in the site folder /srv/site"},
  };
  const std::string site_file = disk.content(std::string(kSiteFileName));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(publish(c.folder), SiteOutcome::could_not_run);
    EXPECT_NE(errors.text.find(c.says), std::string::npos) << errors.text;
    // Refusal comes before anything is built or written: no list appears in the folder, no HTML
    // output exists and the site file is unchanged.
    EXPECT_EQ(disk.find(std::string(c.folder) + "/" + std::string(kPublishedListName)), nullptr);
    EXPECT_EQ(disk.find("HTML/index.html"), nullptr);
    EXPECT_EQ(disk.content(std::string(kSiteFileName)), site_file);
  }
}

TEST_F(SitePublish, AMissingFileRefusesThePublishUnlessAllowed) {
  disk.remove("img/bg.png");
  // A used file that is missing refuses the publish before www is made. With allow_missing the
  // rest is published and the missing file is simply absent.
  EXPECT_EQ(publish("www"), SiteOutcome::could_not_run);
  EXPECT_NE(errors.text.find("style.css uses img/bg.png, which is not there"), std::string::npos)
      << errors.text;
  EXPECT_EQ(disk.kind_of_path("www", false), PathKind::missing);
  EXPECT_EQ(publish("www", true), SiteOutcome::clean) << out.text << errors.text;
  EXPECT_EQ(disk.content("www/style.css"), disk.content("style.css"));
  EXPECT_EQ(disk.find("www/img/bg.png"), nullptr);
}

TEST_F(SitePublish, BuildFindingsStillPublishButMakeTheOutcomeFound) {
  disk.add_file("trips/alps.txt", "<img src=\"../../img/alps.png\">\nVUQ_Improt(x)\n");
  // The build reports a finding for this page, which shows in the outcome while the pages are
  // still published.
  EXPECT_EQ(publish("www"), SiteOutcome::found);
  EXPECT_EQ(disk.content("www/HTML/trips/alps.html"), disk.content("HTML/trips/alps.html"));
}

}  // namespace
}  // namespace vuq
