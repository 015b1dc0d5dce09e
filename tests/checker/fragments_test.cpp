/*
 * Tests fragment checking: each link's "#id" is looked up in the page it leads to. That page may
 * be one this run makes, before or after the link, or an HTML file already on disk. The fixture
 * builds each source's page in a MemoryPage, with header lines first, and traces every line back
 * to its file. It then runs begin_page, check_page_links and end_page for each source in order.
 * Last, finish remakes pages for links still waiting. WaitingLinks, which holds those links, and
 * PageIds, which suggests a close id, are tested apart.
 */
#include "checker/fragments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/import_names.h"
#include "support/memory_file_system.h"

namespace vuq {
namespace {

// A source of the run: the lines of its page, each after the lines of the imported header.
struct Source {
  const char* name;  // "a.txt" makes HTML/a.html
  std::vector<std::string> lines;
  std::vector<std::string> header = {};  // parts/head.inc, imported at the page's top
  bool photos = false;                   // every line made by a photo directive on line 1
};

// A file put on the in-memory disk before the run, such as an older page or HTML outside the site.
struct DiskFile {
  const char* name;
  const char* content;
};

struct Case {
  const char* name;
  std::vector<Source> sources;
  std::vector<DiskFile> disk;
  std::vector<std::string> expected;  // "path:line:column: message"
};

class Fragments : public ::testing::Test {
 protected:
  // Checks the pages in the order of the sources, as the run does, then the links still waiting.
  std::vector<std::string> check(const Case& c) {
    testing::MemoryFileSystem disk;
    for (const DiskFile& file : c.disk) disk.add_file(file.name, file.content);
    // paths holds the source names in run order. FragmentChecks gets them, and a source is later
    // named by its index into them.
    std::vector<const char*> paths;
    RunPages pages;
    for (const Source& source : c.sources) {
      paths.push_back(source.name);
      pages.add(page_name(source));
    }
    // All page names are added first, then sorted once before LinkChecks is built over them.
    pages.sort();
    FragmentChecks fragments({paths.data(), paths.size()}, "/", disk, MemoryPage::kLimit);
    ImportNames spellings(disk);
    LinkChecks checks(pages, spellings.listings());
    // Through this pointer, links with a fragment are handed to the fragment checks.
    checks.fragments = &fragments;
    std::vector<Finding> findings;
    for (std::size_t i = 0; i < c.sources.size(); ++i) {
      const Source& source = c.sources[i];
      MemoryPage page;
      std::vector<LineOrigin> origins;
      // A LineOrigin's first field indexes this list: 0 is the source and 1 the imported header.
      const std::vector<std::string> files = {source.name, "parts/head.inc"};
      for (std::size_t line = 0; line < source.header.size(); ++line) {
        EXPECT_TRUE(page.add_line(source.header[line] + "\n"));
        origins.push_back({1, line + 1});
      }
      for (std::size_t line = 0; line < source.lines.size(); ++line) {
        EXPECT_TRUE(page.add_line(source.lines[line] + "\n"));
        origins.push_back(source.photos ? LineOrigin{0, 1, true, 15, 30} : LineOrigin{0, line + 1});
      }
      const TracedPage traced{&page, &origins, &files, "HTML/"};
      // i is the source index that finish's callback receives back.
      fragments.begin_page(traced, page_name(source), i);
      check_page_links(traced, checks, findings);
      // end_page adds to findings what it can settle once the whole page has been seen, such as a
      // link placed before its id.
      fragments.end_page(findings);
    }
    std::string remade;
    // For pages whose links still wait, finish asks the callback for the page's text by source
    // index. The callback rebuilds it as header lines then page lines, the same text the page
    // held. remade is cleared on each call and outlives it.
    fragments.finish(
        [&](std::size_t source) {
          remade.clear();
          for (const std::string& line : c.sources[source].header) remade += line + "\n";
          for (const std::string& line : c.sources[source].lines) remade += line + "\n";
          return std::optional<RemadePage>(RemadePage{remade, true});
        },
        findings);
    std::vector<std::string> shown;
    for (const Finding& finding : findings) {
      // Only missing_fragment findings are kept, each followed by its notes.
      if (finding.check != Check::missing_fragment) continue;
      shown.push_back(finding.path + ":" + std::to_string(finding.line) + ":" +
                      std::to_string(finding.column) + ": " + finding.message);
      for (const Note& note : finding.notes) shown.push_back("note: " + note.text);
    }
    return shown;
  }

