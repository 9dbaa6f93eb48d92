// A host that destroys the control inside an event: for every event the control raises, the action that raises it,
// run once with the window destroyed (rpwDestroyWindow) and once with the object freed (rpFree) from inside the
// event. The action must end cleanly, the instance must be freed once the outermost call returns, and nothing may
// touch its memory afterwards (the address sanitizer watches every step).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/control/shown_control_fixture.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/tree.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "recordpane/database.h"
#include "recordpane/messages.h"
#include "recordpane/recordpane.h"
#include "recordpane/rows.h"
#include "recordpane/update.h"
#include "recordpane/window.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"

namespace rp::testing {
namespace {

using platform::MakeLParam;

// A header of 30 pixels with an Append button (x 0..80) and a moveable rectangle (x 250..290); rows of 20 pixels with
// an editable text column that refuses "bad" (x 0..100), a check box (x 100..140) and a drop-down list (x 140..240);
// the table retrieves from and updates table t.
constexpr std::string_view kDefinition = R"(release 11.5;
recordpane(units=1)
header(height=30)
detail(height=20)
table(column=(type=char(20) name=a dbname="t.a" update=yes validation="gettext() <> ~'bad~'") column=(type=long name=b dbname="t.b" key=yes)
 column=(type=long name=c dbname="t.c" values="one~1/two~2/three~3/")
 retrieve="select a, b, c from t order by b" update="t" updatewhere=0)
button(name=append band=header x="0" y="4" width="80" height="20" text="Append" action="11")
rectangle(name=box band=header x="250" y="2" width="40" height="20" moveable=1)
column(band=detail id=1 x="0" y="0" height="20" width="100" tabsequence=10 name=a)
column(band=detail id=2 x="100" y="0" height="20" width="40" tabsequence=20 name=b
 checkbox.text="" checkbox.on="1" checkbox.off="0")
column(band=detail id=3 x="140" y="0" height="20" width="100" tabsequence=30 name=c ddlb.limit=0)
)";

// Equals the header height in kDefinition; the two have to change together, or the clicks computed
// from it land on other rows.
constexpr int kTop = 30;  // the first row's top
constexpr int kRows = 30;

// Declared early because EventCase names the fixture in its action's signature, while the fixture
// names EventCase in its friend declaration.
class DestroyedInEvent;

// A grid with headings over three columns and rows of its own.
constexpr std::string_view kGrid = R"(release 11.5;
recordpane(units=1 processing=1)
header(height=20)
detail(height=20)
table(column=(type=long name=a dbname="a") column=(type=long name=b dbname="b") column=(type=long name=c dbname="c"))
text(name=a_t band=header x="2" y="2" width="50" height="16" text="A")
text(name=b_t band=header x="54" y="2" width="80" height="16" text="B")
text(name=c_t band=header x="136" y="2" width="60" height="16" text="C")
column(name=a band=detail id=1 x="2" y="2" width="50" height="16" tabsequence=10)
column(name=b band=detail id=2 x="54" y="2" width="80" height="16" tabsequence=20)
column(name=c band=detail id=3 x="136" y="2" width="60" height="16" tabsequence=30)
data(1, 2, 3, 4, 5, 6)
)";

// A tree of two levels over column g, expanded: nodes g = 1 (two rows) and g = 2 (one row).
constexpr std::string_view kTree = R"(release 11.5;
recordpane(units=1 processing=8)
header(height=20)
detail(height=18)
table(column=(type=long name=g dbname="g") column=(type=long name=h dbname="h"))
group(level=1 header.height=24 trailer.height=0 by=("g"))
tree(type=1 indent=20 showconnectlines=yes defaultexpandtolevel=9)
column(name=h band=detail id=2 x="40" y="0" width="60" height="18" tabsequence=10)
data(1, 1, 1, 2, 2, 1)
)";

