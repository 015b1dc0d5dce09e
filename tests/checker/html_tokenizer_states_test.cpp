/*
 * Tests HtmlTokenizerStates, which steps the script data and comment states of an HTML tokenizer
 * one byte at a time. After each step_in_script_or_comment, advances() tells whether the byte was
 * used or must be read again in the new state, and after() follows that rule over a string.
 * text_state() records which text state an "</" came from, for when the end tag that follows turns
 * out not to match.
 */
#include "checker/html_tokenizer_states.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

namespace vuq {
namespace {

using State = HtmlTokenizerState;

// The states after reading `bytes` from `start`, each byte read again as long as a step asks.
HtmlTokenizerStates after(State start, std::string_view bytes) {
  HtmlTokenizerStates states(start);
  for (std::size_t pos = 0; pos < bytes.size();) {
    // A byte read again in an unchanged state would be read forever, so the helper records a
    // failure and stops.
    const State before = states.state();
    states.step_in_script_or_comment(bytes[pos]);
    if (states.advances()) {
      ++pos;
    } else if (states.state() == before) {
      ADD_FAILURE() << "reads byte " << pos << " again in the same state";
      break;
    }
  }
  return states;
}

struct Case {
  const char* name;
  std::string_view bytes;
  State end;
};

// The states start at comment_start, the state right after "<!--"; " --!-" ends in
// comment_end_dash because its last '-' may still begin a closing "-->".
TEST(HtmlTokenizerStates, CommentEndsOnlyAtItsClosing) {
  // Read from just after "<!--".
  const Case cases[] = {
      {"-->", "-->", State::data},
      {"abrupt >", ">", State::data},
      {"abrupt ->", "->", State::data},
      {"--!> closes", " x --!>", State::data},
      {"odd dashes before the end", " x --->", State::data},
      {"-- > does not close", " -- >", State::comment},
      {"--!x does not close", " --!x", State::comment},
      {"--!- may still close", " --!-", State::comment_end_dash},
      {"<!-- inside", " <!-- ", State::comment},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(after(State::comment_start, c.bytes).state(), c.end);
  }
}

// Each run starts in plain script_data.
TEST(HtmlTokenizerStates, ScriptDataEscapesFollowCommentsAndInnerScripts) {
  const Case cases[] = {
      {"plain", "let a = b < c;", State::script_data},
      {"<!-- escapes", "<!--", State::script_data_escaped_dash_dash},
      {"--> ends the escape", "<!-- x -->", State::script_data},
      {"dashes before >", "<!--->", State::script_data},
      {"<!- is no escape", "<!-<", State::script_data_less_than_sign},
      {"<script> double escapes", "<!--<script>", State::script_data_double_escaped},
      {"in any case, up to /", "<!--<SCRIPT/", State::script_data_double_escaped},
      {"needs the whole word", "<!--<scripts>", State::script_data_escaped},
      {"its </script> ends it", "<!--<script></script>", State::script_data_escaped},
      {"--> ends both", "<!--<script>-->", State::script_data},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(after(State::script_data, c.bytes).state(), c.end);
  }
}

// "</" leads to text_end_tag_open in both cases, and text_state keeps the state to go back to if
// no matching end tag name follows.
TEST(HtmlTokenizerStates, EndTagMayBeginWhereScriptDataFallsBackTo) {
  struct EndTagCase {
    const char* name;
    std::string_view bytes;
    State text_state;
  };
  const EndTagCase cases[] = {
      {"script data", "x </", State::script_data},
      {"escaped", "<!-- x </", State::script_data_escaped},
  };
  for (const EndTagCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HtmlTokenizerStates states = after(State::script_data, c.bytes);
    EXPECT_EQ(states.state(), State::text_end_tag_open);
    EXPECT_EQ(states.text_state(), c.text_state);
  }
}

// Outside script data and comments a step changes nothing and uses the byte.
TEST(HtmlTokenizerStates, OtherStatesAreLeftAlone) {
  for (const State state : {State::data, State::rawtext, State::tag_name, State::bogus_comment}) {
    HtmlTokenizerStates states(state);
    states.step_in_script_or_comment('<');
    EXPECT_EQ(states.state(), state);
    EXPECT_TRUE(states.advances());
  }
}

}  // namespace
}  // namespace vuq
