/*
 * Drives the edit control through injected keys, mouse input and EM_ and WM_ messages, and checks
 * its text, selection, notifications and pixels. The helpers create a focused edit and unpack what
 * the messages return in packed words or caller buffers. Input is pumped through the queue, so a
 * notification can be taken once the input that caused it has been processed; taking the
 * notifications empties the record for the next step. Time comes from a clock the tests advance,
 * which decides double clicks and the blinking of the caret. Drawing is checked by comparing whole
 * pixel buffers of edits of the same size, or an edit with a separately painted cell.
 */
#include "platform/controls/edit_control.h"

#include <algorithm>
#include <cmath>

#include "control_test_fixture.h"
#include "platform/controls/edit_messages.h"
#include "platform/window/clipboard.h"
#include "platform/window/system_metrics.h"

namespace rp::platform::testing {
namespace {

class EditControl : public ControlTest {
 protected:
  // Returns an edit that already has the focus. The notifications caused by creating and focusing
  // it are thrown away, so a test sees just those it provokes itself.
  Hwnd MakeEdit(std::uint32_t style, Rect r = {10, 10, 210, 40}, std::u16string_view text = u"") {
    const Hwnd edit = MakeControl(kEditClassName, style, r, text);
    SetFocus(edit);
    PumpMessages();
    TakeNotifications();
    return edit;
  }
  // EM_GETSEL packs the start into the low word and the end into the high word, lower position
  // first whichever end the caret is on. The packing limits this helper to positions below 65536.
  static std::pair<int, int> Selection(Hwnd edit) {
    const auto packed = static_cast<std::uintptr_t>(SendMessage(edit, EM_GETSEL));
    return {static_cast<int>(LoWord(packed)), static_cast<int>(HiWord(packed))};
  }
  // EM_GETLINE reads the capacity from the first unit of the buffer, so 64 must be stored there
  // before the call. It returns the number of units copied and no terminator is relied on; the
  // resize cuts the buffer to that count. A line longer than 64 units would come back shortened.
  static std::u16string LineOf(Hwnd edit, int line) {
    std::u16string buffer(64, u'\0');
    buffer[0] = 64;
    const auto copied =
        SendMessage(edit, EM_GETLINE, static_cast<WParam>(line), reinterpret_cast<LParam>(buffer.data()));
    buffer.resize(static_cast<std::size_t>(copied));
    return buffer;
  }
};

TEST_F(EditControl, TypingNotifiesUpdateThenChangeForEveryCharacter) {
  // Built without MakeEdit, which would have discarded the EN_SETFOCUS expected here.
  const Hwnd edit = MakeControl(kEditClassName, ES_AUTOHSCROLL, {10, 10, 210, 40});
  SetFocus(edit);
  PumpMessages();
  EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{7, EN_SETFOCUS}}));
  Type("Hi there");
  EXPECT_EQ(GetWindowText(edit), u"Hi there");
  const std::vector<Notification> notes = TakeNotifications();
  // Eight characters, each giving EN_UPDATE followed by EN_CHANGE. The size is asserted because
  // the loop reads the entries in pairs.
  ASSERT_EQ(notes.size(), 16u);
  for (std::size_t i = 0; i < notes.size(); i += 2) {
    EXPECT_EQ(notes[i].code, EN_UPDATE);
    EXPECT_EQ(notes[i + 1].code, EN_CHANGE);
  }
  EXPECT_EQ(SendMessage(edit, EM_GETMODIFY), 1);
  SetFocus(host_);
  EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{7, EN_KILLFOCUS}}));

  // WM_SETTEXT replaces the text, clears the modified flag and the undo record, and notifies as well.
  SetWindowText(edit, u"abcdef");
  EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{7, EN_UPDATE}, {7, EN_CHANGE}}));
  EXPECT_EQ(SendMessage(edit, EM_GETMODIFY), 0);
  EXPECT_EQ(SendMessage(edit, EM_CANUNDO), 0);
  EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH), 6);
}

