/*
 * Tests for_each_start_tag_attribute, which walks an HTML string and calls back once for each
 * attribute of each start tag, giving its element, name, decoded value and value_offset. Most
 * tests are tables of cases: attributes_of turns the callbacks into "element name=value" strings
 * in the order they came, and expect_attributes compares them with the expected list. The tables
 * cover the tokenizer rules the function keeps: quoting, name case, NUL bytes, duplicate names,
 * comments and bogus comments, raw text and script escapes, character references, tags cut off by
 * the end of input, and a cap on attributes per tag.
 */
#include "checker/html_attributes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace vuq {
namespace {

// An attribute as the tests write it: "element name=value".
std::vector<std::string> attributes_of(std::string_view html) {
  // The callback order is kept, so the vector lists attributes in document order; an attribute
  // with no value ends in a bare '=', as in "input disabled=".
  std::vector<std::string> found;
  for_each_start_tag_attribute(html, [&found](const HtmlAttribute& attribute) {
    found.push_back(std::string(attribute.element) + " " + std::string(attribute.name) + "=" +
                    std::string(attribute.value));
  });
  return found;
}

// The name goes to SCOPED_TRACE so that a failure says which row of a table broke.
struct Case {
  const char* name;
  std::string html;
  std::vector<std::string> attributes;
};

// Each case is its own EXPECT, so one failing row does not hide the rows after it.
void expect_attributes(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(attributes_of(c.html), c.attributes);
  }
}

// At the start of a name '=' is a name byte, so "=x" is a name with no value and in "b==y" the
// second '=' begins the value "=y"; end tags and a '<' followed by a space, a digit or '>' give no
// attributes.
TEST(HtmlAttributes, ReadsQuotedUnquotedAndEmptyValues) {
  expect_attributes({
      {"double quotes", R"(<a href="x y" title='it"s'>)", {"a href=x y", R"(a title=it"s)"}},
      {"unquoted up to space or >", "<img src=a.png alt=b>", {"img src=a.png", "img alt=b"}},
      {"unquoted keeps quotes, < and =", "<a href=a'b\"c<d=e`>", {"a href=a'b\"c<d=e`"}},
      {"unquoted keeps a final slash", "<a href=x/>", {"a href=x/"}},
      {"white space around =", "<a href \t\n= \f 'x'>", {"a href=x"}},
      {"no value", "<input disabled checked=>", {"input disabled=", "input checked="}},
      {"slash between attributes", "<a/href=x/title=y>", {"a href=x/title=y"}},
      {"no space after a quote", R"(<a b="1"c='2'/d=3>)", {"a b=1", "a c=2", "a d=3"}},
      {"= starts a name", "<a =x b==y>", {"a =x=", "a b==y"}},
      {"quote and < in a name", R"(<a "b=1 c<d=2>)", {R"(a "b=1)", "a c<d=2"}},
      {"> inside quotes", R"(<a title="a>b" href=c>)", {"a title=a>b", "a href=c"}},
      {"< in a tag name", "<a<b c=d>", {"a<b c=d"}},
      {"attributes of end tags", "</a href=x><br/ class=y>", {"br class=y"}},
      {"tag open without a letter", "< a href=x><3 b=c><>", {}},
      {"carriage returns read as line feeds", "<a\rhref=\"x\r\ny\rz\">", {"a href=x\ny\nz"}},
  });
}

// Only A to Z are folded: bytes from 0x80 up pass unchanged even where they spell a capital letter
// in UTF-8, so in "d\xC3\x84T\xC3\xA4" just the 'T' changes, and values keep their case.
TEST(HtmlAttributes, AsciiNamesAreLowerCasedAndOtherBytesKept) {
  expect_attributes({
      {"ascii", "<A HREF=Xy>", {"a href=Xy"}},
      {"utf-8 letters stay",
       "<dIV d\xC3\x84T\xC3\xA4=\xC3\x84>",
       {"div d\xC3\x84t\xC3\xA4=\xC3\x84"}},
      {"bytes that are no utf-8", "<p \xFF\x80=\xFE>", {"p \xFF\x80=\xFE"}},
  });
}

// Each NUL comes out as the three bytes in fffd, so the text grows by two bytes per NUL.
TEST(HtmlAttributes, NulBecomesReplacementCharacter) {
  const std::string nul(1, '\0');
  const std::string fffd = "\xEF\xBF\xBD";
  expect_attributes({
      {"tag name", "<a" + nul + " b=c>", {"a" + fffd + " b=c"}},
      {"attribute name", "<a b" + nul + "=c>", {"a b" + fffd + "=c"}},
      {"unquoted value", "<a b=" + nul + "c>", {"a b=" + fffd + "c"}},
      {"quoted value", "<a b='" + nul + "'>", {"a b=" + fffd}},
  });
}

