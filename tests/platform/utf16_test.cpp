/*
 * Checks utf16_from_utf8 against a table of byte strings: well-formed text is carried over, code
 * points above the basic plane become surrogate pairs, a NUL byte is kept, and bytes that do not
 * form valid UTF-8 become replacement characters.
 */
#include "platform/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace vuq {
namespace {

// As the expected texts show, a sequence cut short by end, ASCII or a new lead gives one
// replacement, while an overlong form, a surrogate or a value above range gives one replacement
// per byte.
TEST(Utf16, WellFormedTextAndEachInvalidRunAsOneReplacement) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string text;
  };
  // The NUL row gives explicit lengths, because a plain literal would end at the NUL.
  const Case cases[] = {
      {"empty", "", u""},
      {"ascii with line feed", "a.txt\n", u"a.txt\n"},
      {"two bytes", "caf\xC3\xA9.txt", u"caf\u00E9.txt"},
      {"three bytes", "\xE5\x86\x99\xE7\x9C\x9F", u"\u5199\u771F"},
      {"four bytes, a surrogate pair", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
      {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"nul byte kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"stray continuation byte",
       "a\x80"
       "b",
       u"a\uFFFDb"},
      {"byte never in UTF-8", "bad\xFF.inc", u"bad\uFFFD.inc"},
      {"two stray bytes", "\xFE\xFF", u"\uFFFD\uFFFD"},
      {"cut off by the end", "x\xE5\x86", u"x\uFFFD"},
      {"cut off by an ASCII byte",
       "\xE5\x86"
       "a",
       u"\uFFFDa"},
      {"cut off by a new lead", "\xE5\xC3\xA9", u"\uFFFD\u00E9"},
      {"overlong two bytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"lead byte F5", "\xF5\x80", u"\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf16_from_utf8(c.bytes), c.text);
  }
}

}  // namespace
}  // namespace vuq