// One event code and the action expected to raise it. A code may occur more than once when
// different actions lead to it, such as 1536 from an update and from a retrieve; the name then
// tells the cases apart in a failure.
struct EventCase {
  unsigned event;
  const char* name;
  std::function<void(DestroyedInEvent&)> action;
  std::string_view definition = kDefinition;
};

// Holds the control under test and the gestures that drive it. Any gesture may lose its window or
// instance halfway, so the helpers that send several messages mostly look again before going on.
// Objects are looked up through the handle, which resolves to null once the instance is gone,
// where a stored pointer would dangle.
class DestroyedInEvent : public ShownControlFixture {
  // The actions are lambdas inside Cases, so this gives them access to the protected helpers and
  // fields.
  friend std::vector<EventCase> Cases();

 protected:
  void SetUp() override {
    ShownControlFixture::SetUp();
    directory = runtime::TempDirectory::Create("destroyed");
    ASSERT_TRUE(directory);
    // The database refuses the text "refused".
    std::string script =
        "create table t (a varchar(20), b integer primary key, c integer);\n"
        "create trigger refuse before update on t when new.a = 'refused' begin select raise(abort, 'refused'); end;\n";
    // Row 5, for example, becomes ('r5', 5, 2). Column c is 2 in every row, which the value list
    // of the definition shows as "two".
    for (int b = 1; b <= kRows; ++b)
      script += "insert into t values ('r" + std::to_string(b) + "', " + std::to_string(b) + ", 2);\n";
    // Written once per test, while each Open starts a new transaction from it and asserts that all
    // kRows rows arrive. That assertion would also reveal a case whose changes, such as the
    // dropped table, leaked into the next one.
    ASSERT_TRUE(runtime::WriteFileAtomically(directory->Path() + "/t.sql", script));
  }

  // A new control with rows from the database, every event enabled and the first cell current.
  void Open(std::string_view definition) {
    OpenShown(definition, 300, 200, 0);
    ASSERT_NE(instance, nullptr);
    // Kept apart from the instance pointer because it can still be asked about after the object
    // has been freed.
    handle = handles.back();
    rpSetEventFlags(H(control), ~0u, ~0u, nullptr);
    // The grid and the tree bring their own data, so they need no database and leave the
    // transaction null. The comparison is by the text of the definition, not by its address.
    if (definition != kDefinition) return;
    const std::u16string target = runtime::Utf8ToUtf16(directory->Path() + "/t.sql");
    RPChar error[256] = {0};
    transaction = rpOpenTransaction(reinterpret_cast<const RPChar*>(target.c_str()), error, std::size(error));
    ASSERT_NE(transaction, nullptr);
    ASSERT_EQ(rpSetTransaction(O(handle), transaction), 1);
    ASSERT_EQ(rpRetrieveRows(O(handle), 0, nullptr, 0), kRows);
    // Focus and the first cell are a known starting point for the keyboard cases: Shift+Tab and Up
    // have nowhere to go from here, and Tab and Down have.
    platform::SetFocus(control);
    ASSERT_EQ(rpSetCurrentRowCol(H(control), 1, 1), 0);
    platform::UpdateWindow(control);
  }
  // Works whether or not the case destroyed the window. The control goes before the transaction it
  // may still use, and the pointer is cleared so that a later round without a transaction doesn't
  // close the old one again.
  void Close() {
    if (platform::IsWindow(control)) platform::DestroyWindow(control);
    if (transaction != nullptr) rpCloseTransaction(transaction);
    transaction = nullptr;
  }

