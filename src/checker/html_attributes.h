#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace vuq {

// One attribute of a start tag, as a browser's tokenizer reads it.
struct HtmlAttribute {
  std::string_view element;  // the tag name, ASCII lower-cased
  std::string_view name;     // the attribute name, ASCII lower-cased
  std::string_view value;  // character references decoded (empty for an attribute without a value)
  // Byte offset in the document of the value's first byte (after an opening quote). For an
  // attribute without "=", the offset of its name; for an empty value, where it would begin.
  std::size_t value_offset;
};

using HtmlAttributeCallback = std::function<void(const HtmlAttribute&)>;

// Calls on_attribute for every attribute of every start tag, in document order. Of two
// attributes of one tag with the same name, only the first counts, as in a browser. A tag cut
// off by the end of the document is no tag. The views live only during the call.
//
// The document is bytes: only ASCII letters are lower-cased, and a NUL in a name or value
// becomes U+FFFD (UTF-8). A carriage return, alone or before a line feed, reads as a line feed.
// Work is linear in the document's length whatever it holds.
//
// Left out: foreign content (<svg>, <math>: their <style> is no raw text, and CDATA sections
// are read as bogus comments) and the tree builder's rewrites and insertion modes (<image>
// stays <image>; a <style> that a browser ignores inside <select> still starts raw text).
// A tag's attributes after its 4,096th are read past and not reported.
void for_each_start_tag_attribute(std::string_view html, const HtmlAttributeCallback& on_attribute);

}  // namespace vuq