  // "b.txt" and "b.md" both give "HTML/b.html", which is how two sources make one page.
  static std::string page_name(const Source& source) {
    const std::string name = source.name;
    return "HTML/" + name.substr(0, name.rfind('.')) + ".html";
  }
};

TEST_F(Fragments, FindsTheIdOfThePageALinkLeadsTo) {
  // Among the cases: "#", "#top" in any case and an empty fragment need no id. A link in the
  // header shared by two pages is reported once, at the header. Of two sources that make one page,
  // the later one's ids count. A lone "#x" after <base href> is checked in b.html, while "?q#y"
  // raises nothing. "%E9" alone is not valid UTF-8, so the id asked for holds a replacement
  // character and matches nothing.
  const std::vector<Case> cases = {
      {"same page, the id before or after the link",
       {{"a.txt",
         {"<a href=\"#end\">e</a> <h2 id=\"start\">", "<a href=\"#gone\">", "<p id=end>"}}},
       {},
       {"a.txt:2:10: '#gone': HTML/a.html has no id 'gone'"}},
      {"a page made after the link",
       {{"a.txt", {"<a href=\"b.html#x\">", "<a href=\"b.html#y\">"}}, {"b.txt", {"<p id=\"x\">"}}},
       {},
       {"a.txt:2:10: 'b.html#y': HTML/b.html has no id 'y'"}},
      {"a page made before the link",
       {{"b.txt", {"<p id=\"x\">"}}, {"a.txt", {"<a href=\"b.html#x\">", "<a href=\"b.html#y\">"}}},
       {},
       {"a.txt:2:10: 'b.html#y': HTML/b.html has no id 'y'"}},
      {"HTML on disk",
       {{"a.txt", {"<a href=\"../old.htm#x\"> <a href=\"../old.htm#y\">"}}},
       {{"old.htm", "<p id=\"x\">\n"}},
       {"a.txt:1:34: '../old.htm#y': old.htm has no id 'y'"}},
      {"the page this run makes, not the older copy on disk",
       {{"a.txt", {"<a href=\"b.html#y\">"}}, {"b.txt", {"<p id=\"x\">"}}},
       {{"HTML/b.html", "<p id=\"y\">\n"}},
       {"a.txt:1:10: 'b.html#y': HTML/b.html has no id 'y'"}},
      {"the top of any page",
       {{"a.txt",
         {"<a href=\"#\"> <a href=\"#top\"> <a href=\"#TOP\"> <a href=\"b.html#Top\">",
          "<a href=\"b.html#\">"}},
        {"b.txt", {"<p>"}}},
       {},
       {}},
      {"percent-encoded, as UTF-8",
       {{"a.txt",
         {"<p id=\"caf\xC3\xA9\"> <p id=\"a b\"> <p id=\"100%\">",
          "<a href=\"#caf%C3%A9\"> <a href=\"#caf\xC3\xA9\"> <a href=\"#a%20b\">",
          "<a href=\"#a b\"> <a href=\"#100%\"> <a href=\"#caf%E9\">"}}},
       {},
       {"a.txt:3:43: '#caf%E9': HTML/a.html has no id 'caf\xEF\xBF\xBD'"}},
      {"letter case counts",
       {{"a.txt", {"<p id=\"Rome\"> <a href=\"#rome\">"}}},
       {},
       {"a.txt:1:24: '#rome': HTML/a.html has no id 'rome'",
        "note: the page has 'Rome': letter case counts in a fragment"}},
      {"a target that is no HTML, or not there",
       {{"a.txt",
         {"<a href=\"../pic.png#x\"> <a href=\"docs/#x\"> <a href=\"gone.html#x\">",
          "<a href=\"https://example.org/a.html#x\"> <a href=\"/a.html#x\">"}}},
       {{"pic.png", "png"}},
       {}},
      {"an <a name>, and no other name",
       {{"a.txt", {"<a name=\"n1\"></a> <p name=\"n2\">", "<a href=\"#n1\"> <a href=\"#n2\">"}}},
       {},
       {"a.txt:2:25: '#n2': HTML/a.html has no id 'n2'"}},
      {"an id in the imported header",
       {{"a.txt", {"<a href=\"#nav\">"}, {"<nav id=\"nav\">"}}},
       {},
       {}},
      {"a link of the imported header, once for the target of many pages",
       {{"a.txt", {"<p>"}, {"<a href=\"c.html#news\">"}},
        {"b.txt", {"<p>"}, {"<a href=\"c.html#news\">"}},
        {"c.txt", {"<p id=\"new\">"}}},
       {},
       {"parts/head.inc:1:10: 'c.html#news': HTML/c.html has no id 'news'",
        "note: did you mean 'new'?"}},
      {"the later of two sources that make one page",
       {{"a.txt", {"<a href=\"b.html#x\">"}},
        {"b.txt", {"<p id=\"x\">"}},
        {"b.md", {"<p id=\"y\">"}}},
       {},
       {"a.txt:1:10: 'b.html#x': HTML/b.html has no id 'x'"}},
      {"a fragment alone after <base href>",
       {{"a.txt", {"<base href=\"b.html\"> <p id=\"x\">", "<a href=\"#x\"> <a href=\"?q#y\">"}},
        {"b.txt", {"<p id=\"y\">"}}},
       {},
       {"a.txt:2:10: '#x': HTML/b.html has no id 'x'"}},
      {"a photo directive's links, at its templates",
       {{"b.txt", {"<p id=\"p1\">"}},
        {"a.txt",
         {"<a href=\"b.html#p1\">", "<img src=\"b.html#p1\">", "<a href=\"b.html#p2\">",
          "<img src=\"b.html#p2\">"},
         {},
         true}},
       {},
       {"a.txt:1:15: 'b.html#p2': HTML/b.html has no id 'p2'",
        "a.txt:1:30: 'b.html#p2': HTML/b.html has no id 'p2'"}},
  };
  // Most columns are 10 because `<a href="` takes 9 bytes. In the on-disk case the second URL
  // starts at 34: the first tag and its space take 24 bytes, and the next `<a href="` takes 9.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check(c), c.expected);
  }
}

// Answered links leave their slots and URL bytes to the links that come after; the links still
// waiting keep their URLs and their order through it.
TEST(WaitingLinks, KeepsWhatWaitsAsLinksAreAnsweredAndAdded) {
  WaitingLinks waiting;
  // b.html is made by sources 1 and 2, so maker_of gives the later one.
  waiting.set_run_pages({{RunPages::hash_of("HTML/a.html"), 0},
                         {RunPages::hash_of("HTML/b.html"), 1},
                         {RunPages::hash_of("HTML/b.html"), 2}});
  const std::uint32_t a = waiting.run_page("HTML/a.html");
  const std::uint32_t b = waiting.run_page("HTML/b.html");
  ASSERT_NE(a, WaitingLinks::kNone);
  EXPECT_EQ(waiting.run_page("HTML/c.html"), WaitingLinks::kNone);
  EXPECT_EQ(waiting.maker_of(b), 2U);  // the last source that makes it
  // The second field is the link's line, as to_b[0].line shows.
  waiting.add(b, "HTML/b.html", {0, 1, 5, "b.html#first"});
  waiting.add(b, "HTML/b.html", {0, 2, 5, "b.html#second"});
  const std::string long_url = "a.html#" + std::string(100, 'x');
  // Each round adds 1000 links with 107-byte URLs and takes them all back. Then the links for b
  // added before and after the rounds must still come back whole and in order.
  for (std::uint32_t round = 0; round < 3; ++round) {
    for (std::uint32_t line = 0; line < 1000; ++line) {
      waiting.add(a, "HTML/a.html", {1, line, 1, long_url});
    }
    EXPECT_EQ(waiting.take(a).size(), 1000U);
  }
  waiting.add(b, "HTML/b.html", {0, 3, 5, "b.html#third"});
  // kNone marks a target the run does not make. Such a link is kept under its path and shows in
  // other_targets.
  waiting.add(WaitingLinks::kNone, "old/c.html", {0, 3, 5, "../old/c.html#x"});
  EXPECT_EQ(waiting.run_pages_waited_for(), std::vector<std::uint32_t>{b});
  EXPECT_EQ(waiting.other_targets(), std::vector<std::string>{"old/c.html"});
  const std::vector<FragmentLink> to_b = waiting.take(b);
  ASSERT_EQ(to_b.size(), 3U);
  EXPECT_EQ(to_b[0].url, "b.html#first");
  EXPECT_EQ(to_b[0].line, 1U);
  EXPECT_EQ(to_b[1].url, "b.html#second");
  EXPECT_EQ(to_b[2].url, "b.html#third");
  const std::vector<FragmentLink> to_c = waiting.take(std::string("old/c.html"));
  ASSERT_EQ(to_c.size(), 1U);
  EXPECT_EQ(to_c[0].url, "../old/c.html#x");
  EXPECT_TRUE(waiting.run_pages_waited_for().empty());
  EXPECT_TRUE(waiting.other_targets().empty());
}

// rome differs from Rome only in case, and galery-2024 is one insertion from gallery-2024.
// gallery-2042 differs from gallery-2024 in two characters. romx gets rome, one substitution away.
// summary is only a name attribute, so it is never offered as an id.
TEST(PageIds, NamesAnIdThatDiffersOnlyInCaseOrByAnEditOrTwo) {
  struct Row {
    const char* wanted;
    const char* close;  // none: nullptr
  };
  const std::vector<Row> rows = {
      {"rome", "Rome"},
      {"galery-2024", "gallery-2024"},
      {"gallery-2042", "gallery-2024"},
      {"gallery", nullptr},
      {"romx", "rome"},
      {"x", nullptr},
      {"N1", "n1"},
      {"summary", nullptr},
  };
  PageIds ids;
  for (const char* id : {"Rome", "gallery-2024", "n1", "rome"}) {
    // The fields are tag, attribute, value and a last field left at 0.
    ids.add_attribute({"p", "id", id, 0});
  }
  ids.add_attribute({"p", "name", "summary", 0});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.wanted);
    const std::optional<std::string_view> close = ids.close_to(row.wanted);
    if (row.close == nullptr) {
      EXPECT_FALSE(close.has_value());
    } else {
      ASSERT_TRUE(close.has_value());
      EXPECT_EQ(*close, row.close);
    }
  }
}

}  // namespace
}  // namespace vuq
