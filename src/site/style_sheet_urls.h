#pragma once

#include <functional>
#include <string_view>

namespace vuq {

// Calls on_url, in order, with each URL a style sheet names: every url(...) (quoted or not, and
// so an @import url(...) too) and every @import "..." without url(). Comments and the text of
// other strings name none. CSS escapes are not decoded: a URL that needs them is passed as it is
// written. Read simply, as a tokenizer would, not validated: a sheet cut off mid-token gives what
// it has so far.
void for_each_style_sheet_url(std::string_view css,
                              const std::function<void(std::string_view)>& on_url);

}  // namespace vuq
