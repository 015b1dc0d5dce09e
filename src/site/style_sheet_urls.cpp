#include "site/style_sheet_urls.h"

#include <algorithm>
#include <cstddef>

namespace vuq {
namespace {

bool is_css_blank(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f';
}

bool is_name_byte(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' ||
         static_cast<unsigned char>(byte) >= 0x80;
}

// Whether `word` stands at `at`, in any letter case, and no name goes on after it.
bool word_at(std::string_view css, std::size_t at, std::string_view word) {
  if (css.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char byte = css[at + i];
    if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
    if (byte != word[i]) return false;
  }
  const std::size_t after = at + word.size();
  return after == css.size() || !is_name_byte(css[after]);
}

class StyleSheetReader {
 public:
  StyleSheetReader(std::string_view css, const std::function<void(std::string_view)>& on_url)
      : css_(css), on_url_(on_url) {}

  void read() {
    while (at_ < css_.size()) {
      const char byte = css_[at_];
      if (byte == '/' && at_ + 1 < css_.size() && css_[at_ + 1] == '*') {
        skip_comment();
      } else if (byte == '"' || byte == '\'') {
        static_cast<void>(string_token());
      } else if (byte == '\\') {
        at_ += 2;  // an escaped byte starts nothing
      } else if (byte == '@' && word_at(css_, at_ + 1, "import")) {
        at_ += 7;
        import_rule();
      } else if (is_name_byte(byte)) {
        name_token();
      } else {
        ++at_;
      }
    }
  }

 private:
  void skip_comment() {
    const std::size_t end = css_.find("*/", at_ + 2);
    at_ = end == std::string_view::npos ? css_.size() : end + 2;
  }

  void skip_blanks_and_comments() {
    for (;;) {
      while (at_ < css_.size() && is_css_blank(css_[at_])) ++at_;
      if (css_.substr(at_, 2) != "/*") return;
      skip_comment();
    }
  }

  // The text between the quotes; the closing quote, an unescaped line feed or the end ends it.
  std::string_view string_token() {
    const char quote = css_[at_++];
    const std::size_t start = at_;
    while (at_ < css_.size() && css_[at_] != quote && css_[at_] != '\n') {
      at_ += css_[at_] == '\\' ? 2U : 1U;
    }
    const std::size_t end = at_ < css_.size() ? at_ : css_.size();
    if (at_ < css_.size() && css_[at_] == quote) ++at_;
    return css_.substr(start, end - start);
  }

  // A name; a name that is "url" right before "(" opens a URL.
  void name_token() {
    const std::size_t start = at_;
    while (at_ < css_.size() && is_name_byte(css_[at_])) ++at_;
    if (at_ - start == 3 && word_at(css_, start, "url") && at_ < css_.size() && css_[at_] == '(') {
      ++at_;
      url_function();
    }
  }

  // After "url(": a quoted string, or the bytes up to ")" less the blanks around them.
  void url_function() {
    while (at_ < css_.size() && is_css_blank(css_[at_])) ++at_;
    if (at_ < css_.size() && (css_[at_] == '"' || css_[at_] == '\'')) {
      report(string_token());
      const std::size_t close = css_.find(')', at_);
      at_ = close == std::string_view::npos ? css_.size() : close + 1;
      return;
    }
    const std::size_t start = at_;
    while (at_ < css_.size() && css_[at_] != ')' && !is_css_blank(css_[at_])) {
      at_ += css_[at_] == '\\' ? 2U : 1U;
    }
    report(css_.substr(start, std::min(at_, css_.size()) - start));
    const std::size_t close = css_.find(')', std::min(at_, css_.size()));
    at_ = close == std::string_view::npos ? css_.size() : close + 1;
  }

  // After "@import": a string names the sheet; url(...) is read as anywhere else.
  void import_rule() {
    skip_blanks_and_comments();
    if (at_ < css_.size() && (css_[at_] == '"' || css_[at_] == '\'')) report(string_token());
  }

  void report(std::string_view url) {
    if (!url.empty()) on_url_(url);
  }

  std::string_view css_;
  const std::function<void(std::string_view)>& on_url_;
  std::size_t at_ = 0;
};

}  // namespace

void for_each_style_sheet_url(std::string_view css,
                              const std::function<void(std::string_view)>& on_url) {
  StyleSheetReader(css, on_url).read();
}

}  // namespace vuq
