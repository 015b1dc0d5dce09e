/*
 * Tests is_valid_output_name, which refuses a path when any component, split at a slash or a
 * backslash, is a Windows device name, or when the path holds a colon anywhere.
 */
#include "converter/output_name.h"

#include <gtest/gtest.h>

namespace vuq {
namespace {

// In the cases, the part of a component before its first dot is compared without case and without
// trailing blanks or dots, so "CON .html", "con  ..html" and "con.tar.html" are refused. A leading
// blank or any other letter added, as in " con.html", "com10" or "xnul", makes an ordinary name.
// COM and LPT are refused with a digit 0 to 9 or with the superscripts shown. The empty path is
// valid.
TEST(OutputName, RefusesDeviceNamesAndColonsInAnyComponent) {
  struct Case {
    const char* path;
    bool valid;
  };
  const Case cases[] = {
      {"page.html", true},
      {"docs/page.html", true},
      {"docs\\page.html", true},
      {"nul.html", false},
      {"NUL.html", false},
      {"nul.d\\index.html", false},
      {"nul.d/index.html", false},
      {"docs/Con.html", false},
      {"CON .html", false},
      {"con  ..html", false},
      {"con.tar.html", false},
      {"aux.html", false},
      {"prn.html", false},
      {"com1.html", false},
      {"COM9.html", false},
      {"lpt1.html", false},
      {"Lpt9\\x.html", false},
      {"com\xC2\xB9.html", false},
      {"lpt\xC2\xB3.html", false},
      {"conin$.html", false},
      {"CONOUT$.html", false},
      {"ConErr$.html", false},
      {"CLOCK$.html", false},
      {"com0.html", false},
      {"LPT0.x.html", false},
      {"nul", false},
      {"a/nul./b.html", false},
      {"a/nul /b.html", false},
      // Names that only look like devices.
      {"null.html", true},
      {"console.html", true},
      {"com.html", true},
      {"com10.html", true},
      {"clock.html", true},
      {"lpt.html", true},
      {"com\xC2\xB4.html", true},
      {"conin.html", true},
      {" con.html", true},
      {"xnul.html", true},
      {"nulx/page.html", true},
      {"a.nul.html", true},
      {".html", true},
      {"", true},
      // A colon names a drive or an alternate data stream.
      {"Z:a.html", false},
      {"C:\\site\\index.html", false},
      {"page.html:stream", false},
      {"docs/a:b.html", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(is_valid_output_name(c.path), c.valid);
  }
}

}  // namespace
}  // namespace vuq