  platform::LResult Send(unsigned message, platform::WParam wParam = 0, platform::LParam lParam = 0) {
    return platform::SendMessage(control, message, wParam, lParam);
  }
  // The first node chosen by a click, then its expand box clicked twice: collapsed and expanded again.
  void TreeKeys() {
    // The group header follows the 20 pixel page header and is 24 high, so y 32 is its middle.
    // This click selects the node.
    Click(60, 20 + 12);
    // The click may already have destroyed the control, in the selecting and selected cases, so
    // the node is looked up through the handle and not through `instance`.
    const RPInstance* live = ResolveInstance(handle);
    const RPTreeNode* node = live != nullptr && live->treeNodes ? live->treeNodes->FindNode(0, 1) : nullptr;
    if (node == nullptr) return;
    const platform::Point glyph = rpTreeNodeGlyphPos(*instance, *node);
    // The tree opens fully expanded, so the first click collapses the node and the second expands
    // it; one gesture serves all six tree events. Both the window and the object are checked
    // before each click, as the host may have ended either during the first.
    for (int i = 0; i < 2 && platform::IsWindow(control) && ResolveInstance(handle) != nullptr; ++i) {
      Click(glyph.x, glyph.y);
    }
  }
  void Click(int x, int y) {
    Send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, MakeLParam(x, y));
    // The press may have destroyed the window, and then there is nothing left to release the
    // button on.
    if (platform::IsWindow(control)) Send(platform::WM_LBUTTONUP, 0, MakeLParam(x, y));
  }
  // Changing a cell first gives the update a modified row to write, so that a statement is
  // produced.
  void ChangeAndUpdate() {
    rpSetItemString(H(control), 2, 1, reinterpret_cast<const RPChar*>(u"changed"));
    rpUpdateRows(O(handle), 0);
  }
  // A drag along the grid's heading line.
  void Drag(int fromX, int toX) {
    // Halfway down the 20 pixel header, where the headings lie.
    const int y = 10;
    Send(platform::WM_MOUSEMOVE, 0, MakeLParam(fromX, y));
    Send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, MakeLParam(fromX, y));
    // The drag passes through a midpoint, so the control sees a move before the final position:
    // from 52 to 72 it goes by way of 62.
    Send(platform::WM_MOUSEMOVE, platform::MK_LBUTTON, MakeLParam((fromX + toX) / 2, y));
    Send(platform::WM_MOUSEMOVE, platform::MK_LBUTTON, MakeLParam(toX, y));
    Send(platform::WM_LBUTTONUP, 0, MakeLParam(toX, y));
  }
  // Keys and characters go where the user's would: to the editor of the current cell while there is one.
  platform::Hwnd Focus() const {
    const RPInstance* live = ResolveInstance(handle);  // none once the host destroyed it
    return live != nullptr && platform::IsWindow(live->edit.currentEditor) ? live->edit.currentEditor : control;
  }
  void Key(unsigned key) {
    // The target is fixed for the pair, so the release goes to the window that got the press. Tab,
    // for instance, may remove the editor in between, hence the check before the key up.
    const platform::Hwnd focus = Focus();
    platform::SendMessage(focus, platform::WM_KEYDOWN, key, 0);
    if (platform::IsWindow(focus)) platform::SendMessage(focus, platform::WM_KEYUP, key, 0);
  }
  void Type(std::u16string_view text) {
    for (const char16_t c : text) {
      // The target is looked up again for each character, since the first one may open an editor
      // that must receive the rest. The loop sends nothing more once the control is gone.
      if (platform::IsWindow(control)) platform::SendMessage(Focus(), platform::WM_CHAR, c, 0);
    }
  }

  InstanceHandle handle = 0;
  RPDbTransaction transaction = nullptr;
  std::optional<runtime::TempDirectory> directory;
};

