/*
 * Tests for for_each_style_sheet_url, which calls back once for each URL a style sheet names in
 * url() or @import, in text order.
 */
#include "site/style_sheet_urls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vuq {
namespace {

std::vector<std::string> urls_of(std::string_view css) {
  std::vector<std::string> urls;
  for_each_style_sheet_url(css, [&](std::string_view url) { urls.emplace_back(url); });
  return urls;
}

TEST(StyleSheetUrls, EachFormOfAUrlIsFound) {
  struct Case {
    const char* name;
    const char* css;
    std::vector<std::string> urls;
  };
  // url and @import match in any letter case. Blanks and quotes around a URL are dropped, while
  // blanks inside quotes are kept. A url( cut off at the end of the text still yields its URL.
  const Case cases[] = {
      {"unquoted url", "body { background: url(img/bg.png) }", {"img/bg.png"}},
      {"blanks inside url()", "a { b: url(  img/x.png\n) }", {"img/x.png"}},
      {"double-quoted url", "a { b: url(\"img/a b.png\") }", {"img/a b.png"}},
      {"single-quoted url", "a { b: url( 'x.png' ) }", {"x.png"}},
      {"letter case of url", "a { b: URL(x.png) Url(y.png) }", {"x.png", "y.png"}},
      {"import of a string",
       "@import \"base.css\";\n@import 'print.css' print;",
       {"base.css", "print.css"}},
      {"import of a url", "@IMPORT url(fonts.css) screen;", {"fonts.css"}},
      {"import after a comment", "@import /* first */ \"a.css\";", {"a.css"}},
      {"several in one rule",
       "@font-face { src: url(f.woff2) format(\"woff2\"), url(f.woff) format(\"woff\") }",
       {"f.woff2", "f.woff"}},
      {"in order over rules", "a{b:url(1.png)} c{d:url(2.png)}", {"1.png", "2.png"}},
      {"cut off inside url()", "a { b: url(x.png", {"x.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(urls_of(c.css), c.urls);
  }
}

TEST(StyleSheetUrls, TextThatOnlyLooksLikeAUrlNamesNone) {
  // Nothing is found in these cases: text inside comments or strings, a name that merely ends in
  // url, an empty url(), or an at-rule longer than @import. A string with no closing quote ends at
  // the line end, and an unclosed comment runs to the end of the text, hiding what follows.
  const char* cases[] = {
      "/* background: url(old.png); @import \"old.css\"; */",
      "a::after { content: \"url(x.png)\" }",
      "a { font-family: 'a url(b.png)' }",
      "a { background: myurl(x.png) }",
      "a { background: url() }",
      "@importer \"x.css\";",
      "a { b: \"unclosed url(x.png)\n}",
      "/* never closed url(x.png)",
  };
  for (const char* css : cases) {
    SCOPED_TRACE(css);
    EXPECT_TRUE(urls_of(css).empty());
  }
}

}  // namespace
}  // namespace vuq