// Names are compared after lower-casing, and only within one tag; the later duplicate is dropped
// even when the first had no value.
TEST(HtmlAttributes, FirstOfDuplicateAttributesCounts) {
  expect_attributes({
      {"same case", "<a href=1 href=2>", {"a href=1"}},
      {"differing case", "<a HREF=1 title=t hReF=2>", {"a href=1", "a title=t"}},
      {"value-less first", "<a href href=2>", {"a href="}},
      {"per tag", "<a href=1><a href=2>", {"a href=1", "a href=2"}},
  });
}

// value_offset indexes the raw input: in "<a href=\"x\" title='y'>" the 'x' is byte 9 and the 'y'
// byte 19; for "<input  disabled>" it is the name's 'd' at byte 8, and in the CR LF case the bytes
// 2, 3, 5, 6, 8 and 9 are all counted, putting 'x' at 11.
TEST(HtmlAttributes, ValueOffsetIsItsFirstByte) {
  struct OffsetCase {
    const char* name;
    std::string html;
    std::vector<std::size_t> offsets;
  };
  const OffsetCase cases[] = {
      {"quoted", R"(<a href="x" title='y'>)", {9, 19}},
      {"unquoted after white space", "<a href= \tx>", {10}},
      {"no value: the name", "<input  disabled>", {8}},
      {"empty quoted: the closing quote", R"(<a href="">)", {9}},
      {"empty unquoted: where it would be", "<a href=>", {8}},
      {"line ends count as bytes", "<a\r\nb\r\n=\r\n'x'>", {11}},
      {"reference at the start", "<a href=&amp;x>", {8}},
  };
  for (const OffsetCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::size_t> offsets;
    for_each_start_tag_attribute(c.html, [&offsets](const HtmlAttribute& attribute) {
      offsets.push_back(attribute.value_offset);
    });
    EXPECT_EQ(offsets, c.offsets);
  }
}

// Comments are read by the comment states, so only "-->", "--!>" or an abrupt "<!-->" or "<!--->"
// ends one, and an unclosed comment hides every tag after it.
TEST(HtmlAttributes, CommentsHideTagsUpToTheirEnd) {
  expect_attributes({
      {"plain", "<!-- <a href=x> --><b c=d>", {"b c=d"}},
      {"abrupt <!-->", "<!--><a href=1>", {"a href=1"}},
      {"abrupt <!--->", "<!---><a href=1>", {"a href=1"}},
      {"--!> closes", "<!-- x --!><a href=1>", {"a href=1"}},
      {"-- > does not close", "<!-- -- ><a href=x> --><a href=1>", {"a href=1"}},
      {"--!x does not close", "<!-- --!x<a href=x>--><a href=1>", {"a href=1"}},
      {"odd dashes before the end", "<!-- x ---><a href=1>", {"a href=1"}},
      {"nested opening", "<!-- <!-- --><a href=1>", {"a href=1"}},
      {"unclosed", "<!-- <a href=x>", {}},
  });
}

// "<!" not followed by "--" or a doctype, "<?", and "</" not followed by a letter each end at the
// first '>', with quotes giving no shelter; "</>" itself is dropped and leaves no text behind.
TEST(HtmlAttributes, BogusCommentsAndDoctypeEndAtFirstGreaterThan) {
  expect_attributes({
      {"<!x", "<!x <a href=x><a href=1>", {"a href=1"}},
      {"<?", "<?php <a href=x> ?><a href=1>", {"a href=1"}},
      {"</ and a space", "</ <a href=x><a href=1>", {"a href=1"}},
      {"</ and a digit", "</3<a href=x><a href=1>", {"a href=1"}},
      {"</> is nothing", "</><a href=1>", {"a href=1"}},
      {"<!- is bogus", "<!-<a href=x><a href=1>", {"a href=1"}},
      {"doctype quotes do not hide >", R"(<!DOCTYPE html PUBLIC "a><a href=1>">)", {"a href=1"}},
      {"cdata outside svg", "<![CDATA[<a href=x>]]><a href=1>", {"a href=1"}},
  });
}

