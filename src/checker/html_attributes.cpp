#include "checker/html_attributes.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "checker/html_bytes.h"
#include "checker/html_references.h"
#include "checker/html_tokenizer_states.h"
#include "io/path_parts.h"

namespace vuq {
namespace {

using State = HtmlTokenizerState;

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

struct PendingAttribute {
  std::string name;
  std::string value;
  std::size_t value_offset = 0;
};

// What a start tag switches the tokenizer to, as the tree builder does (with scripting off, so
// <noscript> holds markup).
State content_state_after(std::string_view tag_name) {
  if (tag_name == "script") return State::script_data;
  if (tag_name == "title" || tag_name == "textarea") return State::rcdata;
  if (tag_name == "style" || tag_name == "xmp" || tag_name == "iframe" || tag_name == "noembed" ||
      tag_name == "noframes") {
    return State::rawtext;
  }
  return State::data;
}

class Tokenizer : private HtmlTokenizerStates {
 public:
  static constexpr std::size_t kMostAttributes = 4096;

  Tokenizer(std::string_view html, const HtmlAttributeCallback& on_attribute)
      : html_(html), on_attribute_(on_attribute) {}

  // The end of the document emits nothing: a tag still open there is dropped, and text,
  // comments and bogus comments hold no attributes.
  void run() {
    while (pos_ < html_.size() && !plaintext_) {
      // Text holds no attribute: only a '<' can change the state, so the bytes before the
      // next one are passed over at once.
      if (state_ == State::data || state_ == State::rcdata || state_ == State::rawtext) {
        pos_ = std::min(html_.find('<', pos_), html_.size());
        if (pos_ == html_.size()) break;
      }
      // Most bytes of a quoted value are taken as they stand; only its quote, a reference, a NUL
      // and a carriage return need a step of their own.
      if (state_ == State::attribute_value_double_quoted ||
          state_ == State::attribute_value_single_quoted) {
        take_plain_value_bytes(state_ == State::attribute_value_double_quoted ? '"' : '\'');
        if (pos_ == html_.size()) break;
      }
      if (state_ == State::tag_name) {
        take_plain_name_bytes(tag_name_);
        if (pos_ == html_.size()) break;
      } else if (state_ == State::attribute_name) {
        take_plain_name_bytes(current_attribute().name);
        if (pos_ == html_.size()) break;
      }
      advance_ = true;
      step(current());
      if (advance_) advance();
    }
  }

 private:
  char current() const { return html_[pos_] == '\r' ? '\n' : html_[pos_]; }

  void advance() {
    const bool crlf = html_[pos_] == '\r' && pos_ + 1 < html_.size() && html_[pos_ + 1] == '\n';
    pos_ += crlf ? 2 : 1;
  }

  void step(char c) {
    switch (state_) {
      case State::data:
        if (c == '<') state_ = State::tag_open;
        break;
      case State::rcdata:
      case State::rawtext:
        if (c == '<') {
          text_state_ = state_;
          state_ = State::text_less_than_sign;
        }
        break;
      case State::script_data:
      case State::script_data_less_than_sign:
      case State::script_data_escape_start:
      case State::script_data_escape_start_dash:
      case State::script_data_escaped:
      case State::script_data_escaped_dash:
      case State::script_data_escaped_dash_dash:
      case State::script_data_escaped_less_than_sign:
      case State::script_data_double_escape_start:
      case State::script_data_double_escaped:
      case State::script_data_double_escaped_dash:
      case State::script_data_double_escaped_dash_dash:
      case State::script_data_double_escaped_less_than_sign:
      case State::script_data_double_escape_end:
      case State::comment_start:
      case State::comment_start_dash:
      case State::comment:
      case State::comment_end_dash:
      case State::comment_end:
      case State::comment_end_bang:
        step_in_script_or_comment(c);
        break;
      case State::text_less_than_sign:
      case State::text_end_tag_open:
      case State::text_end_tag_name:
        text_end_tag(c);
        break;
      case State::tag_open:
      case State::end_tag_open:
      case State::tag_name:
        tag_open_or_name(c);
        break;
      case State::before_attribute_name:
      case State::attribute_name:
      case State::after_attribute_name:
        attribute_name(c);
        break;
      case State::before_attribute_value:
      case State::attribute_value_double_quoted:
      case State::attribute_value_single_quoted:
      case State::attribute_value_unquoted:
      case State::after_attribute_value_quoted:
      case State::self_closing_start_tag:
        attribute_value(c);
        break;
      case State::bogus_comment:
      case State::markup_declaration_open:
        markup_declaration(c);
        break;
    }
  }

  void start_tag_token(bool is_end_tag) {
    tag_is_end_ = is_end_tag;
    tag_name_.clear();
    attribute_count_ = 0;
  }