// The table of events. Each action starts from the state Open leaves and may raise other events on
// the way; the test reacts only to the code of its case.
std::vector<EventCase> Cases() {
  using T = DestroyedInEvent;
  // For example row(2) is 30 + 40 + 10 = 80. The actions that use this lambda capture it by value,
  // because they are called after Cases has returned.
  const auto row = [](int r) { return kTop + 20 * r + 10; };  // the middle of the 0-based row r
  return {
      {256, "item changed", [](T& t) { t.Type(u"x"), t.Key(platform::VK_TAB); }},
      {512, "item error", [](T& t) { t.Type(u"bad"), t.Key(platform::VK_TAB); }},
      {768, "retrieve start", [](T& t) { rpRetrieveRows(T::O(t.handle), 1, nullptr, 0); }},
      {769, "retrieve end", [](T& t) { rpRetrieveRows(T::O(t.handle), 1, nullptr, 0); }},
      {770, "row retrieved", [](T& t) { rpRetrieveRows(T::O(t.handle), 1, nullptr, 0); }},
      {1024, "update start", [](T& t) { t.ChangeAndUpdate(); }},
      {1025, "update end", [](T& t) { t.ChangeAndUpdate(); }},
      {1280, "double clicked", [=](T& t) { t.Send(platform::WM_LBUTTONDBLCLK, 0, MakeLParam(50, row(2))); }},
      {1281, "clicked", [=](T& t) { t.Send(platform::WM_LBUTTONDOWN, 0, MakeLParam(50, row(2))); }},
      {1282, "right double clicked", [=](T& t) { t.Send(platform::WM_RBUTTONDBLCLK, 0, MakeLParam(50, row(2))); }},
      {1536, "database error",
       [](T& t) {
         // The trigger in the script aborts an update that sets this text, so the error comes from
         // the database and not from the column's validation, which refuses only "bad".
         rpSetItemString(T::H(t.control), 1, 1, reinterpret_cast<const RPChar*>(u"refused"));
         rpUpdateRows(T::O(t.handle), 0);
       }},
      {1536, "database error of a retrieve",
       [](T& t) {
         // With the table gone, the retrieve that follows fails in the database. Open has already
         // fetched its rows by then.
         rpQueryTransaction(t.transaction, reinterpret_cast<const RPChar*>(u"drop table t"), nullptr, nullptr, nullptr,
                            0);
         rpRetrieveRows(T::O(t.handle), 1, nullptr, 0);
       }},
      {1792, "item focus changed", [](T& t) { t.Key(platform::VK_TAB); }},
      {2048, "row focus changed", [](T& t) { t.Key(platform::VK_DOWN); }},
      {2049, "scroll ended",
       [](T& t) {
         t.instance->style.Set(InstanceStyle::DragMode);  // as a drop-down list moves its rows
         // Sent to the control itself instead of through Key, which would give it to the cell's
         // editor if there is one.
         t.Send(platform::WM_KEYDOWN, platform::VK_END, 0);
       }},
      {2050, "row focus changing", [](T& t) { t.Key(platform::VK_DOWN); }},
      {2304, "no next cell",
       [](T& t) {
         // The last row and last column, so that Tab finds no cell to go to.
         rpSetCurrentRowCol(T::H(t.control), kRows, 3);
         t.Key(platform::VK_TAB);
       }},
      {2305, "no prior cell",
       [](T& t) {
         // Shift has to count as held while Tab is handled, and a key message alone doesn't say
         // so. The injected key takes effect when the messages are pumped, and it is released the
         // same way so that later cases don't run with Shift down.
         platform::InjectKey(platform::VK_SHIFT, true);
         platform::PumpMessages();
         t.Key(platform::VK_TAB);
         platform::InjectKey(platform::VK_SHIFT, false);
         platform::PumpMessages();
       }},
      {2306, "no prior line", [](T& t) { t.Key(platform::VK_UP); }},
      {2307, "no next line",
       [](T& t) {
         // From row 1, 29 presses reach row 30 and the 30th finds no next line. The loop makes 31,
         // one more than needed.
         for (int i = 0; i <= kRows; ++i) t.Key(platform::VK_DOWN);
       }},
      {2308, "line break query", [](T& t) { t.Key(platform::VK_RETURN); }},
      {2309, "lost focus", [](T& t) { platform::SetFocus(t.parent); }},
      {2310, "got focus",
       [](T& t) {
         // Open has already given the control the focus, so it must lose it before it can receive
         // it again.
         platform::SetFocus(t.parent);
         platform::SetFocus(t.control);
       }},
      {2311, "mouse move", [=](T& t) { t.Send(platform::WM_MOUSEMOVE, 0, MakeLParam(50, row(1))); }},
      {2313, "left button up",
       [=](T& t) {
         t.Send(platform::WM_LBUTTONDOWN, 0, MakeLParam(50, row(1)));
         t.Send(platform::WM_LBUTTONUP, 0, MakeLParam(50, row(1)));
       }},
      {2314, "right button down", [=](T& t) { t.Send(platform::WM_RBUTTONDOWN, 0, MakeLParam(50, row(1))); }},
      {2315, "right button up", [=](T& t) { t.Send(platform::WM_RBUTTONUP, 0, MakeLParam(50, row(1))); }},
      {2316, "edit changed", [](T& t) { t.Type(u"x"); }},
      {2317, "scrolled horizontally",
       [](T& t) {
         // The content reaches x 290, so at a width of 120 there is something to scroll to; at the
         // original 300 it would fit across the width.
         platform::MoveWindow(t.control, 0, 0, 120, 200, true);
         t.Send(platform::WM_HSCROLL, platform::SB_PAGERIGHT, 0);
       }},
      {2318, "scrolled vertically", [](T& t) { t.Send(platform::WM_VSCROLL, platform::SB_PAGEDOWN, 0); }},
      {2319, "statement preview", [](T& t) { rpRetrieveRows(T::O(t.handle), 0, nullptr, 0); }},
      {2319, "statement preview of an update", [](T& t) { t.ChangeAndUpdate(); }},
      {2320, "resized", [](T& t) { platform::MoveWindow(t.control, 0, 0, 280, 180, true); }},
      {2321, "moved", [](T& t) { platform::MoveWindow(t.control, 5, 5, 300, 200, true); }},
      {2322, "system key", [](T& t) { t.Send(platform::WM_SYSCHAR, u'q', 0); }},
      {2323, "print started", [](T& t) { rpPrintToPdf(T::H(t.control), (t.directory->Path() + "/p.pdf").c_str()); }},
      {2324, "printing page", [](T& t) { rpPrintToPdf(T::H(t.control), (t.directory->Path() + "/p.pdf").c_str()); }},
      {2325, "print ended", [](T& t) { rpPrintToPdf(T::H(t.control), (t.directory->Path() + "/p.pdf").c_str()); }},
      {2326, "key down", [](T& t) { t.Key('X'); }},
      {2327, "drop down",
       [=](T& t) {
         // x 190 is the middle of the drop-down column. The click makes that cell current, and F4
         // then opens its list.
         t.Send(platform::WM_LBUTTONDOWN, 0, MakeLParam(190, row(0)));
         t.Send(platform::WM_LBUTTONUP, 0, MakeLParam(190, row(0)));
         t.Key(platform::VK_F4);
       }},
      {2336, "hit test", [](T& t) { t.Send(platform::WM_NCHITTEST, 0, MakeLParam(10, 10)); }},
      {2337, "non-client right button down", [](T& t) { t.Send(platform::WM_NCRBUTTONDOWN, 0, MakeLParam(5, 5)); }},
      {2339, "non-client left button down", [](T& t) { t.Send(platform::WM_NCLBUTTONDOWN, 0, MakeLParam(5, 5)); }},
      {2340, "non-client double click", [](T& t) { t.Send(platform::WM_NCLBUTTONDBLCLK, 0, MakeLParam(5, 5)); }},
      {2341, "no transaction",
       [](T& t) {
         // Only the control's link to the transaction is removed. The fixture's own pointer stays
         // set, and Close still closes it.
         rpSetTransaction(T::O(t.handle), nullptr);
         rpRetrieveRows(T::O(t.handle), 0, nullptr, 0);
       }},
      {2329, "print preview margin dragged",
       [](T& t) {
         // A false result means the request was accepted. A failed assertion here leaves only the
         // lambda, and the test then reports that the event did not fire.
         ASSERT_FALSE(t.instance->presentation->ModifyRequest(
             u"recordpane.print.preview=yes recordpane.print.preview.rulers=yes"));
         // Any pending paint of the preview runs before the margin and scroll positions are read
         // for the drag below.
         platform::UpdateWindow(t.control);
         // The left margin's marker, in the ruler along the top of the page, dragged 10 pixels to the right.
         const int x = t.instance->view.marginLeft - t.instance->view.hScrollPos;
         const int y = 4 - t.instance->view.previewScrollY;
         t.Send(platform::WM_MOUSEMOVE, 0, MakeLParam(x, y));
         t.Send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, MakeLParam(x, y));
         // The event may fire during any message of the drag, so the later ones are sent only
         // while the window exists.
         if (platform::IsWindow(t.control)) t.Send(platform::WM_MOUSEMOVE, platform::MK_LBUTTON, MakeLParam(x + 10, y));
         if (platform::IsWindow(t.control)) t.Send(platform::WM_LBUTTONUP, 0, MakeLParam(x + 10, y));
       }},
      {2357, "object moved",
       [](T& t) {
         // The centre of the rectangle, which spans x 250 to 290 and y 2 to 22. The two moves
         // carry it 20 pixels left and 4 down in all.
         t.Send(platform::WM_MOUSEMOVE, 0, MakeLParam(270, 12));
         t.Send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, MakeLParam(270, 12));
         t.Send(platform::WM_MOUSEMOVE, platform::MK_LBUTTON, MakeLParam(260, 14));
         t.Send(platform::WM_MOUSEMOVE, platform::MK_LBUTTON, MakeLParam(250, 16));
         t.Send(platform::WM_LBUTTONUP, 0, MakeLParam(250, 16));
       }},
      {2357, "grid column moved", [](T& t) { t.Drag(52, 72); }, kGrid},
      {2358, "grid column resized", [](T& t) { t.Drag(52, 72); }, kGrid},
      {3073, "tree node expanding", [](T& t) { t.TreeKeys(); }, kTree},
      {3074, "tree node collapsing", [](T& t) { t.TreeKeys(); }, kTree},
      {3075, "tree node expanded", [](T& t) { t.TreeKeys(); }, kTree},
      {3076, "tree node collapsed", [](T& t) { t.TreeKeys(); }, kTree},
      {3077, "tree node selecting", [](T& t) { t.TreeKeys(); }, kTree},
      {3078, "tree node selected", [](T& t) { t.TreeKeys(); }, kTree},
      {2355, "button clicking",
       [](T& t) {
         // The centre of the Append button, which covers x 0 to 80 and y 4 to 24. The next case
         // makes the same click and waits for the other event.
         t.Send(platform::WM_LBUTTONDOWN, 0, MakeLParam(40, 14));
         t.Send(platform::WM_LBUTTONUP, 0, MakeLParam(40, 14));
       }},
      {2356, "button clicked",
       [](T& t) {
         t.Send(platform::WM_LBUTTONDOWN, 0, MakeLParam(40, 14));
         t.Send(platform::WM_LBUTTONUP, 0, MakeLParam(40, 14));
       }},
  };
}

