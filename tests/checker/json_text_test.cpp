/*
 * Tests append_json_string, which appends the bytes as a quoted JSON string: quote, backslash and
 * control bytes are escaped, valid UTF-8 of two to four bytes is copied, and each byte that is not
 * part of valid UTF-8 becomes its own U+FFFD. A surrogate, a form past U+10FFFF and a sequence cut
 * off at the end all give one replacement per byte.
 */
#include "checker/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vuq {
namespace {

TEST(JsonText, EscapesWhatJsonRequiresAndReplacesBytesThatAreNotUtf8) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string json;
  };
  const Case cases[] = {
      {"plain text stays", "a b/c", R"("a b/c")"},
      {"quote and backslash", R"(say "a\b")", R"("say \"a\\b\"")"},
      {"short forms of control bytes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {"other control bytes in hex", std::string("\x01\x1f\0", 3), R"("\u0001\u001f\u0000")"},
      {"delete needs no escape", "\x7f", "\"\x7f\""},
      {"two, three and four byte UTF-8 stay", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x93\xb7",
       "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x93\xb7\""},
      {"a Latin-1 byte", "caf\xe9.html", "\"caf\xef\xbf\xbd.html\""},
      {"a lone continuation byte", "a\x80z", "\"a\xef\xbf\xbdz\""},
      {"an overlong form, byte by byte", "\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
      {"a surrogate", "\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
      {"a sequence cut off at the end", "x\xe2\x82", "\"x\xef\xbf\xbd\xef\xbf\xbd\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // out starts with "[" to show the string is appended, not written over.
    std::string out = "[";
    append_json_string(out, c.bytes);
    EXPECT_EQ(out, "[" + c.json);
  }
}

}  // namespace
}  // namespace vuq
