#include "platform/controls/edit_model.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/controls/edit_messages.h"

namespace rp::platform {
namespace {

EditModel Multi(std::u16string_view text, int width, bool wrap = true) {
  EditModel model;
  model.SetOptions({.multiLine = true, .wordWrap = wrap});
  model.SetLayout(nullptr, width, 10);  // one pixel a character, lines 10 pixels apart
  model.SetText(text);
  return model;
}

TEST(EditModel, TypingHonoursLimitCaseReadOnlyAndSingleLine) {
  struct Case {
    EditOptions options;
    int limit;
    std::u16string start;
    std::u16string typed;  // through ReplaceSelection from the user, after selecting [1, 2)
    std::u16string expected;
    bool truncated;
  };
  const Case cases[] = {
      {{}, 0, u"abc", u"XY", u"aXYc", false},
      {{}, 4, u"abc", u"XYZ", u"aXYc", true},                     // room for two after the selection goes
      {{}, 3, u"abc", u"\U0001F600", u"ac", true},                // room for one unit: a surrogate pair is never split
      {{.upperCase = true}, 0, u"abc", u"xÿz", u"AXŸZC", false},  // the start is converted too
      {{.lowerCase = true}, 0, u"ABC", u"XY", u"axyc", false},
      {{.readOnly = true}, 0, u"abc", u"XY", u"abc", false},
      {{}, 0, u"abc", u"one\r\ntwo", u"aonec", false},  // single-line: cut at the line break
      {{.multiLine = true}, 0, u"abc", u"one\r\ntwo", u"aone\r\ntwoc", false},
      {{.multiLine = true}, 5, u"abc", u"12\r\n34", u"a12c", true},  // a CR LF pair is never split
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
    EditModel model;
    model.SetOptions(c.options);
    if (c.limit > 0) {
      model.SetLimit(c.limit);
    }
    model.SetText(c.start);
    model.SetSelection(1, 2);
    const EditModel::Change change = model.ReplaceSelection(c.typed, true, true);
    EXPECT_EQ(model.Text(), c.expected);
    EXPECT_EQ(change.truncated, c.truncated);
  }
}

TEST(EditModel, MessagesBypassReadOnlyButNotTheLimitAndSetTextBypassesBoth) {
  EditModel model;
  model.SetOptions({.readOnly = true});
  model.SetLimit(5);
  model.SetText(u"0123456789");  // longer than the limit: kept whole
  EXPECT_EQ(model.Length(), 10);
  EXPECT_FALSE(model.Modified());
  model.SetSelection(0, 10);
  EXPECT_TRUE(model.ReplaceSelection(u"abcdefg", false, false).truncated);
  EXPECT_EQ(model.Text(), u"abcde");
  EXPECT_TRUE(model.Modified());
  EXPECT_FALSE(model.CanUndo());
}

TEST(EditModel, SetSelectionMessageFollowsTheClassicRules) {
  struct Case {
    std::intptr_t start, end;
    int selStart, selEnd, caret;
  };
  const Case cases[] = {
      {2, 4, 2, 4, 4}, {4, 2, 2, 4, 2}, {0, -1, 0, 6, 6}, {3, 100, 3, 6, 6}, {-1, 0, 5, 5, 5}, {9, 9, 6, 6, 6},
  };
  for (const Case& c : cases) {
    EditModel model;
    model.SetText(u"abcdef");
    model.SetSelection(5, 5);
    model.SetSelectionMessage(c.start, c.end);
    EXPECT_EQ(model.SelectionStart(), c.selStart) << c.start << "," << c.end;
    EXPECT_EQ(model.SelectionEnd(), c.selEnd) << c.start << "," << c.end;
    EXPECT_EQ(model.Caret(), c.caret) << c.start << "," << c.end;
  }
}

TEST(EditModel, UndoTakesBackTypingAtOnceAndASecondUndoRedoes) {
  EditModel model;
  model.SetText(u"hello");
  model.SetSelection(5, 5);
  for (char16_t c : std::u16string(u" world")) {
    model.Type(c);
  }
  EXPECT_EQ(model.Text(), u"hello world");
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Text(), u"hello");
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Text(), u"hello world");
  EXPECT_EQ(model.SelectionStart(), 5);  // the text put back is selected
  EXPECT_EQ(model.SelectionEnd(), 11);

  // Backspaces and deletes in a row are one step; typing over a selection keeps what it replaced.
  model.SetSelection(11, 11);
  model.DeleteBackward();
  model.DeleteBackward();
  EXPECT_EQ(model.Text(), u"hello wor");
  model.Undo();
  EXPECT_EQ(model.Text(), u"hello world");
  model.SetSelection(0, 5);
  model.Type(u'J');
  model.Type(u'o');
  EXPECT_EQ(model.Text(), u"Jo world");
  model.Undo();
  EXPECT_EQ(model.Text(), u"hello world");
  model.EmptyUndo();
  EXPECT_FALSE(model.Undo());

  // A caret moved away starts a new step.
  model.SetSelection(0, 0);
  model.Type(u'a');
  model.SetSelection(6, 6);
  model.Type(u'b');
  model.Undo();
  EXPECT_EQ(model.Text(), u"ahello world");

  // A replacement that is not undoable leaves nothing to undo: the older record would no longer fit the text.
  model.SetSelection(0, 3);
  model.ReplaceSelection(u"", false, false);
  EXPECT_FALSE(model.CanUndo());
  EXPECT_EQ(model.Text(), u"llo world");
}

