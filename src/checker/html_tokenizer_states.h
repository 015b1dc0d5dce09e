#pragma once

#include <string>

namespace vuq {

// The tokenizer states that decide where a tag and its attribute values are, under the names
// browsers use for them. Character references in text cannot hide a '<', so RCDATA reads as
// RAWTEXT does. Their less-than sign, end tag open and end tag name states, and those of script
// data (escaped), differ only in the state they fall back to, which `text_state_` remembers: they
// are text_less_than_sign, text_end_tag_open and text_end_tag_name here. The comment less-than
// sign states are left out: they tell only which mistakes a comment holds, never where it ends.
enum class HtmlTokenizerState {
  data,
  rcdata,
  rawtext,
  script_data,
  tag_open,
  end_tag_open,
  tag_name,
  text_less_than_sign,
  text_end_tag_open,
  text_end_tag_name,
  script_data_less_than_sign,
  script_data_escape_start,
  script_data_escape_start_dash,
  script_data_escaped,
  script_data_escaped_dash,
  script_data_escaped_dash_dash,
  script_data_escaped_less_than_sign,
  script_data_double_escape_start,
  script_data_double_escaped,
  script_data_double_escaped_dash,
  script_data_double_escaped_dash_dash,
  script_data_double_escaped_less_than_sign,
  script_data_double_escape_end,
  before_attribute_name,
  attribute_name,
  after_attribute_name,
  before_attribute_value,
  attribute_value_double_quoted,
  attribute_value_single_quoted,
  attribute_value_unquoted,
  after_attribute_value_quoted,
  self_closing_start_tag,
  bogus_comment,
  markup_declaration_open,
  comment_start,
  comment_start_dash,
  comment,
  comment_end_dash,
  comment_end,
  comment_end_bang,
};

// The tokenizer's state and the steps of the states that read past comments and script data.
// They need only the byte at hand: never the document around it, nor the tag being read, which
// the tokenizer built on them keeps. A step reads one byte; when it leaves advances() false, the
// same byte is read again in the new state. Where an end tag may begin in script data, they
// switch to text_end_tag_open, and text_state() is where it falls back to if none does.
class HtmlTokenizerStates {
 public:
  explicit HtmlTokenizerStates(HtmlTokenizerState state = HtmlTokenizerState::data)
      : state_(state) {}

  HtmlTokenizerState state() const { return state_; }
  HtmlTokenizerState text_state() const { return text_state_; }
  bool advances() const { return advance_; }

  // Reads c in a state of script data (escaped or not) or of a comment; in any other state it
  // does nothing. Afterwards advances() tells whether c was taken.
  void step_in_script_or_comment(char c);

 protected:
  void reconsume_in(HtmlTokenizerState state);
  void open_text_end_tag(HtmlTokenizerState text_state);

  HtmlTokenizerState state_;
  // Where a text end tag state falls back to.
  HtmlTokenizerState text_state_ = HtmlTokenizerState::data;
  // False when the byte is read again in the new state, or when the tokenizer moved past it.
  bool advance_ = true;

 private:
  void comment(char c);
  void script_data(char c);
  void script_data_escaped(char c);
  void script_data_double_escaped(char c);
  void read_script_word(char c, HtmlTokenizerState if_script, HtmlTokenizerState otherwise);

  std::string temporary_buffer_;  // the word read in the script data double escape states
};

}  // namespace vuq