TEST_F(EditControl, KeyboardMouseSelectionClipboardAndUndo) {
  const Hwnd edit = MakeEdit(ES_AUTOHSCROLL, {10, 10, 210, 40}, u"alpha beta gamma");
  SendMessage(edit, EM_SETSEL, 0, 0);
  Key(VK_RIGHT, false, true);  // Ctrl+Right: before "beta"
  Key(VK_RIGHT, true);         // Shift+Right twice
  Key(VK_RIGHT, true);
  // "beta" starts at 6, and two steps to the right with Shift extend the selection to 8, which
  // covers "be".
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{6, 8}));
  Key('C', false, true);
  EXPECT_EQ(GetClipboardText(), std::optional<std::u16string>(u"be"));
  // The anchor is still at 6, so Shift+End stretches the selection to the end of the text at 16.
  Key(VK_END, true);
  Key('X', false, true);  // cut "beta gamma"
  EXPECT_EQ(GetWindowText(edit), u"alpha ");
  EXPECT_EQ(GetClipboardText(), std::optional<std::u16string>(u"beta gamma"));
  // Moves the caret to the front, so the paste lands before the "alpha " that the cut left behind.
  Key(VK_HOME);
  Key('V', false, true);
  EXPECT_EQ(GetWindowText(edit), u"beta gammaalpha ");
  Key('Z', false, true);  // undo the paste
  EXPECT_EQ(GetWindowText(edit), u"alpha ");
  EXPECT_EQ(SendMessage(edit, EM_UNDO), 1);  // a second undo redoes
  EXPECT_EQ(GetWindowText(edit), u"beta gammaalpha ");

  // A double click selects the word under the pointer; a drag selects from the press to the pointer.
  SetWindowText(edit, u"alpha beta gamma");
  // Gives a client point one pixel right of and three below the top left of a character, so that
  // it hits that character and not its neighbour. The words are read as signed because a scrolled
  // edit can have characters at negative positions.
  const auto at = [&](int index) {
    const auto packed = static_cast<std::uintptr_t>(SendMessage(edit, EM_POSFROMCHAR, static_cast<WParam>(index)));
    return Point{static_cast<std::int16_t>(LoWord(packed)) + 1, static_cast<std::int16_t>(HiWord(packed)) + 3};
  };
  // Both clicks fall at the same place with no time passing on the test clock, which makes them a
  // double click. Position 7 lies inside "beta", which spans 6 to 10.
  Click(edit, at(7));
  Click(edit, at(7));
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{6, 10}));
  // Lets the double-click time run out; otherwise the next press could count as a further click of
  // the same series.
  clock_->Advance(2000);
  InjectMouseButton(MouseButton::Left, true, ClientToScreen(edit, at(1)));
  InjectMouseMove(ClientToScreen(edit, at(13)));
  InjectMouseButton(MouseButton::Left, false, ClientToScreen(edit, at(13)));
  PumpMessages();
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{1, 13}));
  Click(edit, at(3), true);  // shift+click moves the caret end only
  // The anchor stays at 1, where the drag began, and the other end moves from 13 to 3.
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{1, 3}));

  // The Part-style clear: EM_GETSEL then WM_CLEAR.
  SendMessage(edit, EM_SETSEL, 2, 4);
  SendMessage(edit, WM_CLEAR);
  // Positions 2 to 4 hold "ph", so "alpha" becomes "ala".
  EXPECT_EQ(GetWindowText(edit), u"ala beta gamma");
}

