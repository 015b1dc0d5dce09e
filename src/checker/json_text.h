#pragma once

#include <string>
#include <string_view>

namespace vuq {

// Appends `bytes` as a JSON string, quotes and all. A finding quotes the user's bytes, which
// need not be UTF-8, and JSON text must be: each byte that does not belong to a well-formed
// UTF-8 sequence becomes U+FFFD. Control bytes are escaped, the usual ones by their short forms.
void append_json_string(std::string& out, std::string_view bytes);

}  // namespace vuq