  static void append_name_byte(std::string& name, char c) {
    if (c == '\0') {
      name += kReplacementCharacter;
    } else {
      name += ascii_lower(c);
    }
  }

  void tag_open_or_name(char c) {
    switch (state_) {
      case State::tag_open:
        if (c == '!') {
          state_ = State::markup_declaration_open;
        } else if (c == '/') {
          state_ = State::end_tag_open;
        } else if (is_ascii_alpha(c)) {
          start_tag_token(false);
          reconsume_in(State::tag_name);
        } else if (c == '?') {
          reconsume_in(State::bogus_comment);
        } else {
          reconsume_in(State::data);
        }
        break;
      case State::end_tag_open:
        if (is_ascii_alpha(c)) {
          start_tag_token(true);
          reconsume_in(State::tag_name);
        } else if (c == '>') {
          state_ = State::data;
        } else {
          reconsume_in(State::bogus_comment);
        }
        break;
      default:  // tag_name
        if (is_html_whitespace(c)) {
          state_ = State::before_attribute_name;
        } else if (c == '/') {
          state_ = State::self_closing_start_tag;
        } else if (c == '>') {
          emit_tag();
        } else {
          append_name_byte(tag_name_, c);
        }
        break;
    }
  }

  PendingAttribute& current_attribute() { return attributes_[attribute_count_ - 1]; }

  // A tag keeps its first kMostAttributes attributes; every one after them is read into one spare
  // place and dropped, so that a tag of millions of attributes cannot take all memory.
  void start_attribute() {
    if (attribute_count_ <= kMostAttributes) ++attribute_count_;
    // The places of an earlier tag's attributes are taken again, with the room their names and
    // values had: a page has thousands of tags.
    if (attribute_count_ > attributes_.size()) attributes_.emplace_back();
    PendingAttribute& attribute = current_attribute();
    attribute.name.clear();
    attribute.value.clear();
    attribute.value_offset = pos_;
  }

  void attribute_name(char c) {
    switch (state_) {
      case State::before_attribute_name:
        if (is_html_whitespace(c)) break;
        if (c == '/' || c == '>') {
          reconsume_in(State::after_attribute_name);
        } else if (c == '=') {
          // A leading '=' is the first byte of a name, not the start of a value.
          start_attribute();
          current_attribute().name += c;
          state_ = State::attribute_name;
        } else {
          start_attribute();
          reconsume_in(State::attribute_name);
        }
        break;
      case State::attribute_name:
        if (is_html_whitespace(c) || c == '/' || c == '>') {
          reconsume_in(State::after_attribute_name);
        } else if (c == '=') {
          state_ = State::before_attribute_value;
        } else {
          append_name_byte(current_attribute().name, c);
        }
        break;
      default:  // after_attribute_name
        if (is_html_whitespace(c)) break;
        if (c == '/') {
          state_ = State::self_closing_start_tag;
        } else if (c == '=') {
          state_ = State::before_attribute_value;
        } else if (c == '>') {
          emit_tag();
        } else {
          start_attribute();
          reconsume_in(State::attribute_name);
        }
        break;
    }
  }

  void append_value_byte(char c) {
    std::string& value = current_attribute().value;
    if (c == '\0') {
      value += kReplacementCharacter;
    } else {
      value += c;
    }
  }

  // The bytes of a tag or attribute name up to one that may end it, lower-cased. A NUL and a
  // carriage return, which are not taken as they stand, and '=' after an attribute's name are
  // left to the step of the state.
  void take_plain_name_bytes(std::string& name) {
    while (pos_ < html_.size()) {
      const char c = html_[pos_];
      if (is_html_whitespace(c) || c == '/' || c == '>' || c == '=' || c == '\0' || c == '\r') {
        break;
      }
      name += ascii_lower(c);
      ++pos_;
    }
  }

  void take_plain_value_bytes(char quote) {
    const std::size_t start = pos_;
    while (pos_ < html_.size()) {
      const char c = html_[pos_];
      if (c == quote || c == '&' || c == '\0' || c == '\r') break;
      ++pos_;
    }
    current_attribute().value.append(html_.data() + start, pos_ - start);
  }

  void character_reference() {
    pos_ = decode_character_reference(html_, pos_, current_attribute().value);
    advance_ = false;
  }