TEST_F(EditControl, LimitForcedCaseReadOnlyAndTheBoxRefuseInputWithMaxText) {
  struct Case {
    std::uint32_t style;
    int limit;
    std::string typed;
    std::u16string expected;
    bool maxText;
  };
  // A limit of 0 means that no EM_LIMITTEXT is sent. Read-only and number edits drop characters
  // without EN_MAXTEXT; that notification is expected where the text is too long for the limit or
  // for the box.
  const Case cases[] = {
      {ES_AUTOHSCROLL, 3, "abcde", u"abc", true},
      {ES_AUTOHSCROLL | ES_UPPERCASE, 0, "Mixed", u"MIXED", false},
      {ES_AUTOHSCROLL | ES_LOWERCASE, 0, "Mixed", u"mixed", false},
      {ES_AUTOHSCROLL | ES_READONLY, 0, "abc", u"", false},
      {ES_AUTOHSCROLL | ES_NUMBER, 0, "a1b2", u"12", false},
      {0, 0, "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww", u"", true},  // too wide without scrolling
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const Hwnd edit = MakeEdit(c.style, {10, 10, 110, 40});
    if (c.limit) {
      SendMessage(edit, EM_LIMITTEXT, static_cast<WParam>(c.limit));
    }
    Type(c.typed);
    const std::u16string text = GetWindowText(edit);
    // How many letters fit into the box depends on the font, so this case checks a range and
    // leaves the expected text unused.
    if (c.style == 0) {
      EXPECT_GT(text.size(), 3u);
      EXPECT_LT(text.size(), c.typed.size());
    } else {
      EXPECT_EQ(text, c.expected);
    }
    bool sawMaxText = false;
    for (const Notification& n : TakeNotifications()) {
      sawMaxText = sawMaxText || n.code == EN_MAXTEXT;
    }
    EXPECT_EQ(sawMaxText, c.maxText);
    DestroyWindow(edit);
  }
  // EM_REPLACESEL works in a read-only edit, WM_SETTEXT ignores the limit.
  const Hwnd edit = MakeEdit(ES_READONLY | ES_AUTOHSCROLL);
  // The limit cuts "xyz" to "xy" even though the replacement comes from a message, while the
  // read-only style does not stop it.
  SendMessage(edit, EM_LIMITTEXT, 2);
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LParam>(u"xyz"));
  EXPECT_EQ(GetWindowText(edit), u"xy");
  SetWindowText(edit, u"longer");
  EXPECT_EQ(GetWindowText(edit), u"longer");
  EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT), 2);
}

TEST_F(EditControl, PasswordIsMaskedInThePixelsAndNeverCopied) {
  const Hwnd secret = MakeEdit(ES_PASSWORD | ES_AUTOHSCROLL, {10, 10, 110, 40});
  Type("abc");
  // The three boxes have the same size, 100 by 30, so their pixel buffers can be compared
  // directly.
  const Hwnd stars = MakeControl(kEditClassName, ES_AUTOHSCROLL, {10, 50, 110, 80}, u"***");
  const Hwnd plain = MakeControl(kEditClassName, ES_AUTOHSCROLL, {10, 90, 110, 120}, u"abc");
  SetFocus(host_);  // no caret in the picture
  const std::vector<std::uint32_t> masked = PixelsOf(secret);
  EXPECT_EQ(masked, PixelsOf(stars));
  EXPECT_NE(masked, PixelsOf(plain));
  EXPECT_EQ(SendMessage(secret, EM_GETPASSWORDCHAR), u'*');

  // A selection shows in the highlight colour while the edit has the focus, and not without it.
  const auto highlighted = [&](Hwnd edit) {
    const std::vector<std::uint32_t> pixels = PixelsOf(edit);
    const Colour c = GetSysColor(COLOR_HIGHLIGHT);
    // Puts the channels in the order of the pixel buffer, red in the high byte and blue in the low
    // one, so that the system colour can be counted among the pixels.
    const std::uint32_t rgb = (static_cast<std::uint32_t>(RedOf(c)) << 16) | (GreenOf(c) << 8) | BlueOf(c);
    return std::count(pixels.begin(), pixels.end(), rgb);
  };
  SendMessage(plain, EM_SETSEL, 0, 2);
  EXPECT_EQ(highlighted(plain), 0);
  SetFocus(plain);
  EXPECT_GT(highlighted(plain), 20);
  SetFocus(host_);
  SendMessage(secret, EM_SETSEL, 0, -1);
  // A known text goes on the clipboard first: if the password edit copied or cut anything, this
  // text would be replaced.
  SetClipboardText(u"before");
  SendMessage(secret, WM_COPY);
  SendMessage(secret, WM_CUT);
  EXPECT_EQ(GetClipboardText(), std::optional<std::u16string>(u"before"));
  EXPECT_EQ(GetWindowText(secret), u"abc");
  // Changing the mask must show in the next picture, which is compared with an ordinary edit
  // holding the same number of hash signs.
  SendMessage(secret, EM_SETPASSWORDCHAR, u'#');
  const Hwnd hashes = MakeControl(kEditClassName, ES_AUTOHSCROLL, {10, 50, 110, 80}, u"###");
  SetFocus(host_);
  DestroyWindow(stars);
  EXPECT_EQ(PixelsOf(secret), PixelsOf(hashes));
}

