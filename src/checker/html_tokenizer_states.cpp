/*
 * Steps the tokenizer's state one byte at a time through comments and through script data, plain,
 * escaped ("<!--" inside a script) and double-escaped ("<script" inside that).
 * step_in_script_or_comment picks a handler by the group the current state belongs to, and each
 * handler sets state_ for the next byte. When a handler calls reconsume_in, advance_ is cleared
 * and the caller must feed the same byte again in the new state. Where "</" may begin an end tag,
 * open_text_end_tag records the fallback state in text_state_ and hands over to text_end_tag_open,
 * which this class does not step. temporary_buffer_ holds the word being matched against "script"
 * in the double-escape states and is cleared before each word.
 */
#include "checker/html_tokenizer_states.h"

#include "checker/html_bytes.h"
#include "io/path_parts.h"

namespace vuq {

using State = HtmlTokenizerState;

void HtmlTokenizerStates::step_in_script_or_comment(char c) {
  // Reset on every step so that a false left by an earlier reconsume does not carry over to this
  // byte.
  advance_ = true;
  switch (state_) {
    case State::script_data:
    case State::script_data_less_than_sign:
    case State::script_data_escape_start:
    case State::script_data_escape_start_dash:
      script_data(c);
      break;
    case State::script_data_escaped:
    case State::script_data_escaped_dash:
    case State::script_data_escaped_dash_dash:
    case State::script_data_escaped_less_than_sign:
    case State::script_data_double_escape_start:
      script_data_escaped(c);
      break;
    case State::script_data_double_escaped:
    case State::script_data_double_escaped_dash:
    case State::script_data_double_escaped_dash_dash:
    case State::script_data_double_escaped_less_than_sign:
    case State::script_data_double_escape_end:
      script_data_double_escaped(c);
      break;
    case State::comment_start:
    case State::comment_start_dash:
    case State::comment:
    case State::comment_end_dash:
    case State::comment_end:
    case State::comment_end_bang:
      comment(c);
      break;
    default:
      break;
  }
}

// The byte is not taken here, so the caller has to read it again in `state`.
void HtmlTokenizerStates::reconsume_in(State state) {
  state_ = state;
  advance_ = false;
}

// The '/' is taken. text_state_ is where the tokenizer falls back to when no fitting end tag name
// follows.
void HtmlTokenizerStates::open_text_end_tag(State text_state) {
  text_state_ = text_state;
  state_ = State::text_end_tag_open;
}

void HtmlTokenizerStates::comment(char c) {
  switch (state_) {
    case State::comment_start:
    case State::comment_start_dash:
      // "<!--" followed by "-" goes to comment_start_dash, and a second "-" goes to comment_end.
      // So "<!---->" closes at its '>'.
      if (c == '-') {
        state_ = state_ == State::comment_start ? State::comment_start_dash : State::comment_end;
      } else if (c == '>') {
        state_ = State::data;  // "<!-->" and "<!--->"
      } else {
        reconsume_in(State::comment);
      }
      break;
    case State::comment:
      if (c == '-') state_ = State::comment_end_dash;
      break;
    case State::comment_end_dash:
      if (c == '-') {
        state_ = State::comment_end;
      } else {
        reconsume_in(State::comment);
      }
      break;
    case State::comment_end:
      if (c == '>') {
        state_ = State::data;
      } else if (c == '!') {
        state_ = State::comment_end_bang;
      } else if (c != '-') {
        reconsume_in(State::comment);
      }
      break;
    // "--!>" ends the comment, and "--!-" goes back to comment_end_dash.
    default:  // comment_end_bang
      if (c == '-') {
        state_ = State::comment_end_dash;
      } else if (c == '>') {
        state_ = State::data;
      } else {
        reconsume_in(State::comment);
      }
      break;
  }
}

void HtmlTokenizerStates::script_data(char c) {
  switch (state_) {
    case State::script_data:
      if (c == '<') state_ = State::script_data_less_than_sign;
      break;
    case State::script_data_less_than_sign:
      if (c == '/') {
        open_text_end_tag(State::script_data);
      } else if (c == '!') {
        state_ = State::script_data_escape_start;
      } else {
        reconsume_in(State::script_data);
      }
      break;
    case State::script_data_escape_start:
      if (c == '-') {
        state_ = State::script_data_escape_start_dash;
      } else {
        reconsume_in(State::script_data);
      }
      break;
    // "<!--" inside a script lands directly in escaped_dash_dash, so "<!-->" returns to
    // script_data on its '>'.
    default:  // script_data_escape_start_dash
      if (c == '-') {
        state_ = State::script_data_escaped_dash_dash;
      } else {
        reconsume_in(State::script_data);
      }
      break;
  }
}

// After "<!--" in a script: "</script" still ends it, but a "<script" opens a double-escaped
// stretch that only its "</script" (or "-->") closes.
void HtmlTokenizerStates::script_data_escaped(char c) {
  switch (state_) {
    case State::script_data_escaped:
    case State::script_data_escaped_dash:
    case State::script_data_escaped_dash_dash:
      // The first dash moves to the dash state, and any later dash moves to or stays in dash_dash.
      if (c == '-') {
        state_ = state_ == State::script_data_escaped ? State::script_data_escaped_dash
                                                      : State::script_data_escaped_dash_dash;
      } else if (c == '<') {
        state_ = State::script_data_escaped_less_than_sign;
      } else if (c == '>' && state_ == State::script_data_escaped_dash_dash) {
        state_ = State::script_data;
      } else {
        state_ = State::script_data_escaped;
      }
      break;
    case State::script_data_escaped_less_than_sign:
      if (c == '/') {
        open_text_end_tag(State::script_data_escaped);
      } else if (is_ascii_alpha(c)) {
        temporary_buffer_.clear();
        reconsume_in(State::script_data_double_escape_start);
      } else {
        reconsume_in(State::script_data_escaped);
      }
      break;
    default:  // script_data_double_escape_start
      // "<script" followed by white space, '/' or '>' enters the double-escaped stretch; any other
      // word returns to escaped.
      read_script_word(c, State::script_data_double_escaped, State::script_data_escaped);
      break;
  }
}

void HtmlTokenizerStates::script_data_double_escaped(char c) {
  switch (state_) {
    case State::script_data_double_escaped:
    case State::script_data_double_escaped_dash:
    case State::script_data_double_escaped_dash_dash:
      if (c == '-') {
        state_ = state_ == State::script_data_double_escaped
                     ? State::script_data_double_escaped_dash
                     : State::script_data_double_escaped_dash_dash;
      } else if (c == '<') {
        state_ = State::script_data_double_escaped_less_than_sign;
      } else if (c == '>' && state_ == State::script_data_double_escaped_dash_dash) {
        // "-->" leaves both escapes at once, back to plain script_data.
        state_ = State::script_data;
      } else {
        state_ = State::script_data_double_escaped;
      }
      break;
    case State::script_data_double_escaped_less_than_sign:
      if (c == '/') {
        // Here "</" opens no end tag. Only the word after it is read, and "</script" drops back to
        // escaped.
        temporary_buffer_.clear();
        state_ = State::script_data_double_escape_end;
      } else {
        reconsume_in(State::script_data_double_escaped);
      }
      break;
    default:  // script_data_double_escape_end
      read_script_word(c, State::script_data_escaped, State::script_data_double_escaped);
      break;
  }
}

// The word after '<' or "</" in an escaped script: "script" switches to `if_script`, any other
// word to `otherwise`.
void HtmlTokenizerStates::read_script_word(char c, State if_script, State otherwise) {
  if (is_ascii_alpha(c)) {
    // Past six letters the word cannot be "script"; one more letter keeps it unequal.
    if (temporary_buffer_.size() <= 6) temporary_buffer_ += ascii_lower(c);
  } else if (is_html_whitespace(c) || c == '/' || c == '>') {
    // The ending byte is taken, so a '>' here never closes anything in the state it switches to.
    state_ = temporary_buffer_ == "script" ? if_script : otherwise;
  } else {
    // Any other byte, such as a digit in "<script1", ends the word undecided and is read again in
    // `otherwise`.
    reconsume_in(otherwise);
  }
}

}  // namespace vuq