TEST(EditModel, LinesBreakLikeTheSharedBreakerAndAnswerTheLineMessages) {
  // Width 7: "one two" fits, " three" wraps (the blank is dropped), a word wider than the box stays whole.
  EditModel model = Multi(u"one two three\r\nabcdefghij k\r\n", 7);
  ASSERT_EQ(model.LineCount(), 5);
  const std::vector<std::pair<int, int>> expected = {{0, 7}, {8, 5}, {15, 10}, {26, 1}, {29, 0}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(model.LineIndex(static_cast<int>(i)), expected[i].first) << i;
    EXPECT_EQ(model.LineLength(static_cast<int>(i)), expected[i].second) << i;
  }
  EXPECT_EQ(model.LineIndex(5), -1);
  EXPECT_EQ(model.LineFromChar(7), 0);  // the dropped blank stays at the end of its line
  EXPECT_EQ(model.LineFromChar(8), 1);
  EXPECT_EQ(model.LineFromChar(13), 1);  // the CR of the line break
  EXPECT_EQ(model.LineFromChar(29), 4);  // after the final line break: the empty last line
  EXPECT_EQ(model.PositionOf(10), (Point{2, 10}));

  // Without wrap a paragraph is one line; a lone CR or LF breaks too; an empty text has one line.
  EditModel plain = Multi(u"one two three\rx\ny", 7, false);
  EXPECT_EQ(plain.LineCount(), 3);
  EXPECT_EQ(plain.LineLength(0), 13);
  EXPECT_EQ(Multi(u"", 7).LineCount(), 1);
}

TEST(EditModel, PositionsFollowTheAlignmentOfDrawText) {
  struct Case {
    EditAlignment alignment;
    int left;
  };
  // A line 5 wide in a box 12 wide: right from the right edge, centred with integer halving.
  for (const Case& c : {Case{EditAlignment::Left, 0}, Case{EditAlignment::Right, 7}, Case{EditAlignment::Center, 3}}) {
    EditModel model;
    model.SetOptions({.multiLine = true, .wordWrap = true, .alignment = c.alignment});
    model.SetLayout(nullptr, 12, 10);
    model.SetText(u"abcde\r\nxy");
    EXPECT_EQ(model.LineLeft(0), c.left);
    EXPECT_EQ(model.PositionOf(2), (Point{c.left + 2, 0}));
    // Left of a line is its start, right of it its end; a point below the text is on the last line.
    EXPECT_EQ(model.PositionAt({c.left + 2, 3}), 2);
    EXPECT_EQ(model.PositionAt({c.left - 5, 3}), 0);
    EXPECT_EQ(model.PositionAt({c.left + 40, 3}), 5);
    EXPECT_EQ(model.PositionAt({0, 500}), 7);
  }
}

TEST(EditModel, CaretMotionsStepOverPairsAndKeepTheColumn) {
  EditModel model = Multi(u"ab\r\nc\U0001F600d\r\nlong line", 40, false);
  model.SetSelection(2, 2);
  model.Move(EditMotion::Right, false);
  EXPECT_EQ(model.Caret(), 4);  // over CR LF at once
  model.Move(EditMotion::Right, false);
  model.Move(EditMotion::Right, false);
  EXPECT_EQ(model.Caret(), 7);  // over the surrogate pair at once
  model.Move(EditMotion::Left, true);
  EXPECT_EQ(model.Anchor(), 7);
  EXPECT_EQ(model.Caret(), 5);
  model.Move(EditMotion::Left, false);  // collapses onto the selection's start
  EXPECT_EQ(model.Caret(), 5);
  EXPECT_FALSE(model.HasSelection());

  // Up and Down keep the column across a shorter line.
  model.SetSelection(19, 19);  // "long line": column 9
  model.Move(EditMotion::Up, false);
  EXPECT_EQ(model.Caret(), 8);  // end of "c?d" (4 units wide)
  model.Move(EditMotion::Up, false);
  EXPECT_EQ(model.Caret(), 2);
  model.Move(EditMotion::Down, false);
  model.Move(EditMotion::Down, false);
  EXPECT_EQ(model.Caret(), 19);
  model.Move(EditMotion::LineStart, true);
  EXPECT_EQ(model.SelectedText(), u"long line");
  model.Move(EditMotion::TextStart, false);
  EXPECT_EQ(model.Caret(), 0);

  // Words: Ctrl+Right stops at the next word's start, Ctrl+Left at a word's start; a double click takes the run.
  EditModel words;
  words.SetText(u"alpha, beta  gamma");
  words.SetSelection(0, 0);
  words.Move(EditMotion::WordRight, false);
  EXPECT_EQ(words.Caret(), 5);
  words.Move(EditMotion::WordRight, false);
  EXPECT_EQ(words.Caret(), 7);
  words.Move(EditMotion::WordRight, false);
  EXPECT_EQ(words.Caret(), 13);
  words.Move(EditMotion::WordLeft, false);
  EXPECT_EQ(words.Caret(), 7);
  EXPECT_EQ(words.WordAt(9), (std::pair<int, int>{7, 11}));
  EXPECT_EQ(words.WordAt(18), (std::pair<int, int>{13, 18}));
}

TEST(EditModel, PasswordShowsOnlyMaskCharacters) {
  EditModel model;
  model.SetOptions({.passwordChar = u'*'});
  model.SetText(u"secret");
  EXPECT_EQ(model.DisplayText(), u"******");
  EXPECT_EQ(model.Text(), u"secret");
}

}  // namespace
}  // namespace rp::platform