  void attribute_value(char c) {
    switch (state_) {
      case State::before_attribute_value:
        if (is_html_whitespace(c)) break;
        current_attribute().value_offset = c == '"' || c == '\'' ? pos_ + 1 : pos_;
        if (c == '"') {
          state_ = State::attribute_value_double_quoted;
        } else if (c == '\'') {
          state_ = State::attribute_value_single_quoted;
        } else if (c == '>') {
          emit_tag();
        } else {
          reconsume_in(State::attribute_value_unquoted);
        }
        break;
      case State::attribute_value_double_quoted:
      case State::attribute_value_single_quoted:
        if (c == (state_ == State::attribute_value_double_quoted ? '"' : '\'')) {
          state_ = State::after_attribute_value_quoted;
        } else if (c == '&') {
          character_reference();
        } else {
          append_value_byte(c);
        }
        break;
      case State::attribute_value_unquoted:
        if (is_html_whitespace(c)) {
          state_ = State::before_attribute_name;
        } else if (c == '&') {
          character_reference();
        } else if (c == '>') {
          emit_tag();
        } else {
          append_value_byte(c);
        }
        break;
      case State::after_attribute_value_quoted:
        if (is_html_whitespace(c)) {
          state_ = State::before_attribute_name;
        } else if (c == '/') {
          state_ = State::self_closing_start_tag;
        } else if (c == '>') {
          emit_tag();
        } else {
          reconsume_in(State::before_attribute_name);
        }
        break;
      default:  // self_closing_start_tag
        if (c == '>') {
          emit_tag();
        } else {
          reconsume_in(State::before_attribute_name);
        }
        break;
    }
  }

  // A DOCTYPE, a CDATA section (outside foreign content) and a bogus comment all end at the
  // first '>', whatever quotes they hold; only "<!--" opens something else.
  void markup_declaration(char c) {
    if (state_ == State::bogus_comment) {
      if (c == '>') state_ = State::data;
      return;
    }
    if (html_.compare(pos_, 2, "--") == 0) {
      pos_ += 2;
      state_ = State::comment_start;
      advance_ = false;
    } else {
      reconsume_in(State::bogus_comment);
    }
  }

  // Inside raw text, RCDATA and script data, only the end tag of the element that opened them
  // (an "appropriate" one) is a tag; "</b>" inside a <style> is text.
  void text_end_tag(char c) {
    switch (state_) {
      case State::text_less_than_sign:
        if (c == '/') {
          open_text_end_tag(text_state_);
        } else {
          reconsume_in(text_state_);
        }
        break;
      case State::text_end_tag_open:
        if (is_ascii_alpha(c)) {
          start_tag_token(true);
          reconsume_in(State::text_end_tag_name);
        } else {
          reconsume_in(text_state_);
        }
        break;
      default:  // text_end_tag_name
        if (is_ascii_alpha(c)) {
          tag_name_ += ascii_lower(c);
        } else if (tag_name_ != last_start_tag_ ||
                   !(is_html_whitespace(c) || c == '/' || c == '>')) {
          reconsume_in(text_state_);
        } else if (c == '>') {
          emit_tag();
        } else {
          state_ = c == '/' ? State::self_closing_start_tag : State::before_attribute_name;
        }
        break;
    }
  }

  void emit_tag() {
    state_ = State::data;
    if (tag_is_end_) return;
    report_attributes();
    last_start_tag_ = tag_name_;
    state_ = content_state_after(tag_name_);
    if (tag_name_ == "plaintext") plaintext_ = true;  // nothing after it is markup
  }

  void report_attributes() {
    // A tag has a few attributes: comparing with those before costs less than hashing, and a
    // set keeps a tag with very many of them linear.
    constexpr std::size_t kFewAttributes = 16;
    const std::size_t kept = std::min(attribute_count_, kMostAttributes);
    const bool few = kept <= kFewAttributes;
    if (!few) seen_names_.clear();
    for (std::size_t i = 0; i < kept; ++i) {
      const PendingAttribute& attribute = attributes_[i];
      const bool repeated =
          few ? std::any_of(
                    attributes_.begin(), attributes_.begin() + static_cast<std::ptrdiff_t>(i),
                    [&](const PendingAttribute& earlier) { return earlier.name == attribute.name; })
              : !seen_names_.insert(attribute.name).second;
      if (repeated) continue;
      on_attribute_(
          HtmlAttribute{tag_name_, attribute.name, attribute.value, attribute.value_offset});
    }
  }

  std::string_view html_;
  const HtmlAttributeCallback& on_attribute_;
  std::size_t pos_ = 0;
  bool plaintext_ = false;
  bool tag_is_end_ = false;
  std::string tag_name_;
  std::vector<PendingAttribute> attributes_;  // the first attribute_count_ are the tag's
  std::size_t attribute_count_ = 0;
  std::unordered_set<std::string_view> seen_names_;
  std::string last_start_tag_;
};

}  // namespace

void for_each_start_tag_attribute(std::string_view html,
                                  const HtmlAttributeCallback& on_attribute) {
  Tokenizer(html, on_attribute).run();
}

}  // namespace vuq