TEST_F(EditControl, MultiLineWrapAndTheLineMessages) {
  // The in-place editor's style: child, multi-line, word wrap; margins 0.
  const Hwnd edit = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL, {10, 10, 110, 110});
  // Without margins the full 100 pixels are available for text, the width the wrapped lines are
  // measured against below.
  SendMessage(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  EXPECT_EQ(SendMessage(edit, EM_GETMARGINS), 0);
  SetWindowText(edit, u"the quick brown fox jumps over the lazy dog\r\nsecond");
  const int lines = static_cast<int>(SendMessage(edit, EM_GETLINECOUNT));
  // The first paragraph has to wrap at least once, or the checks on wrapped lines would prove
  // nothing.
  ASSERT_GT(lines, 2);
  std::u16string joined;
  for (int i = 0; i < lines; ++i) {
    const std::u16string line = LineOf(edit, i);
    // EM_LINELENGTH takes a character position, not a line number, so the line is first turned
    // into its start by EM_LINEINDEX.
    EXPECT_EQ(static_cast<int>(line.size()),
              SendMessage(edit, EM_LINELENGTH, static_cast<WParam>(SendMessage(edit, EM_LINEINDEX, i))));
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WParam>(SendMessage(edit, EM_LINEINDEX, i))), i);
    // The small tolerance absorbs rounding in the summed floating-point advances.
    EXPECT_LE(font_->Advance(line), 100.0 + 1e-6) << i;  // every wrapped line fits the width
    joined += line + u"|";
  }
  EXPECT_EQ(LineOf(edit, lines - 1), u"second");
  EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, static_cast<WParam>(lines)), -1);

  // The text-line function's sequence: collapse onto the start, length and number of the caret's line, copy it.
  const int secondLine = static_cast<int>(SendMessage(edit, EM_LINEINDEX, 1));
  SendMessage(edit, EM_SETSEL, static_cast<WParam>(secondLine + 1), secondLine + 30);
  const auto start = LoWord(static_cast<std::uintptr_t>(SendMessage(edit, EM_GETSEL)));
  SendMessage(edit, EM_SETSEL, start, static_cast<LParam>(start));
  SendMessage(edit, EM_SCROLLCARET);
  // An argument of -1 asks about the line of the caret. The selection was collapsed first, because
  // with selected text the length message would not simply give the length of the line.
  const auto length = SendMessage(edit, EM_LINELENGTH, static_cast<WParam>(-1));
  EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WParam>(-1)), 1);
  EXPECT_EQ(static_cast<int>(LineOf(edit, 1).size()), length);

  // Down and Up move between lines; Enter breaks the line; scrolling moves the first visible line.
  SendMessage(edit, EM_SETSEL, 0, 0);
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WParam>(-1)), 1);
  // Ctrl+End goes to the end of the whole text, so Enter adds exactly one line, an empty one.
  Key(VK_END, false, true);
  Key(VK_RETURN);
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT), lines + 1);
  EXPECT_EQ(SendMessage(edit, EM_LINESCROLL, 0, 2), 1);
  EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE), 2);
  const Hwnd single = MakeEdit(ES_AUTOHSCROLL, {10, 120, 110, 140});
  EXPECT_EQ(SendMessage(single, EM_LINESCROLL, 0, 2), 0);
  EXPECT_EQ(SendMessage(single, EM_GETLINECOUNT), 1);
}