TEST_F(DestroyedInEvent, EveryEventLetsTheHostDestroyTheControl) {
  for (const EventCase& c : Cases()) {
    // The two ways take different paths: one ends the window, the other frees the object that the
    // window shows. Each needs a new control, because the round before has used up its own.
    for (const bool byFree : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (byFree ? ", object freed" : ", window destroyed"));
      Open(c.definition);
      // A failed assertion inside Open returns only from Open, so the test has to stop by itself
      // when there is no instance.
      if (instance == nullptr) return;
      bool fired = false;
      std::vector<unsigned> seen;
      // Installed after Open, so the events raised while the control is set up neither count nor
      // destroy it.
      onEvent = [&](unsigned code) {
        seen.push_back(code);
        // Only the first occurrence destroys the control; the same event may be raised several
        // times by one action, as for each retrieved row.
        if (code != c.event || fired) return;
        fired = true;
        if (byFree) {
          rpFree(O(handle));
        } else {
          rpwDestroyWindow(H(control));
        }
      };
      c.action(*this);
      // The handler refers to locals of this round, and Close may raise events of its own, so it
      // is removed before either matters.
      onEvent = nullptr;
      EXPECT_TRUE(fired) << "the action raises the event; it raised " << ::testing::PrintToString(seen);
      // If the event did not come, the instance is still alive and its handle stays in the list.
      if (fired) {
        EXPECT_EQ(ResolveInstance(handle), nullptr) << "the instance is gone";
        // A handle that no longer resolves does not prove that the memory was released. The count
        // back at its starting value does.
        EXPECT_EQ(InstanceCount(), instancesBefore) << "and freed once the outermost call returned";
        // Whatever the host does next finds no object.
        EXPECT_EQ(rpGetRowCount(O(handle), 0), -5);
        // The window handle is as dead as the object handle, and calls through either answer -5
        // instead of reaching freed memory.
        EXPECT_EQ(rpSetItemString(H(control), 1, 1, reinterpret_cast<const RPChar*>(u"y")), -5);
        // The handle no longer names an object, so it leaves the fixture's list.
        handles.pop_back();
      }
      Close();
      // The pointer dangles now. Clearing it also keeps an old value from passing the null check
      // in the next Open.
      instance = nullptr;
    }
  }
}