// Inside these elements a tag is seen again only after an end tag of the same name in any case
// followed by white space, '/' or '>'; the start tag's own attributes are still reported, as
// "iframe src=f" shows, while noscript contents are read as markup and plaintext never ends.
TEST(HtmlAttributes, RawTextHoldsNoTagsUntilItsOwnEndTag) {
  expect_attributes({
      {"script", "<script><a href=x></script><a href=1>", {"a href=1"}},
      {"style", "<style><a href=x></style><a href=1>", {"a href=1"}},
      {"textarea", "<textarea><a href=x></textarea><a href=1>", {"a href=1"}},
      {"title", "<title><a href=x></title><a href=1>", {"a href=1"}},
      {"xmp iframe noembed noframes",
       "<xmp><a href=x></xmp><iframe src=f><a href=x></iframe><noembed><a href=x></noembed>"
       "<noframes><a href=x></noframes><a href=1>",
       {"iframe src=f", "a href=1"}},
      {"noscript holds markup", "<noscript><a href=1></noscript>", {"a href=1"}},
      {"another end tag is text", "<style></script><a href=x></style><a href=1>", {"a href=1"}},
      {"end tag of a longer name", "<style></styles><a href=x></style><a href=1>", {"a href=1"}},
      {"end tag in any case", "<STYLE></sTyLe><a href=1>", {"a href=1"}},
      {"end tag then space", "<style></style\n><a href=1>", {"a href=1"}},
      {"end tag then slash", "<style></style/><a href=1>", {"a href=1"}},
      {"end tag attributes", R"(<style></style x="a>"><a href=1>)", {"a href=1"}},
      {"self-closing start tag", "<title/><a href=x></title><a href=1>", {"a href=1"}},
      {"< before the end tag", "<style><</style<</style><a href=1>", {"a href=1"}},
      {"unclosed", "<textarea><a href=x>", {}},
      {"plaintext never ends", "<plaintext><a href=x></plaintext><a href=y>", {}},
  });
}

// After "<!--" in a script an inner "<script>" starts a double escape in which "</script>" no
// longer ends the element; only "-->" returns to plain script data.
TEST(HtmlAttributes, ScriptEscapesFollowCommentsAndInnerScripts) {
  expect_attributes({
      {"escaped: end tag ends it", "<script><!--</script><a href=1>", {"a href=1"}},
      {"escaped then -->", "<script><!-- --><a href=x></script><a href=1>", {"a href=1"}},
      {"double escaped: end tag does not end it",
       "<script><!--<script></script><a href=x>--></script><a href=1>",
       {"a href=1"}},
      {"double escaped then -->",
       "<script><!--<script>--><a href=x></script><a href=1>",
       {"a href=1"}},
      {"double escaped needs the whole word",
       "<script><!--<scripts></script><a href=1>",
       {"a href=1"}},
      {"inner script name ends at /",
       "<script><!--<SCRIPT/></script>--></script><a href=1>",
       {"a href=1"}},
      {"<!--> escapes nothing", "<script><!--><script></script><a href=1>", {"a href=1"}},
      {"<!- is no escape", "<script><!-<script></script><a href=1>", {"a href=1"}},
      {"<!-- inside an escape", "<script><!--<!--</script><a href=1>", {"a href=1"}},
      {"dashes before >", "<script><!--<script>---><a href=x></script><a href=1>", {"a href=1"}},
  });
}

// How a reference decodes is html_references' to say; the tokenizer decides which bytes of a
// value are read through it.
TEST(HtmlAttributes, DecodesCharacterReferencesInValues) {
  // Without a semicolon a named reference followed by '=' or a letter is kept as text inside a
  // value, so only the final "&amp" before '>' decodes.
  expect_attributes({
      {"double quoted", R"(<a href="a&amp;b&#65;">)", {"a href=a&bA"}},
      {"single quoted", "<a href='&lt;&apos;'>", {"a href=<'"}},
      {"unquoted, up to >", "<a href=?a&amp=1&ampx&amp>", {"a href=?a&amp=1&ampx&"}},
      {"no reference stays as value bytes", "<a href='&& &#;&foo'>", {"a href=&& &#;&foo"}},
      {"no reference in a name", "<a b&amp;=1>", {"a b&amp;=1"}},
  });
}

// Attributes count only once the tag's '>' is read; a tag cut off at any point, even inside a
// reference, reports nothing.
TEST(HtmlAttributes, TagCutOffByTheEndIsDropped) {
  expect_attributes({
      {"in an unquoted value", "<img src=x><a href=y", {"img src=x"}},
      {"in a quoted value", "<a href=\"y>", {}},
      {"after a value", "<a href=y ", {}},
      {"after a quoted value", "<a href='y'", {}},
      {"after =", "<a href=", {}},
      {"in a name", "<a href", {}},
      {"after /", "<a href=y /", {}},
      {"in the tag name", "<a", {}},
      {"in a reference", "<a href=&amp", {}},
  });
}

// 5000 attributes a0 to a4999 and href=x: the first 4096 (a0 to a4095) are kept, the rest of the
// tag is dropped, and the next tag is read as usual, so 4096 + 1 = 4097.
TEST(HtmlAttributes, ATagKeepsItsFirst4096Attributes) {
  std::string tag = "<a";
  for (int i = 0; i < 5000; ++i) tag += " a" + std::to_string(i);
  tag += " href=x><img src=y>";
  const std::vector<std::string> found = attributes_of(tag);
  ASSERT_EQ(found.size(), 4097u);
  EXPECT_EQ(found[4095], "a a4095=");
  EXPECT_EQ(found.back(), "img src=y");
}

}  // namespace
}  // namespace vuq