TEST_F(EditControl, TextStandsWhereThePainterDrewIt) {
  struct Case {
    std::uint32_t style;
    unsigned drawFlags;
    std::u16string text;
  };
  const Case cases[] = {
      {ES_MULTILINE | ES_AUTOVSCROLL, draw_text::kWordBreak, u"Wrapped words of a longer cell text"},
      {ES_MULTILINE | ES_AUTOVSCROLL | ES_RIGHT, draw_text::kWordBreak | draw_text::kRight, u"right aligned text"},
      {ES_MULTILINE | ES_AUTOVSCROLL | ES_CENTER, draw_text::kWordBreak | draw_text::kCenter, u"centred cell text x"},
      {ES_MULTILINE | ES_AUTOVSCROLL, draw_text::kWordBreak, u"two\r\nparagraphs"},
  };
  // The edit gets exactly this size, and the painter's surface too, so the two pixel buffers match
  // one to one.
  const Rect cell{0, 0, 90, 60};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    const Hwnd edit = MakeControl(kEditClassName, c.style, {20, 30, 20 + cell.right, 30 + cell.bottom}, c.text);
    SendMessage(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    // Takes the focus away first, because a caret would add pixels the painter does not draw.
    SetFocus(host_);
    const std::vector<std::uint32_t> shown = PixelsOf(edit);

    // The cell as a painter draws it: white background, the same font, DrawText with no prefix.
    std::unique_ptr<DeviceContext> painter = DeviceContext::CreateRaster(cell.right, cell.bottom);
    painter->FillSolidRect(cell, GetSysColor(COLOR_WINDOW));
    painter->SelectFont(font_);
    painter->SetTextColour(GetSysColor(COLOR_WINDOWTEXT));
    painter->SetBackgroundMode(BackgroundMode::Transparent);
    Rect r = cell;
    // With kNoPrefix an ampersand is drawn as it stands, as in an edit, and not as a mnemonic
    // mark. The rectangle is passed as a copy, so the cell stays unchanged for the next case.
    painter->DrawText(c.text, r, c.drawFlags | draw_text::kNoPrefix);
    EXPECT_EQ(shown, painter->Pixels());

    // The caret goes where the painter's next glyph starts, and blinks there alone.
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 3, 3);
    const auto packed = static_cast<std::uintptr_t>(SendMessage(edit, EM_POSFROMCHAR, 3));
    // Only left-aligned text starts at x = 0, so that there the caret's x is the width of the
    // first three characters. Right and centred lines add an offset that this check does not work
    // out.
    if (c.drawFlags == draw_text::kWordBreak) {
      EXPECT_EQ(static_cast<int>(LoWord(packed)), static_cast<int>(std::lround(font_->Advance(c.text.substr(0, 3)))));
      EXPECT_EQ(HiWord(packed), 0u);
    }
    const std::vector<std::uint32_t> withCaret = PixelsOf(edit);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      differing += shown[i] != withCaret[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, static_cast<std::size_t>(font_->Metrics().height));  // one pixel wide, a line high
    // The step carries the caret into the dark half of its blink, and the picture must be the one
    // without focus again, to the pixel.
    clock_->Advance(600);
    EXPECT_EQ(PixelsOf(edit), shown);  // blinked off
    DestroyWindow(edit);
  }
}

TEST_F(EditControl, TheCaretStaysInViewOrTheBoxRefusesWhatItCannotShow) {
  // Scrolling boxes follow the caret.
  const Hwnd wide = MakeEdit(ES_AUTOHSCROLL, {10, 10, 60, 30});
  Type("a long line of text that cannot fit");
  // Gives the client x of the caret. It is read as signed, so a caret scrolled out to the left
  // shows up as negative and not as a large number.
  const auto caretX = [](Hwnd edit) {
    const auto at = static_cast<WParam>(LoWord(static_cast<std::uintptr_t>(SendMessage(edit, EM_GETSEL))));
    return static_cast<std::int16_t>(LoWord(static_cast<std::uintptr_t>(SendMessage(edit, EM_POSFROMCHAR, at))));
  };
  // The box is 50 pixels wide, so a visible caret lies from 0 to 49 although the typed text runs
  // far beyond.
  EXPECT_GE(caretX(wide), 0);
  EXPECT_LT(caretX(wide), 50);
  Key(VK_HOME);
  const int leftMargin = LoWord(static_cast<std::uintptr_t>(SendMessage(wide, EM_GETMARGINS)));
  EXPECT_GT(leftMargin, 0);  // the font's margin keeps the text off the border
  // Home must scroll all the way back: the text starts at the margin again, not merely somewhere
  // in view.
  EXPECT_EQ(caretX(wide), leftMargin);
  const Hwnd tall = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL, {10, 40, 110, 60});
  for (int i = 0; i < 4; ++i) {
    Type("x");
    Key(VK_RETURN);
  }
  EXPECT_EQ(SendMessage(tall, EM_GETLINECOUNT), 5);
  EXPECT_EQ(SendMessage(tall, EM_GETFIRSTVISIBLELINE), 5 - 20 / font_->Metrics().height);

  // Without ES_AUTOVSCROLL the box keeps the lines it can show and reports the rest.
  const Hwnd boxed = MakeEdit(ES_MULTILINE, {10, 40, 110, 40 + 2 * font_->Metrics().height});
  for (int i = 0; i < 4; ++i) {
    Type("y");
    Key(VK_RETURN);
  }
  EXPECT_EQ(SendMessage(boxed, EM_GETLINECOUNT), 2);
  // The first Enter fills the second and last line. The three later ones are refused, so the
  // remaining letters gather on that line as "yyy".
  EXPECT_EQ(GetWindowText(boxed), u"y\r\nyyy");
  bool sawMaxText = false;
  for (const Notification& n : TakeNotifications()) {
    sawMaxText = sawMaxText || n.code == EN_MAXTEXT;
  }
  EXPECT_TRUE(sawMaxText);
}