// A message that the print job's pumps dispatch destroys the control (its window, or the object): the job stops
// there, writes nothing, and the instance is freed once the host's call returns. An object without rows or objects
// paints nothing, so only the pump between pages sees the message.
TEST_F(DestroyedInEvent, AMessagePumpedWhilePrintingLetsTheHostDestroyTheControl) {
  constexpr std::string_view kBare = R"(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=long name=a dbname="a"))
)";
  constexpr unsigned kDestroy = platform::WM_USER + 7;
  // Declared before the window class because the window procedure captures it by reference and
  // reads the value of the current round when the message arrives.
  bool byFree = false;
  platform::WindowClass host{
      u"destroys_the_control",
      [&](platform::Hwnd h, unsigned m, platform::WParam w, platform::LParam l) -> platform::LResult {
        if (m != kDestroy) return platform::DefWindowProc(h, m, w, l);
        if (byFree) {
          rpFree(O(handle));
        } else {
          rpwDestroyWindow(H(control));
        }
        return 0;
      }};
  ASSERT_TRUE(platform::RegisterClass(host));
  // A window of its own, with no tie to the control, so it outlives each control it destroys and
  // serves all four rounds.
  const platform::Hwnd destroyer =
      platform::CreateWindowEx(0, u"destroys_the_control", u"", platform::WS_POPUP, 0, 0, 10, 10, platform::Hwnd());
  ASSERT_TRUE(destroyer);
  for (const auto& [definition, free] :
       {std::pair{kDefinition, false}, std::pair{kDefinition, true}, std::pair{kBare, false}, std::pair{kBare, true}}) {
    SCOPED_TRACE(std::string(free ? "object freed" : "window destroyed") +
                 (definition == kBare ? ", nothing painted" : ""));
    byFree = free;
    Open(definition);
    if (instance == nullptr) return;
    const std::string pdf = directory->Path() + "/pumped.pdf";
    // Posted, not sent: the message waits in the queue until the print job pumps. It is posted
    // after Open, so that setting up the control can't use it up early.
    platform::PostMessage(destroyer, kDestroy, 0, 0);
    EXPECT_EQ(rpPrintToPdf(H(control), pdf.c_str()), -1);
    // All rounds share this path, so a file written by any of them would also be noticed in the
    // rounds that follow.
    EXPECT_FALSE(std::ifstream(pdf).good()) << "the job stopped at the pump";
    EXPECT_EQ(ResolveInstance(handle), nullptr) << "the instance is gone";
    EXPECT_EQ(InstanceCount(), instancesBefore) << "and freed once the outermost call returned";
    handles.pop_back();
    Close();
    instance = nullptr;
  }
  // Destroyed here, while the locals that its window procedure refers to still exist.
  platform::DestroyWindow(destroyer);
}

}  // namespace
}  // namespace rp::testing
