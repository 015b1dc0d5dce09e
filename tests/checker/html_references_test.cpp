/*
 * Tests decode_character_reference, which is given the index of a '&', appends the decoded text to
 * its output string and returns the index just past the bytes it consumed. When no reference is
 * there it appends only the '&' and returns the next index. decoded() runs the same loop over a
 * value that the tokenizer runs, so most cases check whole strings, and the last test checks the
 * returned index and the append directly.
 */
#include "checker/html_references.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace vuq {
namespace {

// An attribute value as the tokenizer decodes it: each '&' through decode_character_reference,
// every other byte as it is.
std::string decoded(std::string_view value) {
  std::string out;
  for (std::size_t pos = 0; pos < value.size();) {
    if (value[pos] != '&') {
      out += value[pos++];
      continue;
    }
    const std::size_t next = decode_character_reference(value, pos, out);
    // A return at or before pos would make the loop spin forever, so the test fails and stops
    // instead.
    if (next <= pos) {
      ADD_FAILURE() << "no progress at " << pos;
      break;
    }
    pos = next;
  }
  return out;
}

// Numeric references to zero, to surrogates, above 0x10FFFF, or whose number overflows become
// U+FFFD; the 2^32 + 65 case shows the number is not cut to 32 bits, and "x" or "X" and leading
// zeros are accepted.
TEST(HtmlReferences, DecodesNamedAndNumericReferences) {
  const std::vector<std::pair<std::string, std::string>> references = {
      {"a&amp;b", "a&b"},
      {"&amp", "&"},
      {"&AMP;&AMP", "&&"},
      {"&lt;&gt;&quot;&apos;", "<>\"'"},
      {"&LT&GT&QUOT", "<>\""},
      {"&nbsp;&nbsp", "\xC2\xA0\xC2\xA0"},
      {"&apos", "&apos"},                        // known only with its ';'
      {"&copy;&foo;&Amp;", "&copy;&foo;&Amp;"},  // not known
      {"&amp;x", "&x"},
      {"&amp!&amp/", "&!&/"},
      {"&#65;&#x42;&#X43&#0068", "ABCD"},
      {"&#0;&#xD800;&#xDFFF;&#x110000;&#99999999999999999999;",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"&#4294967361;&#x100000042", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // 2^32 + 'A', not 'A'

      {"&#128;&#x8D;&#x9f;", "\xE2\x82\xAC\xC2\x8D\xC5\xB8"},
      {"&#x10FFFF;&#xFFFE;&#13;", "\xF4\x8F\xBF\xBF\xEF\xBF\xBE\r"},
      {"&#;&#x;&#xg;&#a", "&#;&#x;&#xg;&#a"},
      {"&& &", "&& &"},
  };
  for (const auto& [written, expected] : references) {
    SCOPED_TRACE(written);
    EXPECT_EQ(decoded(written), expected);
  }
}

// Only a reference lacking its ';' is held back, and only before '=' or a letter or digit; "&amp>"
// still decodes.
TEST(HtmlReferences, NamedReferenceWithoutSemicolonBeforeLetterOrEqualsStaysText) {
  const std::vector<std::pair<std::string, std::string>> references = {
      {"?a=1&amp=2&lt=3", "?a=1&amp=2&lt=3"},     // before =
      {"&ampx&gtb&nbspc", "&ampx&gtb&nbspc"},     // before a letter
      {"&amp1", "&amp1"},                         // before a digit
      {"?a&amp=1&ampx&amp>", "?a&amp=1&ampx&>"},  // before the '>' that ends a value
      {"&amp;=1&amp;x", "&=1&x"},                 // with the semicolon
  };
  for (const auto& [written, expected] : references) {
    SCOPED_TRACE(written);
    EXPECT_EQ(decoded(written), expected);
  }
}

// The end index is past the ';' when there is one, else at the first byte that cannot continue:
// "x&lt y" ends at 4, the space, and "&#x41g" at 5, the 'g'; out starts as "before" to show the
// text is appended.
TEST(HtmlReferences, TakesTheWholeReferenceOrOnlyTheAmpersand) {
  struct Case {
    const char* name;
    std::string html;
    std::size_t ampersand;
    std::size_t end;
    std::string out;
  };
  const Case cases[] = {
      {"named with ;", "x&lt;y", 1, 5, "<"},  {"named without ;", "x&lt y", 1, 4, "<"},
      {"numeric with ;", "&#65;", 0, 5, "A"}, {"hex without ;", "&#x41g", 0, 5, "A"},
      {"unknown name", "&foo;", 0, 1, "&"},   {"# without digits", "&#x;", 0, 1, "&"},
      {"& at the end", "a&", 1, 2, "&"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = "before";
    EXPECT_EQ(decode_character_reference(c.html, c.ampersand, out), c.end);
    EXPECT_EQ(out, "before" + c.out);
  }
}

}  // namespace
}  // namespace vuq