TEST_F(EditControl, TheScriptFunctionsMessageSequencesGiveTheirResults) {
  const Hwnd edit = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL, {10, 10, 210, 90}, u"abcdef");
  SendMessage(edit, EM_SETSEL, 2, 4);  // "cd"
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{2, 4}));
  SendMessage(edit, WM_CLEAR);
  EXPECT_EQ(GetWindowText(edit), u"abef");

  // Paste: the selection start moves by the characters inserted.
  SetClipboardText(u"XYZ");
  // After the clear the caret stands at 2; pasting three characters moves it to 5.
  const int before = Selection(edit).first;
  SendMessage(edit, WM_PASTE);
  EXPECT_EQ(Selection(edit).first - before, 3);

  // Replace without undo, then mark modified: nothing to undo afterwards.
  SendMessage(edit, EM_SETSEL, 0, -1);
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LParam>(u"first line\r\nsecond line"));
  // The replacement passed 0 for its undo argument, which also drops the record of the earlier
  // paste. The modified flag is set by its own message and does not bring an undo back.
  SendMessage(edit, EM_SETMODIFY, 1);
  EXPECT_EQ(SendMessage(edit, EM_CANUNDO), 0);
  EXPECT_EQ(SendMessage(edit, EM_GETMODIFY), 1);

  // Select from 1-based start 1 with length 0: a caret before the first character.
  SendMessage(edit, EM_SETSEL, 0, 0);
  SendMessage(edit, EM_SCROLLCARET);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{0, 0}));

  // The caret's line, from a selection over both lines: the line of its start, collapsed there.
  SendMessage(edit, EM_SETSEL, 14, 3);
  // The second line starts at 12, after the ten characters of "first line" and the line break, so
  // 14 lies in it. EM_GETSEL still reports 3 as the start, although the selection was given
  // backwards.
  const int start = Selection(edit).first;
  SendMessage(edit, EM_SETSEL, static_cast<WParam>(start), start);
  const auto length = SendMessage(edit, EM_LINELENGTH, static_cast<WParam>(-1));
  const auto line = SendMessage(edit, EM_LINEFROMCHAR, static_cast<WParam>(-1));
  EXPECT_EQ(LineOf(edit, static_cast<int>(line)), u"first line");
  EXPECT_EQ(length, 10);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{3, 3}));

  // Line counts: an empty text has one line (the function answers 0 when the length is 0), a single line one.
  SetWindowText(edit, u"");
  EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH), 0);
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT), 1);
}

TEST_F(EditControl, AParentMayDestroyTheEditInsideANotification) {
  const Hwnd edit = MakeEdit(ES_AUTOHSCROLL);
  // EN_UPDATE is sent in the middle of handling a character, so the edit is destroyed while its
  // own code is still running. After the notification it has to find out that its window is gone
  // before it touches its state or sends EN_CHANGE.
  onCommand_ = [&](Hwnd, WParam w, LParam) {
    if (HiWord(w) == EN_UPDATE) {
      DestroyWindow(edit);
    }
  };
  Type("a");
  EXPECT_FALSE(IsWindow(edit));
  // Focus leaves the dying edit; no EN_CHANGE follows.
  EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{7, EN_UPDATE}, {7, EN_KILLFOCUS}}));
}

}  // namespace
}  // namespace rp::platform::testing
