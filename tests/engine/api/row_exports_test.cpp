// Rows, items and the current cell through the doors a host uses: the exported functions of recordpane/rows.h and
// the control's messages.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "engine/api/engine_fixture.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/control_paint.h"
#include "engine/paint/paint_state.h"
#include "platform/window/input.h"
#include "platform/window/message_queue.h"
#include "recordpane/callin.h"
#include "recordpane/control.h"
#include "recordpane/database.h"
#include "recordpane/messages.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"

namespace rp::testing {
namespace {

// Copies each char into one UTF-16 unit without decoding anything, so the text has to be plain
// ASCII. A multi-byte character would arrive as several wrong units instead of one.
std::u16string U(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}
// Lends a pointer into the string's own storage; nothing is copied. The string has to outlive the
// use of the pointer, which is why most tests name their texts first. A temporary, as in
// R(u"twice") inside a call, lives only to the end of that full expression.
const RPChar* R(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

// Columns 1 id long, 2 name char(10), 3 qty long; an update table, so deleted rows that are not new are kept.
std::string Definition(std::string_view storage, std::string_view rows) {
  // Many expected codes in this file rest on this shape: id has no column object at all, name is
  // in the tab order, and qty is shown but has tabsequence 0. The storage text lands inside the
  // table clause, right after update, while the rows text is a clause of its own behind the column
  // objects.
  return "release 11.5;\ndetail(height=80)\ntable(column=(type=long name=id dbname=\"t.id\") "
         "column=(type=char(10) name=name dbname=\"t.name\") column=(type=long name=qty dbname=\"t.qty\") "
         "retrieve=\"select id, name, qty from t\" update=\"t\" " +
         std::string(storage) +
         ")\n"
         "column(band=detail id=2 x=\"10\" y=\"4\" height=\"64\" width=\"200\" tabsequence=10 name=name)\n"
         "column(band=detail id=3 x=\"210\" y=\"4\" height=\"64\" width=\"100\" tabsequence=0 name=qty)\n" +
         std::string(rows) + "\n";
}

// Base of the row tests. Open stores the newest control in window, and Send, Item and Set work on
// whatever window holds, so a test with two controls must keep the handles itself and exchange
// them when it wants to read the other one.
class RowDoors : public EngineFixture {
 protected:
  // Compiles the definition and makes its control window; the object is freed at the end of the test.
  RPHwnd Open(const std::string& definition) {
    const std::u16string text = U(definition);
    RPChar error[256] = {0};
    ::RPObject object = rpCompile(R(text), error, 256, nullptr);
    // EXPECT rather than ASSERT, because an ASSERT macro returns without a value and this helper
    // has to return a handle. A definition that fails to compile is therefore reported with its
    // text and the function goes on.
    EXPECT_NE(object, nullptr) << definition;
    // Recorded before the window is made, so the object is known to the fixture whatever the next
    // call answers. Tests also get the object back through handles.back(), which holds as long as
    // no further Open came in between.
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    window = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD, 0, 0, 400, 300, H(parent), 7, nullptr, object);
    EXPECT_NE(window, 0u);
    return window;
  }

  // The parameters are in the reverse of the usual order: lParam comes first, since most row
  // messages carry the row or the text pointer there. Send(RPM_SELECTROW, 3, 1) means row 3 in
  // lParam and 1 in wParam, and a message that wants a column in wParam needs an explicit 0 before
  // it.
  RPLResult Send(unsigned message, RPLParam lParam = 0, RPWParam wParam = 0) const {
    return rpwSendMessage(window, message, wParam, lParam);
  }

  // The item as text, or nothing for null; "!" and the code for a failure.
  std::optional<std::string> Item(int32_t row, int column, int buffer = RP_BUFFER_PRIMARY) const {
    // Texts read here must stay shorter than 64 units. A text that fills the capacity gets no
    // terminator, and the loop below stops only at a zero unit.
    RPChar text[64] = {0};
    const int code = rpGetItemStringLong(window, row, column, text, 64, buffer, 0);
    // Folding null, failure and value into one optional lets a single EXPECT_EQ tell them apart:
    // code -6 becomes nullopt, code -1 becomes "!-1", and a stored 5 becomes "5".
    if (code == -6) return std::nullopt;
    if (code != 0) return "!" + std::to_string(code);
    std::string out;
    for (const RPChar* c = text; *c != 0; ++c) out.push_back(static_cast<char>(*c));
    return out;
  }

  int Set(int32_t row, int column, std::optional<std::string> value) const {
    // The converted text needs a name because R only lends its pointer to the call below. A
    // missing value goes out as a null pointer, which sets the item to null, and is thus kept
    // apart from a text without characters.
    const std::u16string text = value ? U(*value) : u"";
    return rpSetItemFromText(window, row, column, value ? R(text) : nullptr, RP_BUFFER_PRIMARY);
  }

  RPHwnd window = 0;
};

// The data clause is one flat list that fills the three columns in order, so nine values make
// three rows. A null may stand without a comma behind it: after 2 and "a", the null is row 2's qty
// and the 3 that follows is already row 3's id.
TEST_F(RowDoors, TheDefinitionsOwnRowsAreInThePrimaryBufferOnceTheControlIsMade) {
  Open(Definition("", "data(1, \"b\", 5, 2, \"a\", null 3, null, 7)"));
  EXPECT_EQ(Send(RPM_ROWCOUNT), 3);
  EXPECT_EQ(Send(RPM_DELETEDCOUNT), 0);
  EXPECT_EQ(Item(1, 2), "b");
  EXPECT_EQ(Item(2, 3), std::nullopt);
  EXPECT_EQ(Item(3, 2), std::nullopt);
  EXPECT_EQ(rpGetItemStatus(window, 1, 0, RP_BUFFER_PRIMARY), 0) << "the definition's rows are not new";
  EXPECT_EQ(Send(RPM_MODIFIEDCOUNT), 0);
}

TEST_F(RowDoors, APointIsOutsideAnEditColumnUnlessItLiesOnAnEditableCell) {
  Open(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=80)\ntable(column=(type=long name=id dbname=\"t.id\") "
      "column=(type=char(10) name=name dbname=\"t.name\") column=(type=long name=qty dbname=\"t.qty\"))\n"
      "column(band=detail id=2 x=\"10\" y=\"4\" height=\"64\" width=\"200\" tabsequence=10 name=name)\n"
      "column(band=detail id=3 x=\"210\" y=\"4\" height=\"64\" width=\"100\" tabsequence=0 name=qty)\n"
      "data(1, \"b\", 5, 2, \"a\", 6)\n");
  // Row 0's "name" cell spans x 10 .. 210 and y 4 .. 68 of its 80-pixel row, row 1's the same 80 pixels lower;
  // "qty" has no tab stop.
  const struct {
    // The row decides as well as the column: y 110 is 30 pixels into the second row and hits its
    // name cell, while y 295 lies below the two rows, which end at 160. The point 250,30 is on qty
    // and counts as outside, since that cell cannot be edited.
    int x, y, outside;
  } cases[] = {{50, 30, 0}, {50, 110, 0}, {5, 30, 1}, {250, 30, 1}, {50, 295, 1}, {-4, -4, 1}};
  for (const auto& c : cases) EXPECT_EQ(rpIsPointOutsideEditCol(window, c.x, c.y), c.outside) << c.x << "," << c.y;
  EXPECT_EQ(rpIsPointOutsideEditCol(0, 50, 30), 0);  // no instance: the family's failure answer
}

TEST_F(RowDoors, AWindowlessObjectLoadsItsRowsWhenItIsSetUp) {
  const std::u16string text = U(Definition("", "data(1, \"b\", 5, 2, \"a\", 6)"));
  ::RPObject object = rpCompile(R(text), nullptr, 0, nullptr);
  ASSERT_NE(object, nullptr);
  // This test does not go through Open, so it has to hand the object to the fixture itself.
  handles.push_back(reinterpret_cast<InstanceHandle>(object));
  EXPECT_EQ(rpGetRowCount(object, RP_BUFFER_PRIMARY), 0) << "a compiled object keeps its rows apart";
  // The call takes no object, so the setting is not tied to the one made here. It answers the
  // former value, which is put back right after the creation so that later tests find what they
  // would have found without this one.
  const int32_t before = rpSetDataStoreHWndBehavior(0);
  // The answer is 0 here although the set-up worked, because there is no window to return. The row
  // count that follows is what shows success: 0 before the call, 2 after it.
  EXPECT_EQ(rpCreateWindow(nullptr, nullptr, RP_STYLE_WINDOWLESS, 0, 0, 0, 0, 0, 0, nullptr, object), 0u);
  rpSetDataStoreHWndBehavior(before);
  EXPECT_EQ(rpGetRowCount(object, RP_BUFFER_PRIMARY), 2);
}

TEST_F(RowDoors, ItemDoorsAnswerTheirCodes) {
  Open(Definition("", "data(1, \"b\", 5, 2, \"a\", null)"));
  const std::u16string name = u"qty", none = u"nosuch", text = u"x";
  EXPECT_EQ(rpGetColumnNumber(window, R(name)), 3);
  EXPECT_EQ(rpGetColumnNumber(window, R(none)), 0);
  EXPECT_EQ(rpGetColumnType(window, 2), RP_TYPE_CHAR);
  EXPECT_EQ(rpGetColumnType(window, 9), 0);
  EXPECT_EQ(rpGetItemType(window, 3), RP_TYPE_LONG);
  // The codes separate the reasons: -1 is a row that is not there, -2 a column that is not there,
  // -5 a buffer number that names no buffer. Buffer 2 is valid but holds no rows, so asking it for
  // row 1 gives -1 and not -5.
  const struct {
    int32_t row;
    int column;
    int buffer;
    std::optional<std::string> expected;
  } reads[] = {
      {1, 3, 0, "5"},   {2, 3, 0, std::nullopt}, {3, 1, 0, "!-1"}, {0, 1, 0, "!-1"},
      {1, 4, 0, "!-2"}, {1, 0, 0, "!-2"},        {1, 1, 7, "!-5"}, {1, 1, 2, "!-1"},
  };
  for (const auto& r : reads) {
    EXPECT_EQ(Item(r.row, r.column, r.buffer), r.expected) << r.row << "," << r.column << "," << r.buffer;
  }
  double number = 0;
  EXPECT_EQ(rpGetItemDouble(window, 1, 3, &number, RP_BUFFER_PRIMARY, 0), 0);
  EXPECT_EQ(number, 5);
  EXPECT_EQ(rpGetItemDouble(window, 2, 3, &number, RP_BUFFER_PRIMARY, 0), -6);
  // The two setters fail differently. This one wants the column to be of text type and answers -4
  // for qty whatever the text says; rpSetItemFromText converts the text to the column's type, so
  // it takes "-2" and answers -5 for "twelve".
  EXPECT_EQ(rpSetItemString(window, 1, 3, R(text)), -4) << "a text into a number column";
  EXPECT_EQ(Set(1, 3, "twelve"), -5) << "no number";
  EXPECT_EQ(Set(1, 3, "-2"), 0);
  EXPECT_EQ(Item(1, 3), "-2");
  // Setting one item marks that item and its row but not its neighbours: qty reads 1, name still
  // 0, and column 0, which stands for the row itself, reads 1.
  EXPECT_EQ(rpGetItemStatus(window, 1, 3, RP_BUFFER_PRIMARY), 1);
  EXPECT_EQ(rpGetItemStatus(window, 1, 2, RP_BUFFER_PRIMARY), 0);
  EXPECT_EQ(rpGetItemStatus(window, 1, 0, RP_BUFFER_PRIMARY), 1);
  EXPECT_EQ(Set(1, 2, std::nullopt), 0);
  EXPECT_EQ(Item(1, 2), std::nullopt);
  // The original stays readable.
  RPChar original[8] = {0};
  // The last argument selects the value the row came with. The current name was just set to null,
  // yet the first unit read here is still the b of the definition.
  EXPECT_EQ(rpGetItemStringLong(window, 1, 2, original, 8, RP_BUFFER_PRIMARY, 1), 0);
  EXPECT_EQ(original[0], u'b');
  // A text is cut to the capacity and left unterminated when it fills it.
  RPChar cut[2] = {u'#', u'#'};
  // The capacity is 1 and the text "a" fills it exactly. The second unit was preset to # and must
  // still be # afterwards, which shows that no terminator was written behind the capacity.
  EXPECT_EQ(rpGetItemStringLong(window, 2, 2, cut, 1, RP_BUFFER_PRIMARY, 0), 0);
  EXPECT_EQ(cut[0], u'a');
  EXPECT_EQ(cut[1], u'#');
  // A window without object is refused by every door.
  EXPECT_EQ(rpGetItemStatus(H(parent), 1, 0, 0), -5);
  EXPECT_EQ(rpSetItemFromText(H(parent), 1, 1, nullptr, 0), -5);
  EXPECT_EQ(rpFind(H(parent), R(text), 1, 1), -5);
}

TEST_F(RowDoors, FindSearchesInEitherDirectionAndRefusesABadExpression) {
  Open(Definition("", "data(1, \"a\", 5, 2, \"b\", 6, 3, \"a\", 7, 4, \"c\", 8)"));
  // A start above the end searches upwards: from 4 to 1 the first "a" met is row 3, not row 1. A
  // start past the last row is pulled back when the range reaches existing rows, so 9 to 1 begins
  // at row 4, whose qty is 8; 9 to 9 touches no row and gives 0. A bad expression gives -5, unlike
  // the 0 of a search without a hit.
  const struct {
    const char* expression;
    int32_t start, end, expected;
  } cases[] = {
      {"name = 'a'", 1, 4, 1},  {"name = 'a'", 2, 4, 3},  {"name = 'a'", 4, 1, 3}, {"name = 'a'", 2, 2, 0},
      {"qty > 100", 1, 4, 0},   {"qty > 5", 9, 1, 4},     {"qty > 5", 9, 9, 0},    {"id >", 1, 4, -5},
      {"nosuch = 1", 1, 4, -5}, {"name = 'c'", 0, 99, 4},
  };
  for (const auto& c : cases) {
    const std::u16string text = U(c.expression);
    EXPECT_EQ(rpFind(window, R(text), c.start, c.end), c.expected) << c.expression << " " << c.start << ".." << c.end;
  }
}

TEST_F(RowDoors, TheCurrentCellMovesAfterTheHostAgreed) {
  Open(Definition("", "data(1, \"a\", 5, 2, \"b\", 6, 3, \"c\", 7)"));
  bool refuse = false;
  std::vector<intptr_t> changed;
  onEvent = [&](unsigned code) {
    // Two events come with a move. The first arrives before it, and the return code set here
    // decides whether it happens; the second comes after it, with the new row as its first
    // argument.
    if (code == RP_EVENT_ROW_FOCUS_CHANGING) {
      // The code is written in both cases, so a refusal from an earlier event cannot linger when
      // the flag has been turned off again.
      rpSetRC(window, refuse ? 1 : 0, nullptr);
    } else if (code == RP_EVENT_ROW_FOCUS_CHANGED) {
      changed.push_back(rpGetNotifyArgs(window, nullptr)[0]);
      // A change made inside the handler does not announce itself again.
      if (changed.size() == 1) rpSetCurrentRowCol(window, 1, 0);
    }
  };
  EXPECT_EQ(rpSetCurrentRowCol(window, 3, 0), 0);
  EXPECT_EQ(changed, std::vector<intptr_t>{3});
  EXPECT_EQ(Send(RPM_GETROW), 1) << "the handler moved it on to row 1";
  refuse = true;
  EXPECT_EQ(rpSetCurrentRowCol(window, 2, 0), 0) << "a refusal is no failure";
  EXPECT_EQ(Send(RPM_GETROW), 1);
  refuse = false;
  // The order of the cases matters: the first four are refused and leave the cell alone, the last
  // one succeeds. It puts the current cell on row 2, column 2, which the rest of the test reads
  // and types into.
  const struct {
    int32_t row;
    int column;
    int expected;
  } cases[] = {{0, 0, -1}, {4, 0, -1}, {2, 9, -2}, {2, 3, -4}, {2, 2, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(rpSetCurrentRowCol(window, c.row, c.column), c.expected) << c.row << "," << c.column;
  }
  EXPECT_EQ(rpGetCurrentCol(window, 0), 2);
  EXPECT_EQ(changed, (std::vector<intptr_t>{3, 2})) << "the refused move announced nothing";
  int32_t row = 0;
  int column = 0;
  EXPECT_EQ(rpGetCurrentRowCol(window, &row, &column), 0);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(column, 2);
  const std::u16string text = u"typed";
  EXPECT_EQ(rpSetCurrentText(window, R(text)), 0);
  EXPECT_EQ(rpGetCurrentTextLength(window), 5);
  EXPECT_EQ(Item(2, 2), "b") << "the text waits for its acceptance";
}

TEST_F(RowDoors, WithNoColumnInTheTabOrderOnlyTheRowMoves) {
  std::string definition = Definition("", "data(1, \"a\", 1, 2, \"b\", 2)");
  // Replaces the 14 characters of name's tab stop; qty already has 0, so no column is left in the
  // order. The column argument is then not checked at all: column 9 is accepted here, while the
  // test above gets -2 for it. The row is still checked, as the -1 for row 3 shows.
  definition.replace(definition.find("tabsequence=10"), 14, "tabsequence=0");
  Open(definition);
  EXPECT_EQ(rpSetCurrentRowCol(window, 2, 2), 0);
  EXPECT_EQ(Send(RPM_GETROW), 2);
  EXPECT_EQ(rpSetCurrentRowCol(window, 1, 9), 0);
  EXPECT_EQ(Send(RPM_GETROW), 1);
  EXPECT_EQ(rpSetCurrentRowCol(window, 3, 2), -1);
}

TEST_F(RowDoors, RowMessagesRefuseWhatDoesNotExist) {
  Open(Definition("", "data(1, \"a\", 5)"));
  EXPECT_EQ(Send(RPM_DELETEROW, 5), -1);
  // Inserting answers the number of the new row, counted from 1, so 0 can serve as its failure
  // answer. Most other messages here use -1 for that because 0 has a meaning for them, such as not
  // selected or no row found.
  EXPECT_EQ(Send(RPM_INSERTROW, -1), 0);
  EXPECT_EQ(Send(RPM_ISROWSELECTED, 2), -1);
  EXPECT_EQ(Send(RPM_ISROWSELECTED, 1), 0);
  EXPECT_EQ(Send(RPM_GETSELECTEDROW, 0), 0);
  // The row goes in lParam and the wish in wParam: 1 selects, 0 clears.
  EXPECT_EQ(Send(RPM_SELECTROW, 1, 1), 0);
  EXPECT_EQ(Send(RPM_ISROWSELECTED, 1), 1);
  EXPECT_EQ(Send(RPM_GETSELECTEDROW, 0), 1);
  EXPECT_EQ(Send(RPM_GETSELECTEDROW, 1), 0) << "the search starts after the row given";
  EXPECT_EQ(Send(RPM_SELECTROW, 3, 1), -1);
  EXPECT_EQ(Send(RPM_SELECTROW, 0, 0), 0) << "0 clears every row";
  EXPECT_EQ(Send(RPM_ISROWSELECTED, 1), 0);
  const std::u16string badSort = u"nosuch a", badFilter = u"qty >";
  // An unusable sort or filter text is refused when it is set, before any sorting or filtering is
  // asked for. The sort names an unknown column, the filter breaks off after its operator.
  EXPECT_EQ(Send(RPM_SETSORT, reinterpret_cast<RPLParam>(badSort.c_str())), -1);
  EXPECT_EQ(Send(RPM_SETFILTER, reinterpret_cast<RPLParam>(badFilter.c_str())), -1);
  EXPECT_EQ(Send(RPM_SETFILTER, 0), -1) << "the filter dialog is not for a run without prompts";
  EXPECT_EQ(Send(RPM_ACCEPTTEXT), 1) << "without a current cell there is nothing to refuse";
  EXPECT_EQ(Send(RPM_RESETROWS), 0);
  EXPECT_EQ(Send(RPM_ROWCOUNT), 0);
  EXPECT_EQ(Send(RPM_GETROW), 0);
}

// A plain model of the table: the Primary rows in order, the Filter buffer's rows in its order, the Deleted count.
struct ModelRow {
  int id = 0;
  std::optional<std::string> name;
  std::optional<int> qty;
  // Corresponds to a row status of 2 or 3 in the engine. It also decides whether deleting the row
  // raises the Deleted count.
  bool isNew = false;
};

// Restates the engine's rules for sorting, filtering and deleting on plain vectors. The random run
// applies each operation to both sides and compares them, so a change of one of these rules in the
// engine has to be repeated here.
struct Model {
  std::vector<ModelRow> primary, filtered;
  int deleted = 0;
  std::vector<std::pair<int, bool>> sortKeys;  // column, descending
  std::optional<int> filterAbove;              // "qty > n"

  void Sort(std::vector<ModelRow>& rows) const {
    // The sort has to be stable: rows equal in the sort keys keep the order they had, and the
    // comparison with the engine checks the position of each row. Short random names and small
    // quantities make such ties frequent.
    std::stable_sort(rows.begin(), rows.end(), [&](const ModelRow& a, const ModelRow& b) {
      for (const auto& [column, descending] : sortKeys) {
        // Nulls first in both directions.
        int order = 0;
        if (column == 2) {
          // A null is placed before a value without looking at the direction, and only a
          // comparison of two values is turned round for descending. So null, "a", "b" sorted
          // descending gives null, "b", "a".
          order = !a.name ? (b.name ? -1 : 0) : !b.name ? 1 : a.name->compare(*b.name);
          if (a.name && b.name && descending) order = -order;
        } else {
          const std::optional<int> x = column == 1 ? std::optional<int>(a.id) : a.qty;
          const std::optional<int> y = column == 1 ? std::optional<int>(b.id) : b.qty;
          order = !x ? (y ? -1 : 0) : !y ? 1 : (*x < *y ? -1 : *x > *y ? 1 : 0);
          if (x && y && descending) order = -order;
        }
        if (order != 0) return order < 0;
      }
      return false;
    });
  }

  // A new filter text: the filtered rows come back at the end in the Filter buffer's order, then the filter runs
  // from the last row up, and the rows are sorted again when some came back.
  void Filter() {
    // Has to be read before the list is emptied, because the decision to sort at the end depends
    // on whether rows came back.
    const bool cameBack = !filtered.empty();
    primary.insert(primary.end(), filtered.begin(), filtered.end());
    filtered.clear();
    if (filterAbove) {
      std::vector<ModelRow> kept;
      // The walk goes upwards, so rejected rows enter the Filter buffer in reverse, while kept
      // rows are put in front of each other and stay in order. Quantities 1, 9, 2 with the limit 5
      // leave 9 in Primary and 2, 1 in the Filter buffer.
      for (auto row = primary.rbegin(); row != primary.rend(); ++row) {
        // A null quantity does not satisfy the filter, so its row is moved out like one with too
        // small a value.
        if (row->qty && *row->qty > *filterAbove) {
          kept.insert(kept.begin(), *row);
        } else {
          filtered.push_back(*row);
        }
      }
      primary = kept;
    }
    // Runs after the filter, so only the kept rows are sorted. Without returned rows the order
    // stays as it is, even if items were changed since the last sort.
    if (cameBack && !sortKeys.empty()) Sort(primary);
  }
};

class RandomRowRun : public RowDoors, public ::testing::WithParamInterface<const char*> {
 protected:
  // Compares the three counts first and then the rows of both buffers in order. A failed ASSERT
  // leaves only the function or lambda it stands in, so the run can go on after a difference; the
  // lowest step number reported is the one to look at.
  void ExpectAgrees(const Model& model, int step) {
    ASSERT_EQ(Send(RPM_ROWCOUNT), static_cast<RPLResult>(model.primary.size())) << "step " << step;
    ASSERT_EQ(Send(RPM_FILTEREDCOUNT), static_cast<RPLResult>(model.filtered.size())) << "step " << step;
    ASSERT_EQ(Send(RPM_DELETEDCOUNT), model.deleted) << "step " << step;
    const auto check = [&](const std::vector<ModelRow>& rows, int buffer) {
      for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto row = static_cast<int32_t>(r + 1);
        ASSERT_EQ(Item(row, 1, buffer), std::to_string(rows[r].id)) << "step " << step << " row " << row;
        ASSERT_EQ(Item(row, 2, buffer), rows[r].name) << "step " << step << " row " << row;
        const std::optional<std::string> qty = rows[r].qty ? std::optional(std::to_string(*rows[r].qty)) : std::nullopt;
        ASSERT_EQ(Item(row, 3, buffer), qty) << "step " << step << " row " << row;
        // A status of 2 is a new row and 3 a new one that was changed as well, so the test for 2
        // or more asks for newness alone. Column 0 stands for the row.
        ASSERT_EQ(rpGetItemStatus(window, row, 0, buffer) >= 2, rows[r].isNew) << "step " << step << " row " << row;
      }
    };
    check(model.primary, RP_BUFFER_PRIMARY);
    // The Filter buffer is compared row by row too, so the model has to reproduce the order in
    // which rows were filtered out and not just which ones.
    check(model.filtered, RP_BUFFER_FILTERED);
  }
};

TEST_P(RandomRowRun, AgreesWithAPlainModelAfterEveryStep) {
  // The fixed seed repeats the same run under one standard library. The generator's numbers are
  // laid down by the C++ standard but the way uniform_int_distribution uses them is not, so
  // another library may take other steps. An added or moved pick call changes what follows it.
  std::mt19937 random(20240531);
  const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
  const auto randomName = [&]() -> std::optional<std::string> {
    // About one name in six is null. The others have one to three letters out of five, so equal
    // names turn up often and give the second sort key and the stable order something to decide.
    if (pick(0, 5) == 0) return std::nullopt;
    std::string name;
    for (int i = pick(1, 3); i > 0; --i) name.push_back(static_cast<char>('a' + pick(0, 4)));
    return name;
  };
  const auto randomQty = [&]() -> std::optional<int> {
    return pick(0, 5) == 0 ? std::nullopt : std::optional(pick(-20, 20));
  };
  Model model;
  std::string rows = "data(";
  for (int id = 1; id <= 12; ++id) {
    // Braces evaluate their parts from left to right, so the name is drawn before the quantity on
    // any compiler. With ordinary call parentheses that order would be open and the run could
    // differ.
    ModelRow row{id, randomName(), randomQty(), false};
    // Writes the same row into the definition text that goes into the model, for example 1, "ab",
    // -7 and a comma. The last row ends in a comma too, so the list closes with one before its
    // parenthesis, and the definition must compile in that form.
    rows += std::to_string(id) + ", " + (row.name ? "\"" + *row.name + "\"" : "null ") + ", " +
            (row.qty ? std::to_string(*row.qty) : "null ") + ", ";
    model.primary.push_back(row);
  }
  rows += ")";
  Open(Definition(GetParam(), rows));
  // Starts above the twelve ids of the definition and grows with each insertion, so ids stay
  // unique and a difference in row order shows in column 1.
  int nextId = 100;
  ExpectAgrees(model, 0);
  for (int step = 1; step <= 300; ++step) {
    const int size = static_cast<int>(model.primary.size());
    switch (pick(0, 9)) {
      case 0:
      case 1: {  // insert before a row, or append (0 or past the end), then give the row its id
        // The range reaches past both ends on purpose. With five rows, 0, 6 and 7 append, so the
        // index is 5 and the engine answers row 6; 3 inserts before the third row, so the index is
        // 2 and the answer is 3.
        const int before = pick(0, size + 2);
        const int at = before == 0 || before > size ? size : before - 1;
        ASSERT_EQ(Send(RPM_INSERTROW, before), at + 1) << "step " << step;
        // The inserted row starts with nulls in the model, and only the id is filled in. The same
        // number goes into the model two lines further on, where it is counted up, so the
        // increment must not move before this call.
        ASSERT_EQ(Set(at + 1, 1, std::to_string(nextId)), 0);
        model.primary.insert(model.primary.begin() + at, ModelRow{nextId++, std::nullopt, std::nullopt, true});
        break;
      }
      case 2: {  // delete
        // An empty Primary buffer offers no row to pick, so the step does nothing. The comparison
        // after the switch still runs.
        if (size == 0) break;
        const int row = pick(1, size);
        ASSERT_EQ(Send(RPM_DELETEROW, row), 1) << "step " << step;
        // Only rows that are not new move to the Deleted buffer; a row inserted during the run
        // disappears without trace. The flag has to be read before the row is erased.
        if (!model.primary[static_cast<std::size_t>(row - 1)].isNew) ++model.deleted;
        model.primary.erase(model.primary.begin() + row - 1);
        break;
      }
      case 3:
      case 4:
      case 5: {  // set a name or a quantity, null included
        if (size == 0) break;
        const int row = pick(1, size);
        ModelRow& target = model.primary[static_cast<std::size_t>(row - 1)];
        if (pick(0, 1) == 0) {
          target.name = randomName();
          ASSERT_EQ(Set(row, 2, target.name), 0);
        } else {
          target.qty = randomQty();
          ASSERT_EQ(Set(row, 3, target.qty ? std::optional(std::to_string(*target.qty)) : std::nullopt), 0);
        }
        break;
      }
      case 6:
      case 7: {  // sort on one or two keys
        // Columns count from 1, so the first entry only fills index 0.
        static const char* const kColumns[] = {"", "id", "name", "qty"};
        model.sortKeys.clear();
        std::string text;
        // Builds the engine's text and the model's keys side by side: keys 2 descending and 1
        // ascending give "name d, id a". The same column may be drawn twice, in which case the
        // second key never decides.
        for (int k = pick(1, 2); k > 0; --k) {
          const int column = pick(1, 3);
          const bool descending = pick(0, 1) == 1;
          model.sortKeys.emplace_back(column, descending);
          text += (text.empty() ? "" : ", ") + std::string(kColumns[column]) + (descending ? " d" : " a");
        }
        const std::u16string sort = U(text);
        // Setting the sort only stores the keys, and the message after it reorders the rows. The
        // stored keys stay in force on both sides, since a later filter that brings rows back
        // sorts with them again.
        ASSERT_EQ(Send(RPM_SETSORT, reinterpret_cast<RPLParam>(sort.c_str())), 1) << text;
        ASSERT_GE(Send(RPM_SORT), 0);
        model.Sort(model.primary);
        break;
      }
      // Takes the two remaining numbers, so about one step in five changes the filter. One in four
      // of those removes it.
      default: {  // a new filter, or none
        model.filterAbove = pick(0, 3) == 0 ? std::nullopt : std::optional(pick(-15, 15));
        // The message gets a pointer to a text even when no filter is wanted, because a null
        // pointer asks for the filter dialog.
        const std::u16string filter = model.filterAbove ? U("qty > " + std::to_string(*model.filterAbove)) : u"";
        ASSERT_EQ(Send(RPM_SETFILTER, reinterpret_cast<RPLParam>(filter.c_str())), 0);
        // The answer is the number of rows now in the Filter buffer. It can be compared only after
        // the model has filtered as well.
        const RPLResult filteredRows = Send(RPM_FILTER);
        model.Filter();
        ASSERT_EQ(filteredRows, static_cast<RPLResult>(model.filtered.size()));
        break;
      }
    }
    ExpectAgrees(model, step);
  }
}

// Runs the same steps once per storage mode. The names come from the index because a test name may
// hold only letters, digits and underscores, which the parameter text does not keep to. A third
// mode needs a name of its own here, or it would be called SwapFile too.
INSTANTIATE_TEST_SUITE_P(StorageModes, RandomRowRun, ::testing::Values("", "data.storage=disk"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return info.index == 0 ? std::string("Memory") : std::string("SwapFile");
                         });

}  // namespace
}  // namespace rp::testing

namespace rp::testing {
namespace {

// The ids of a buffer's rows, in order.
class RowMoves : public RowDoors {
 protected:
  std::vector<int> Ids(RPHwnd control, int buffer) {
    // Send and Item work on the fixture's window, so the wanted control is put there for the
    // length of this call. The second exchange brings the test's own window back, which is why
    // nothing may return in between.
    std::swap(window, control);
    std::vector<int> ids;
    const auto count = static_cast<int>(Send(buffer == 0   ? RPM_ROWCOUNT
                                             : buffer == 1 ? RPM_DELETEDCOUNT
                                                           : RPM_FILTEREDCOUNT));
    // A null id is listed as 0. A failed read gives a text like "!-1", on which stoi throws, so it
    // cannot pass for an id.
    for (int r = 1; r <= count; ++r) ids.push_back(std::stoi(Item(r, 1, buffer).value_or("0")));
    std::swap(window, control);
    return ids;
  }
};

using IdList = std::vector<int>;

// Row number, id and quantity are the same at the start, so an id list read later shows directly
// where each original row went.
const char* const kFiveRows = "data(1, \"a\", 1, 2, \"b\", 2, 3, \"c\", 3, 4, \"d\", 4, 5, \"e\", 5)";

TEST_F(RowMoves, MovesWithinOneObjectTakeTheRowsAlong) {
  const RPHwnd control = Open(Definition("", kFiveRows));
  EXPECT_EQ(rpRowsMove(control, 3, 5, 0, control, 4, 0, 1), 0) << "before a row inside the range: nothing moves";
  EXPECT_EQ(Ids(control, 0), (IdList{1, 2, 3, 4, 5}));
  // The arguments are the source with first row, last row and buffer, then the target with the row
  // to insert before and its buffer, then the mode. Modes 0 and 1 move, 2 copies. Rows 1 and 2 go
  // to the end, which turns 1 2 3 4 5 into 3 4 5 1 2.
  EXPECT_EQ(rpRowsMove(control, 1, 2, 0, control, 99, 0, 0), 0) << "mode 0 moves; past the end appends";
  EXPECT_EQ(Ids(control, 0), (IdList{3, 4, 5, 1, 2}));
  EXPECT_EQ(rpRowsMove(control, 4, 9, 0, control, 1, 0, 1), 0) << "the last row is clamped";
  EXPECT_EQ(Ids(control, 0), (IdList{1, 2, 3, 4, 5}));
  EXPECT_EQ(rpRowsMove(control, 2, 3, 0, control, 1, 1, 1), 0);
  EXPECT_EQ(Ids(control, 0), (IdList{1, 4, 5}));
  EXPECT_EQ(Ids(control, 1), (IdList{2, 3}));
  // The Deleted buffer holds ids 2 and 3, so its row 1 is id 2, which goes before Primary row 2,
  // that is before id 4. Id 3 stays deleted.
  EXPECT_EQ(rpRowsMove(control, 1, 1, 1, control, 2, 0, 1), 0) << "out of the Deleted buffer again";
  EXPECT_EQ(Ids(control, 0), (IdList{1, 2, 4, 5}));
  EXPECT_EQ(rpRowsMove(control, 1, 4, 0, control, 1, 2, 2), 0) << "copies within one object";
  EXPECT_EQ(Ids(control, 2), (IdList{1, 2, 4, 5}));
  EXPECT_EQ(rpGetItemStatus(control, 1, 0, RP_BUFFER_FILTERED), 3) << "a copy is new and modified";
  EXPECT_EQ(rpGetItemStatus(control, 1, 0, RP_BUFFER_PRIMARY), 0);
  EXPECT_EQ(Send(RPM_MODIFIEDCOUNT), 4) << "modified rows of the Filter buffer count too";
  // Each case breaks one rule: a first row of 0, a last row before the first, a source buffer 3,
  // an insertion point of 0 and a target buffer -1. The id list read at the end shows that none of
  // them moved anything.
  const struct {
    int32_t first, last;
    int source;
    int32_t before;
    int target;
  } refused[] = {{0, 1, 0, 1, 1}, {3, 2, 0, 1, 1}, {1, 1, 3, 1, 1}, {1, 1, 0, 0, 1}, {1, 1, 0, 1, -1}};
  for (const auto& r : refused) {
    EXPECT_EQ(rpRowsMove(control, r.first, r.last, r.source, control, r.before, r.target, 1), -5)
        << r.first << ".." << r.last;
  }
  EXPECT_EQ(rpRowsMove(control, 1, 1, 0, H(parent), 1, 0, 1), -5) << "no object behind the target";
  EXPECT_EQ(Ids(control, 0), (IdList{1, 2, 4, 5}));
}

TEST_F(RowMoves, RowsCopiedIntoAnotherObjectAreNewThereAndMovedOnesLeave) {
  const RPHwnd source = Open(Definition("", kFiveRows));
  RPHwnd target = Open(Definition("data.storage=disk", "data(9, \"z\", 9)"));
  // Copied rows count as new and modified in the object that receives them, hence status 3 for its
  // row 1. The target's own row, pushed down to row 3, keeps status 0.
  EXPECT_EQ(rpRowsMove(source, 2, 3, 0, target, 1, 0, 2), 0);
  EXPECT_EQ(Ids(target, 0), (IdList{2, 3, 9}));
  EXPECT_EQ(Ids(source, 0), (IdList{1, 2, 3, 4, 5}));
  EXPECT_EQ(rpGetItemStatus(target, 1, 0, RP_BUFFER_PRIMARY), 3);
  EXPECT_EQ(rpGetItemStatus(target, 3, 0, RP_BUFFER_PRIMARY), 0);
  EXPECT_EQ(rpRowsMove(source, 4, 5, 0, target, 99, 0, 1), 0);
  EXPECT_EQ(Ids(target, 0), (IdList{2, 3, 9, 4, 5}));
  EXPECT_EQ(Ids(source, 0), (IdList{1, 2, 3}));
  std::swap(window, target);
  EXPECT_EQ(Item(4, 2), "d") << "the items came along into the swap file";
  std::swap(window, target);
  const std::string other = "release 11.5;\ntable(column=(type=long name=id dbname=\"t.id\"))\n";
  // This object has only an id column. Rows can pass between objects only when their columns
  // match, so even a copy that would leave the source alone is refused.
  const RPHwnd narrow = Open(other);
  EXPECT_EQ(rpRowsMove(source, 1, 1, 0, narrow, 1, 0, 2), -5) << "the columns differ";
}

TEST_F(RowMoves, DiscardingKeepsTheCurrentRowOnItsData) {
  const RPHwnd control = Open(Definition("", kFiveRows));
  ASSERT_EQ(rpSetCurrentRowCol(control, 4, 0), 0);
  // The current row is held by its data, not by its number: id 4 was row 4 and is row 2 once two
  // rows above it are gone. When the second call discards that row itself, the current row falls
  // back to the one that is left.
  EXPECT_EQ(rpRowsDiscard(control, 1, 2, 0), 0);
  EXPECT_EQ(Ids(control, 0), (IdList{3, 4, 5}));
  EXPECT_EQ(Send(RPM_GETROW), 2) << "row 4 is row 2 now";
  EXPECT_EQ(rpRowsDiscard(control, 2, 9, 0), 0) << "the last row is clamped; the current row went with the range";
  EXPECT_EQ(Ids(control, 0), (IdList{3}));
  EXPECT_EQ(Send(RPM_GETROW), 1);
  EXPECT_EQ(Send(RPM_DELETEDCOUNT), 0) << "discarded rows are not deleted";
  for (const auto& [first, last, buffer] : std::vector<std::tuple<int, int, int>>{{0, 1, 0}, {2, 1, 0}, {1, 1, 5}}) {
    EXPECT_EQ(rpRowsDiscard(control, first, last, buffer), -5) << first << ".." << last << " of " << buffer;
  }
}

TEST_F(RowMoves, ClearingTheOriginalsForgetsDeletedRowsAndChanges) {
  const RPHwnd control = Open(Definition("", kFiveRows));
  ASSERT_EQ(Send(RPM_DELETEROW, 1), 1);
  ASSERT_EQ(Set(1, 2, "x"), 0);
  // Appends behind the four remaining rows, so the answer is 5. The new row does not raise the
  // modified count, which stays at the one changed name.
  ASSERT_EQ(Send(RPM_INSERTROW, 0), 5);
  ASSERT_EQ(Send(RPM_DELETEDCOUNT), 1);
  ASSERT_EQ(Send(RPM_MODIFIEDCOUNT), 1);
  // Makes the present values the new originals: the deleted row is forgotten and the changed name
  // keeps its text with status 0. The newness of the inserted row survives this, so its status
  // stays 2.
  EXPECT_EQ(rpClearOriginalValues(control), 0);
  EXPECT_EQ(Send(RPM_DELETEDCOUNT), 0);
  EXPECT_EQ(Send(RPM_MODIFIEDCOUNT), 0);
  EXPECT_EQ(rpGetItemStatus(control, 1, 2, RP_BUFFER_PRIMARY), 0);
  EXPECT_EQ(Item(1, 2), "x");
  EXPECT_EQ(rpGetItemStatus(control, 5, 0, RP_BUFFER_PRIMARY), 2) << "a new row that was never changed stays new";
}

}  // namespace
}  // namespace rp::testing

namespace rp::testing {
namespace {

// The reverse of U: keeps the low byte of each unit and is right only for ASCII text. The pointer
// must not be null and the text must be terminated, so callers check an answer before they pass it
// in.
std::string Narrow(const RPChar* text) {
  std::string out;
  for (; *text != 0; ++text) out.push_back(static_cast<char>(*text));
  return out;
}

TEST_F(RowDoors, ColumnFormatsAndCodeTablesAreReplacedAtRunTime) {
  Open(Definition("", "data(1, \"a\", 5)"));
  // The answer belongs to the caller and is given back with rpStgFree, so the text has to be
  // copied out before that.
  const auto describe = [&](const char* request) {
    const std::u16string text = U(request);
    RPChar* answer = ::rpDescribe(window, R(text));
    const std::string out = answer != nullptr ? Narrow(answer) : "(none)";
    rpStgFree(answer);
    return out;
  };
  const std::u16string money = u"#,##0.00", broken = u"0\t(", display = u"Five\t5", other = u"Six\t6", plain = u"x";
  EXPECT_EQ(rpSetColumnFormat(window, 3, R(money)), 0);
  EXPECT_EQ(describe("qty.format"), "#,##0.00");
  EXPECT_EQ(rpSetColumnFormat(window, 3, R(broken)), -7);
  EXPECT_EQ(describe("qty.format"), "#,##0.00") << "a format that does not compile leaves the old one";
  EXPECT_EQ(rpSetColumnFormat(window, 1, R(money)), -2) << "id has no column object";
  EXPECT_EQ(rpSetColumnFormat(window, 3, nullptr), -5);

  RPChar entry[32] = {0};
  EXPECT_EQ(rpResetColumnValues(window, 3), -2) << "no code table yet";
  EXPECT_EQ(rpSetColumnValue(window, 3, R(display), 0), -15);
  EXPECT_EQ(rpSetColumnValue(window, 9, R(display), 1), -2);
  EXPECT_EQ(rpSetColumnValue(window, 3, R(display), 1), 0);
  // The table has one entry at this point, so index 7 does not leave a gap: the text becomes entry
  // 2, as the reads below show, and entry 3 does not exist.
  EXPECT_EQ(rpSetColumnValue(window, 3, R(plain), 7), 0) << "beyond the end appends";
  EXPECT_EQ(rpSetColumnValue(window, 3, R(other), 1), 0) << "an existing entry is replaced";
  EXPECT_EQ(rpGetColumnValue(window, 3, entry, 32, 1), 0);
  EXPECT_EQ(Narrow(entry), "Six\t6");
  EXPECT_EQ(rpGetColumnValue(window, 3, entry, 32, 2), 0);
  // An entry is the shown text, a tab and the stored value. A text set without a tab serves as
  // both, so "x" comes back as "x", tab, "x".
  EXPECT_EQ(Narrow(entry), "x\tx");
  EXPECT_EQ(rpGetColumnValue(window, 3, entry, 32, 3), -15);
  EXPECT_EQ(rpResetColumnValues(window, 3), 0);
  EXPECT_EQ(rpGetColumnValue(window, 3, entry, 32, 1), -4);
  EXPECT_EQ(rpResetColumnValues(window, 0), -4);
}

TEST_F(RowDoors, SetColumnMovesTheCurrentCellToAShownColumn) {
  Open(Definition("", "data(1, \"a\", 5)"));
  // This message takes the column in wParam, so lParam is passed as 0 first. The two refused
  // columns leave the current column at 0, which is checked before the move that succeeds.
  EXPECT_EQ(Send(RPM_SETCOLUMN, 0, 3), -2) << "qty is outside the tab order";
  EXPECT_EQ(Send(RPM_SETCOLUMN, 0, 1), -2) << "id is not shown";
  EXPECT_EQ(rpGetCurrentCol(window, 0), 0);
  EXPECT_EQ(Send(RPM_SETCOLUMN, 0, 2), 0);
  EXPECT_EQ(rpGetCurrentCol(window, 0), 2);
  EXPECT_EQ(Send(RPM_GETCOLUMN), 2);
}

}  // namespace
}  // namespace rp::testing

namespace rp::testing {
namespace {

TEST_F(RowDoors, AControlWhoseObjectWasFreedIsRefusedByEveryRowDoor) {
  Open(Definition("", "data(1, \"a\", 5)"));
  ::RPObject object = reinterpret_cast<::RPObject>(handles.back());
  ASSERT_EQ(rpFree(object), 1);
  // Under the address sanitizer, any read of the freed instance fails the test.
  const std::u16string text = u"id = 1";
  RPChar buffer[8];
  double number = 0;
  EXPECT_EQ(rpGetItemStringLong(window, 1, 1, buffer, 8, 0, 0), -5);
  EXPECT_EQ(rpGetItemDouble(window, 1, 1, &number, 0, 0), -5);
  EXPECT_EQ(rpSetItemFromText(window, 1, 1, R(text), 0), -5);
  EXPECT_EQ(rpFind(window, R(text), 1, 1), -5);
  EXPECT_EQ(rpSetCurrentRowCol(window, 1, 0), -5);
  EXPECT_EQ(rpRowsDiscard(window, 1, 1, 0), -5);
  EXPECT_EQ(rpGroupCalc(window), -5);
  EXPECT_EQ(Send(RPM_ROWCOUNT), 0) << "the window lives on without object and answers by default";
}

}  // namespace
}  // namespace rp::testing

namespace rp::testing {
namespace {

TEST_F(RowDoors, FindRequiredNamesTheFirstEmptyRequiredItem) {
  // name and qty demand a value; id has no object.
  Open(
      "release 11.5;\ndetail(height=80)\ntable(column=(type=long name=id dbname=\"t.id\") "
      "column=(type=char(10) update=yes name=name dbname=\"t.name\") column=(type=long name=qty dbname=\"t.qty\") "
      "retrieve=\"select id, name, qty from t\" update=\"t\")\n"
      "column(band=detail id=2 x=\"10\" y=\"4\" height=\"64\" width=\"200\" tabsequence=10 name=name "
      "edit.required=yes)\n"
      "column(band=detail id=3 x=\"210\" y=\"4\" height=\"64\" width=\"100\" tabsequence=20 name=qty "
      "edit.required=yes)\n"
      "data(1, \"a\", 5, null null null 3, null 7, 4, \"d\", null)\n");
  // The four rows are 1 a 5, then three nulls, then 3 null 7, then 4 d null. The null id of row 2
  // is never reported because id has no object. Starting at row 2, column 3 skips that row's empty
  // qty and finds row 3; starting at row 3, column 3 finds the qty of row 4. Nothing found, even
  // for buffer 7, is a success with row and column 0.
  const struct {
    int buffer;
    int32_t row;
    int column;  // from the last column the search goes on in the next row
    bool modifiedOnly;
    int32_t foundRow;
    int foundColumn;
    const char* name;
  } cases[] = {
      {0, 1, 1, false, 2, 2, "name"}, {0, 2, 3, false, 3, 2, "name"}, {0, 2, 2, false, 2, 2, "name"},
      {0, 3, 2, false, 3, 2, "name"}, {0, 4, 2, false, 4, 3, "qty"},  {0, 3, 3, false, 4, 3, "qty"},
      {0, 0, 0, false, 2, 2, "name"}, {2, 1, 1, false, 0, 0, ""},     {0, 1, 1, true, 0, 0, ""},
      {7, 1, 1, false, 0, 0, ""},
  };
  for (const auto& c : cases) {
    // Row and column are both input and output, so each case works on copies and keeps its own
    // starting values for the messages.
    int32_t row = c.row;
    int column = c.column;
    // Holds four units, one too few for "name" and its terminator, so the text must come back as
    // "nam". The # marks would show if the terminator were missing.
    RPChar name[4] = {u'#', u'#', u'#', u'#'};
    EXPECT_EQ(rpFindRequired(window, c.buffer, &row, &column, name, 4, c.modifiedOnly ? 1 : 0), 0);
    EXPECT_EQ(row, c.foundRow) << c.row << "," << c.column;
    EXPECT_EQ(column, c.foundColumn) << c.row << "," << c.column;
    EXPECT_EQ(Narrow(name), std::string(c.name).substr(0, 3)) << "cut to the capacity and terminated";
  }
  // Only modified rows and updatable columns: qty is not updatable, so the changed row 4 has nothing missing.
  ASSERT_EQ(Set(4, 3, "8"), 0);
  // Row 4 was modified by both calls, and its name is now empty. Since name has update=yes, the
  // restricted search finds it at row 4, column 2, even though it starts at row 1, whose items are
  // unmodified.
  ASSERT_EQ(Set(4, 2, std::nullopt), 0);
  int32_t row = 1;
  int column = 1;
  EXPECT_EQ(rpFindRequired(window, 0, &row, &column, nullptr, 0, 1), 0);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(rpFindRequired(window, 0, nullptr, &column, nullptr, 0, 0), -5);
}

}  // namespace
}  // namespace rp::testing

namespace rp::testing {
namespace {

// Row callback for the query door. The context must be a vector of strings; the first value of
// each row is copied into it, and a null value is written as "null!" so that it cannot be taken
// for a text. The answer 0 lets the query go on to the next row.
int CollectFirst(void* context, int count, const RPChar* const* values) {
  auto& rows = *static_cast<std::vector<std::string>*>(context);
  rows.push_back(count > 0 && values[0] != nullptr ? Narrow(values[0]) : "null!");
  return 0;
}

TEST_F(RowDoors, AReselectedRowTakesTheDatabasesValuesAgain) {
  const std::string script = ::testing::TempDir() + "row_doors_reselect.sql";
  FILE* file = std::fopen(script.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs(
      "create table t (id integer primary key, name varchar(10), qty integer);\n"
      "insert into t values (1, 'a', 5), (2, 'b', 6);\n",
      file);
  // The file has to be closed before the transaction is opened, since the text may still sit in
  // the stream's buffer until then.
  std::fclose(file);
  const RPHwnd control = Open(
      "release 11.5;\ntable(column=(type=long key=yes name=id dbname=\"t.id\") "
      "column=(type=char(10) update=yes name=name dbname=\"t.name\") "
      "column=(type=long update=yes name=qty dbname=\"t.qty\") "
      "retrieve=\"select id, name, qty from t\" update=\"t\")\n");
  const std::u16string target = U(script);
  RPDbTransaction transaction = rpOpenTransaction(R(target), nullptr, 0);
  ASSERT_NE(transaction, nullptr);
  ::RPObject object = reinterpret_cast<::RPObject>(handles.back());
  ASSERT_EQ(rpSetTransaction(object, transaction), 1);
  // A row must exist before it can be fetched again, so this fails until the retrieval below has
  // loaded the two rows.
  EXPECT_EQ(Send(RPM_RESELECTROW, 1), -1) << "no rows yet";
  ASSERT_EQ(rpRetrieveRows(object, 0, nullptr, 0), 2);
  std::vector<std::string> rows;
  const std::u16string change = u"update t set name = 'z' where id = 2", count = u"select name from t order by id";
  // Changes the table behind the object's back: the loaded row 2 still says b until it is fetched
  // again. A statement without result rows answers 0, whereas the query after it answers its two
  // rows.
  EXPECT_EQ(rpQueryTransaction(transaction, R(change), nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(rpQueryTransaction(transaction, R(count), &CollectFirst, &rows, nullptr, 0), 2);
  EXPECT_EQ(rows, (std::vector<std::string>{"a", "z"}));
  // A change made only in the object. Fetching row 2 again throws it away: qty returns to the 6 of
  // the database, name becomes z, and the row's status drops to 0.
  ASSERT_EQ(Set(2, 3, "60"), 0);
  EXPECT_EQ(Send(RPM_RESELECTROW, 2), 1);
  EXPECT_EQ(Item(2, 2), "z");
  EXPECT_EQ(Item(2, 3), "6");
  EXPECT_EQ(rpGetItemStatus(control, 2, 0, RP_BUFFER_PRIMARY), 0) << "the row is not modified any more";
  EXPECT_EQ(Send(RPM_RESELECTROW, 3), -1);
  RPChar error[64] = {0};
  const std::u16string bad = u"select id from nowhere";
  EXPECT_EQ(rpQueryTransaction(transaction, R(bad), nullptr, nullptr, error, 64), -1);
  EXPECT_NE(Narrow(error).find("nowhere"), std::string::npos) << Narrow(error);
  EXPECT_EQ(rpCloseTransaction(transaction), 1);
  EXPECT_EQ(rpQueryTransaction(transaction, R(count), nullptr, nullptr, nullptr, 0), -5) << "a closed transaction";
}

}  // namespace
}  // namespace rp::testing

namespace rp::testing {
namespace {

TEST_F(RowDoors, RowIdsFollowTheirRowsAcrossBuffers) {
  Open(Definition("", "data(1, \"a\", 5, 2, \"b\", 6, 3, \"c\", 7)"));
  RPRecordpane& presentation = *rpWindowInstance(platform::Hwnd::FromParam(window))->presentation;
  // The row is counted from 1 and the second argument is the buffer. The id stays with the row
  // while its number changes: after row 1 is deleted, the same id is found at row 1.
  const std::int32_t second = presentation.GetRowId(2, 0);
  ASSERT_GT(second, 0);
  EXPECT_EQ(presentation.GetRowFromRowId(second, 0), 2);
  ASSERT_EQ(Send(RPM_DELETEROW, 1), 1);
  EXPECT_EQ(presentation.GetRowFromRowId(second, 0), 1) << "the row moved up";
  EXPECT_EQ(presentation.GetRowFromRowId(presentation.GetRowId(1, 1), 1), 1) << "found in the Deleted buffer";
  // The answers differ by what is missing: -1 for an id no row has, -5 for a buffer that does not
  // exist, and 0 for a known id that is asked for in the wrong buffer.
  const struct {
    std::int64_t id;
    int buffer;
    std::int32_t expected;
  } cases[] = {{0, 0, -1}, {99, 0, -1}, {second, 7, -5}, {second, 2, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(presentation.GetRowFromRowId(c.id, c.buffer), c.expected) << c.id << " in " << c.buffer;
  }
  EXPECT_EQ(presentation.GetRowId(9, 0), -1);
  EXPECT_EQ(presentation.GetRowId(1, 3), -5);
  ASSERT_EQ(Send(RPM_INSERTROW, 0), 3);
  EXPECT_GT(presentation.GetRowId(3, 0), second) << "ids are never reused";
}

}  // namespace
}  // namespace rp::testing

namespace rp::testing {
namespace {

// Grouped by name, with computed fields over aggregates of every range: a group total on each detail row and in
// the group trailer, table totals in the summary, and a colour that marks the row holding the largest quantity.
std::string TotalsDefinition() {
  // The rows come as a 5, b 7, a 1, so the a rows are apart and form two groups until a sort
  // brings them together. The colour holds a default of 0, then ~t, the definition's way of
  // writing a tab, then the expression that replaces the default per row.
  return "release 11.5;\ndetail(height=20)\nsummary(height=20)\n"
         "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(10) name=name dbname=\"t.name\") "
         "column=(type=long name=qty dbname=\"t.qty\") retrieve=\"select id, name, qty from t\" update=\"t\")\n"
         "group(level=1 header.height=10 trailer.height=10 by=(\"name\"))\n"
         "column(band=detail id=3 x=\"210\" y=\"4\" height=\"16\" width=\"100\" name=qty"
         " color=\"0~tif(qty = max(qty for all), 255, 0)\")\n"
         "compute(band=detail x=\"1\" y=\"2\" height=\"16\" width=\"40\" name=share"
         " expression=\"sum(qty for group 1)\")\n"
         "compute(band=trailer.1 x=\"1\" y=\"2\" height=\"8\" width=\"40\" name=subtotal"
         " expression=\"string(sum(qty for group 1)) + ' in ' + string(count(id for group 1))\")\n"
         "compute(band=summary x=\"1\" y=\"2\" height=\"16\" width=\"40\" name=total"
         " expression=\"sum(qty for all)\")\n"
         "compute(band=summary x=\"50\" y=\"2\" height=\"16\" width=\"40\" name=rows"
         " expression=\"count(id for all)\")\n"
         "data(1, \"a\", 5, 2, \"b\", 7, 3, \"a\", 1)\n";
}

class Totals : public RowDoors {
 protected:
  void SetUp() override {
    // The base fixture has to be set up first, because Open needs the engine and the parent window
    // it provides.
    RowDoors::SetUp();
    Open(TotalsDefinition());
    // The order fixes the indexes used below: 0 share, 1 subtotal, 2 total, 3 rows. The first four
    // line up with kExpressions, so an entry added in one place has to be added at the same
    // position in the other.
    for (const char* name : {"share", "subtotal", "total", "rows", "qty"}) {
      const std::u16string text = U(name);
      ids.push_back(rpGetColumnNumber(window, R(text)));
    }
  }

  std::string Describe(const std::string& request) const {
    const std::u16string text = U(request);
    RPChar* answer = ::rpDescribe(window, R(text));
    const std::string out = answer != nullptr ? Narrow(answer) : "(none)";
    rpStgFree(answer);
    return out;
  }

  // The fields' expressions, as evaluate answers them.
  static constexpr const char* kExpressions[] = {
      "sum(qty for group 1)", "string(sum(qty for group 1)) + \" in \" + string(count(id for group 1))",
      "sum(qty for all)", "count(id for all)"};

  // Per row "share|subtotal", then "total rows", read through the item doors or through evaluate.
  std::string Through(bool doors) const {
    std::string out;
    const auto read = [&](int32_t row, std::size_t field) -> std::string {
      // The expression travels between single quotes inside evaluate, which is why the texts in
      // kExpressions use double quotes where the definition has single ones.
      if (!doors) return Describe(fmt::format("evaluate('{}', {})", kExpressions[field], row));
      return Item(row, ids[field]).value_or("null");
    };
    const int32_t count = static_cast<int32_t>(Send(RPM_ROWCOUNT));
    for (int32_t row = 1; row <= count; ++row) {
      out += read(row, 0) + "|" + read(row, 1) + " ";
    }
    if (doors) return out + Item(1, ids[2]).value_or("null") + " " + Item(1, ids[3]).value_or("null");
    return out + Describe(fmt::format("evaluate('{}', 1)", kExpressions[2])) + " " +
           Describe(fmt::format("evaluate('{}', 1)", kExpressions[3]));
  }

  // Reads the same numbers by two routes, through the computed fields and by evaluating their
  // expressions afresh. A total that was kept after a change would differ from the expected text
  // on the route that kept it, and the message names that route.
  void Expect(const std::string& expected, const char* step) const {
    EXPECT_EQ(Through(true), expected) << step << ", item doors";
    EXPECT_EQ(Through(false), expected) << step << ", evaluate";
  }

  std::vector<int> ids;
};

TEST_F(Totals, ComputedFieldsOverAggregatesFollowEveryChange) {
  ASSERT_EQ(std::count_if(ids.begin(), ids.end(), [](int id) { return id > 0; }), 5);
  const std::u16string byName = u"name A, id A", byQtyDown = u"qty D", big = u"qty > 4";
  ASSERT_EQ(Send(RPM_SETSORT, reinterpret_cast<RPLParam>(byName.c_str())), 1);
  ASSERT_GE(Send(RPM_SORT), 0);
  // Sorted by name, the rows are a 5, a 1, b 7. Group a sums to 6 over 2 rows and b to 7 over 1,
  // so the text shows 6 twice, then 7, then the total 13 and the row count 3.
  Expect("6|6 in 2 6|6 in 2 7|7 in 1 13 3", "sorted");
  EXPECT_EQ(Set(2, 3, "4"), 0);  // row 2 is id 3
  Expect("9|9 in 2 9|9 in 2 7|7 in 1 16 3", "set");
  // The new row goes in before the b row. It belongs to group a only once its name is set; with
  // its quantity the group is 5 + 4 + 2 = 11 over 3 rows, and the table 18 over 4.
  ASSERT_EQ(Send(RPM_INSERTROW, 3), 3);
  EXPECT_EQ(Set(3, 1, "4"), 0);
  EXPECT_EQ(Set(3, 2, "a"), 0);
  EXPECT_EQ(Set(3, 3, "2"), 0);
  Expect("11|11 in 3 11|11 in 3 11|11 in 3 7|7 in 1 18 4", "insert");
  // A null quantity drops out of the sum but its row is still counted through id: the group gives
  // 4 + 2 = 6 over 3 rows, the table 13 over 4.
  EXPECT_EQ(Set(1, 3, std::nullopt), 0);
  Expect("6|6 in 3 6|6 in 3 6|6 in 3 7|7 in 1 13 4", "set null");
  // Removes id 3 with its quantity of 4. What is left of group a is a null and a 2, so the sum is
  // 2 over 2 rows.
  ASSERT_EQ(Send(RPM_DELETEROW, 2), 1);
  Expect("2|2 in 2 2|2 in 2 7|7 in 1 9 3", "delete");
  ASSERT_EQ(Send(RPM_SETFILTER, reinterpret_cast<RPLParam>(big.c_str())), 0);
  // Only b with 7 passes, so two rows leave the Primary buffer. The totals follow the Primary rows
  // alone: 7 and 1, although ranges such as "for all" sound wider.
  ASSERT_EQ(Send(RPM_FILTER), 2);
  Expect("7|7 in 1 7 1", "filter");
  const std::u16string none = u"";
  ASSERT_EQ(Send(RPM_SETFILTER, reinterpret_cast<RPLParam>(none.c_str())), 0);
  ASSERT_EQ(Send(RPM_FILTER), 0);
  ASSERT_EQ(Send(RPM_SETSORT, reinterpret_cast<RPLParam>(byQtyDown.c_str())), 1);
  // The sort cuts group a in two, since a group is a run of neighbouring rows with the same name.
  // The run that holds only the null has the sum 0, not null.
  ASSERT_GE(Send(RPM_SORT), 0);
  // Rows a null, b 7, a 2 (nulls sort first): three runs now that the a rows are apart.
  Expect("0|0 in 1 7|7 in 1 2|2 in 1 9 3", "sort");
}

TEST_F(Totals, ADynamicAttributeReadsItsAggregate) {
  RPRecordpane* presentation = nullptr;
  ASSERT_TRUE(rpInstanceFromWindow(platform::Hwnd::FromParam(window), presentation));
  RPInstance& instance = presentation->Instance();
  RPAttrValue* colour = nullptr;
  // The attribute belongs to the column object, not to the table column, so it is looked up by
  // name among the objects of the detail band.
  for (const auto& record : instance.detail->objects) {
    if (record->name == u"qty") colour = record->KindPart<RPColumnPart>().colour.get();
  }
  ASSERT_NE(colour, nullptr);
  const auto colours = [&] {
    std::string out;
    for (std::int32_t row = 0; row < 3; ++row) {
      // The attribute is evaluated for the row set here, which counts from 0, whereas the item
      // doors count from 1. Setting row 3 below therefore changes the third number of this text.
      instance.evaluationRow = row;
      out += std::to_string(static_cast<std::int32_t>(rpEvalDoubleAttr(instance, colour))) + " ";
    }
    return out;
  };
  EXPECT_EQ(colours(), "0 255 0 ");  // rows 5, 7, 1
  EXPECT_EQ(Set(3, 3, "9"), 0);
  // With 9 in row 3 the largest quantity has moved there, so row 2 loses the colour as well. An
  // aggregate kept from the first call would still mark row 2.
  EXPECT_EQ(colours(), "0 0 255 ");
  EXPECT_EQ(Describe("qty.color"), "\"0\tif(qty = max(qty for all), 255, 0)\"");
}

TEST_F(RowDoors, ComputedFieldsOverNullValuesAreNull) {
  Open(
      "release 11.5;\ndetail(height=20)\n"
      "table(column=(type=long name=qty dbname=\"t.qty\") column=(type=char(10) name=name dbname=\"t.name\") "
      "retrieve=\"select qty, name from t\")\n"
      "compute(band=detail x=\"1\" y=\"2\" height=\"16\" width=\"40\" name=twice expression=\"qty * 2\")\n"
      "compute(band=detail x=\"1\" y=\"2\" height=\"16\" width=\"40\" name=shown expression=\"qty\""
      " format=\"#,##0.00\")\n"
      "compute(band=detail x=\"1\" y=\"2\" height=\"16\" width=\"40\" name=label expression=\"name + '!'\")\n"
      "data(null, null, 3, \"x\")\n");
  const struct {
    const char16_t* name;
    std::optional<std::string> onNull, onValue;
  } cases[] = {{u"twice", std::nullopt, "6"}, {u"shown", std::nullopt, "3.00"}, {u"label", std::nullopt, "x!"}};
  for (const auto& c : cases) {
    const int id = rpGetColumnNumber(window, R(c.name));
    // Computed fields are numbered from 1001, above the table's columns, so one column argument
    // can name either kind.
    ASSERT_GT(id, 1000);
    EXPECT_EQ(Item(1, id), c.onNull) << id;
    // A null computed value has length 0 and code 0 here, so the length alone does not tell null
    // from a text without characters. Item does, because the text door answers -6 for null.
    EXPECT_EQ(rpGetItemLength(window, 1, id, RP_BUFFER_PRIMARY, 0), 0) << id;
    EXPECT_EQ(Item(2, id), c.onValue) << id;
    EXPECT_EQ(Item(3, id), "!-1") << id;
  }
}

}  // namespace
}  // namespace rp::testing

namespace rp::testing {
namespace {

TEST_F(RowDoors, ComputedFieldsAnswerTheNumberAndDateDoors) {
  Open(
      "release 11.5;\ndetail(height=20)\n"
      "table(column=(type=number name=qty dbname=\"t.qty\") column=(type=date name=due dbname=\"t.due\") "
      "retrieve=\"select qty, due from t\")\n"
      "compute(band=detail x=\"1\" y=\"2\" height=\"16\" width=\"40\" name=twice expression=\"qty * 2\")\n"
      "compute(band=detail x=\"1\" y=\"2\" height=\"16\" width=\"40\" name=later"
      " expression=\"relativedate(due, 1)\")\n"
      "data(2.5, 2026-02-28, null, null)\n");
  const int twice = rpGetColumnNumber(window, R(u"twice")), later = rpGetColumnNumber(window, R(u"later"));
  ASSERT_GT(twice, 1000);
  double number = 0;
  EXPECT_EQ(rpGetItemDouble(window, 1, twice, &number, RP_BUFFER_PRIMARY, 0), 0);
  EXPECT_EQ(number, 5.0);
  // A changed item is seen at once.
  const double four = 4;
  // No recalculation is asked for between this call and the next read, which must already give 4 *
  // 2 = 8 and not the former 5.
  ASSERT_EQ(rpSetItemDouble(window, 1, 1, &four), 0);
  EXPECT_EQ(rpGetItemDouble(window, 1, twice, &number, RP_BUFFER_PRIMARY, 0), 0);
  EXPECT_EQ(number, 8.0);
  EXPECT_EQ(rpGetItemDouble(window, 2, twice, &number, RP_BUFFER_PRIMARY, 0), -6);  // null
  RPDateTime moment{};
  // relativedate adds a day to February 28 of a year that is not a leap year, so the result has to
  // cross into the next month.
  EXPECT_EQ(rpGetItemDateTime(window, 1, later, &moment, RP_BUFFER_PRIMARY, 0), 0);
  EXPECT_EQ(moment.month, 2);  // March 1, months counted from 0
  EXPECT_EQ(moment.day, 1);
  EXPECT_LT(rpGetItemDouble(window, 1, later, &number, RP_BUFFER_PRIMARY, 0), 0);  // not a number
}

TEST_F(RowDoors, AnAutosizedRowAnswersTheHeightItIsLaidOutWith) {
  // A computed field that reads its own row's height does not measure the row again: it sees null meanwhile.
  Open(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=20 height.autosize=yes)\n"
      "table(column=(type=char(200) name=t dbname=\"t.t\"))\n"
      "column(band=detail id=1 name=t x=\"0\" y=\"0\" width=\"40\" height=\"18\" height.autosize=yes)\n"
      "compute(band=detail name=h x=\"50\" y=\"0\" width=\"40\" height=\"18\" expression=\"string(rowheight())\")\n"
      "data(\"a\", \"many words that wrap onto several lines of the narrow column\")\n");
  auto height = [&](int row) {
    const std::u16string request = U("evaluate('rowheight()', " + std::to_string(row) + ")");
    RPChar* answer = ::rpDescribe(window, R(request));
    const std::string text = answer != nullptr ? Narrow(answer) : "(none)";
    rpStgFree(answer);
    return text;
  };
  // atoi gives 0 for a text that is no number, so a failed request also fails the comparison with
  // 18.
  const int short_ = std::atoi(height(1).c_str());
  const int tall = std::atoi(height(2).c_str());
  EXPECT_GE(short_, 18);
  EXPECT_GT(tall, 2 * short_) << "the wrapped text makes its row taller";
}

TEST_F(RowDoors, RowsTakeADetailHeightOfTheirOwn) {
  Open(Definition("", "data(1, \"a\", 5, 2, \"b\", 6, 3, \"c\", 7)"));
  const auto heights = [&] {
    std::string out;
    for (int row = 1; row <= 3; ++row) {
      const std::u16string request = U("evaluate('rowheight()', " + std::to_string(row) + ")");
      RPChar* answer = ::rpDescribe(window, R(request));
      out += (answer != nullptr ? Narrow(answer) : "(none)") + " ";
      rpStgFree(answer);
    }
    return out;
  };
  // The cases build on each other. The first leaves 30 on rows 2 and 3 and the second 0 on row 1;
  // the refused ones after that must show these same heights, so reordering them changes the
  // expected texts.
  const struct {
    int32_t first, last, height;
    int16_t code;
    const char* after;
  } cases[] = {
      {2, 9, 30, 0, "80 30 30 "},  // the last row is clamped to the buffer
      {1, 1, 0, 0, "0 30 30 "},    // a row may take no room
      {0, 2, 10, -1, "0 30 30 "},  // rows count from 1
      {3, 2, 10, -1, "0 30 30 "},  // an empty range
      {4, 5, 10, -1, "0 30 30 "},  // beyond the rows
      {1, 3, -4, -1, "0 30 30 "},  // no height
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rpSetDetailHeight(window, c.first, c.last, c.height), c.code) << c.first << ".." << c.last;
    EXPECT_EQ(heights(), c.after) << c.first << ".." << c.last;
  }
  EXPECT_EQ(rpSetDetailHeight(H(parent), 1, 1, 5), -5);

  // A detail band that sizes itself to its objects gives every row the height they need: none of its own.
  const std::u16string autosize = U("recordpane.detail.height.autosize=yes");
  // A null answer from rpModify means the change was made; a failure would come back as text.
  RPChar* error = ::rpModify(window, R(autosize));
  EXPECT_EQ(error, nullptr);
  rpStgFree(error);
  // The range is checked before the band's own sizing. Row 2 exists, so this is refused with -5
  // for the band, while the range that begins at 0 still gets -1.
  EXPECT_EQ(rpSetDetailHeight(window, 2, 2, 50), -5);
  EXPECT_EQ(rpSetDetailHeight(window, 0, 2, 50), -1);  // a bad range stays -1
}

}  // namespace
}  // namespace rp::testing

namespace rp::testing {
namespace {

// The instance behind the fixture's window.
RPInstance& InstanceOf(RPHwnd window) {
  // The reference points into the object behind the window and is good only while that object
  // exists. Tests use it to look at engine state no exported function shows.
  RPRecordpane* presentation = nullptr;
  EXPECT_TRUE(rpInstanceFromWindow(platform::Hwnd::FromParam(window), presentation));
  return presentation->Instance();
}

// The instance with its rows laid out in the fixture's window size, as a paint would leave them.
RPInstance& LaidOut(RPHwnd window) {
  RPInstance& instance = InstanceOf(window);
  // The rectangle functions need rows that have been laid out, and no paint runs in these tests.
  // The size is the one Open gives the window. A change of heights has to come before this call to
  // be part of the layout.
  rpPaintPrepareView(instance, 400, 300);
  return instance;
}

TEST_F(RowDoors, ComputedFieldsAnswerByTheirIdBeforeTheHostNamedThem) {
  Open(
      "release 11.5;\ndetail(height=20)\n"
      "table(column=(type=long name=qty dbname=\"t.qty\") retrieve=\"select qty from t\")\n"
      "compute(band=detail x=\"1\" y=\"2\" height=\"16\" width=\"40\" name=twice expression=\"qty * 2\")\n"
      "compute(band=detail x=\"1\" y=\"2\" height=\"16\" width=\"40\" name=label expression=\"'n' + string(qty)\")\n"
      "data(3, 4)\n");
  // The ids follow the order the computed fields were made in.
  EXPECT_EQ(rpGetItemType(window, 1001), RP_TYPE_NUMBER);
  EXPECT_EQ(rpGetItemType(window, 1002), RP_TYPE_CHAR);
  EXPECT_EQ(rpGetItemType(window, 1003), -2);
  // 1001 is the first computed field, twice, and row 2 holds 4, hence 8. No name lookup comes
  // before this, so the ids must work by themselves.
  EXPECT_EQ(Item(2, 1001), "8");
  EXPECT_EQ(Item(1, 1002), "n3");
  // A destroyed field is gone from its id as well.
  const std::u16string destroy = u"destroy twice";
  RPChar* error = ::rpModify(window, R(destroy));
  EXPECT_EQ(error, nullptr);
  rpStgFree(error);
  EXPECT_EQ(Item(1, 1001), "!-2");
  // The second field keeps 1002 after the first is gone; the numbers do not close up.
  EXPECT_EQ(Item(1, 1002), "n3");
}

TEST_F(RowDoors, TheHitTestIsKeptForTheHostUntilAReaderTakesIt) {
  Open(Definition("", "data(1, \"a\", 5, 2, \"b\", 6)"));
  RPInstance& instance = LaidOut(window);
  // The columns are indexed by their number, so 3 is qty. Its object is what the rectangle
  // functions work with.
  RPObjectRecord* qty = instance.table->columns[3].columnObject;
  ASSERT_NE(qty, nullptr);
  platform::Rect cell;
  // Rows count from 0 here, so 1 is the second row, while the exported functions below report it
  // as row 2.
  ASSERT_TRUE(rpGetItemRect(instance, cell, 1, qty, 0));
  const int x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;
  rpHitTestRowCol(instance, x, y, false);
  // Reading the hit row leaves it in place, so the column can be read after it. Only the door used
  // further down takes both away.
  EXPECT_EQ(rpGetHitRow(window), 2);
  EXPECT_EQ(rpGetHitColumn(window), 3);
  int32_t row = -1, column = -1;
  EXPECT_EQ(rpGetRowColUnderPoint(window, x, y, &row, &column), 1);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(column, 3);
  EXPECT_EQ(rpGetHitRow(window), 0) << "the door takes the hit state";
  EXPECT_EQ(rpGetHitColumn(window), 0);
  EXPECT_EQ(rpGetRowColUnderPoint(window, 5000, y, &row, &column), 0);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(rpGetRowColUnderPoint(0, x, y, &row, &column), 0) << "no object: 0, outputs cleared";
  EXPECT_EQ(rpGetHitRow(0), -5);
}

// An object name longer than the published buffer is cut to it, terminated: nothing is written behind it.
TEST_F(RowDoors, TheTextUnderTheMouseStaysInsideThePublishedBuffer) {
  Open(Definition("", "data(1, \"a\", 5, 2, \"b\", 6)"));
  RPInstance& instance = LaidOut(window);
  RPObjectRecord* qty = instance.table->columns[3].columnObject;
  ASSERT_NE(qty, nullptr);
  qty->name = std::u16string(700, u'q');
  platform::Rect cell;
  ASSERT_TRUE(rpGetItemRect(instance, cell, 1, qty, 0));
  // The injected position is in screen coordinates, so the point in the window has to be
  // converted. Pumping the messages afterwards delivers the move to the control, and until then it
  // does not know what is under the mouse.
  platform::InjectMouseMove(
      platform::ClientToScreen(platform::Hwnd::FromParam(window), {(cell.left + cell.right) / 2, cell.top + 2}));
  platform::PumpMessages();
  // Sixteen units more than the published size, filled with a mark. The name must end at the last
  // but one published unit, the terminator takes the last, and the first unit behind must still
  // hold the mark.
  std::vector<RPChar> buffer(RP_CALLIN_TEXT_UNITS + 16, RPChar{0x7777});
  EXPECT_EQ(rpGetObjectUnderMouse(window, buffer.data()), 1);
  EXPECT_EQ(buffer[RP_CALLIN_TEXT_UNITS - 2], u'q');
  EXPECT_EQ(buffer[RP_CALLIN_TEXT_UNITS - 1], 0);
  EXPECT_EQ(buffer[RP_CALLIN_TEXT_UNITS], 0x7777);
}

// The doors that ask what lies at a point or under the cursor, and the one that fits a column to its texts.
TEST_F(RowDoors, PlaceDoorsAnswerForTheObjectAndBandThere) {
  Open(Definition("", "data(1, \"a\", 5, 2, \"b\", 6)"));
  RPInstance& instance = LaidOut(window);
  RPObjectRecord* qty = instance.table->columns[3].columnObject;
  ASSERT_NE(qty, nullptr);
  platform::Rect cell;
  ASSERT_TRUE(rpGetItemRect(instance, cell, 1, qty, 0));
  const int x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;

  // A window point made relative to the object's corner in a row; the row is kept to the rows there are.
  const std::u16string upper = u"QTY", missing = u"nothing";
  // There are two rows, so 9 is taken as 2 and both rounds expect the same offsets. The object is
  // named qty and asked for as QTY: the case of the name does not matter.
  for (const int32_t row : {2, 9}) {
    int32_t point[2] = {x, y};
    EXPECT_EQ(rpClientToObject(window, R(upper), point, row), 0) << row;
    EXPECT_EQ(point[0], x - cell.left) << row;
    EXPECT_EQ(point[1], y - cell.top) << row;
  }
  platform::Rect firstCell;
  ASSERT_TRUE(rpGetItemRect(instance, firstCell, 0, qty, 0));
  int32_t first[2] = {x, y};
  EXPECT_EQ(rpClientToObject(window, R(upper), first, 0), 0);
  EXPECT_EQ(first[1], y - firstCell.top) << "row 0 is row 1";
  int32_t unchanged[2] = {x, y};
  EXPECT_EQ(rpClientToObject(window, R(missing), unchanged, 1), -6);
  EXPECT_EQ(unchanged[0], x);
  EXPECT_EQ(rpClientToObject(0, R(upper), unchanged, 1), -5);

  // What lies under the cursor: the object with its row, and the band.
  platform::InjectMouseMove(platform::ClientToScreen(platform::Hwnd::FromParam(window), {x, y}));
  platform::PumpMessages();
  RPChar buffer[64] = {1};
  // Reads up to the first zero unit or the end of the buffer, so a text without terminator cannot
  // lead it beyond the 64 units. The doors write the name, a tab and the row.
  const auto text = [&] { return std::string(buffer, std::find(buffer, buffer + 64, RPChar{0})); };
  EXPECT_EQ(rpGetObjectUnderMouse(window, buffer), 1);
  EXPECT_EQ(text(), "qty\t2");
  EXPECT_EQ(rpGetBandUnderMouse(window, buffer), 1);
  EXPECT_EQ(text(), "detail\t2");
  EXPECT_EQ(rpGetBandUnderMouse(0, buffer), -5);
  EXPECT_EQ(text(), "") << "the buffer is emptied first";

  int32_t row = 0;
  void* reference = reinterpret_cast<void*>(1);
  EXPECT_EQ(rpDragObjectCreate(window, x, y, &reference, &row), 0);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(rpDragObjectDestroy(window, reference), 0);
  EXPECT_EQ(rpDragObjectCreate(window, x, y, nullptr, &row), -5);

  // Fitting: the widest item of the rows measured, then the extra text on top; never below 4 pixels.
  const auto width = [&] {
    const std::u16string request = u"name.width";
    RPChar* answer = ::rpDescribe(window, R(request));
    const int value =
        answer != nullptr
            ? std::stoi(
                  std::string(answer, answer + std::char_traits<char16_t>::length(reinterpret_cast<char16_t*>(answer))))
            : -1;
    rpStgFree(answer);
    return value;
  };
  // The column is declared 200 wide, so a width below 40 shows that fitting shrinks a column to
  // its one-letter items. The second call then has to widen it again for the ten letters of the
  // extra text.
  EXPECT_EQ(rpFitColumn(window, 2, 2, 0, nullptr), 0);
  const int narrow = width();
  EXPECT_GE(narrow, 4);
  EXPECT_LT(narrow, 40) << "one letter";
  const std::u16string extra = u"WWWWWWWWWW";
  EXPECT_EQ(rpFitColumn(window, 2, 0, 0, R(extra)), 0);
  EXPECT_GT(width(), narrow + 40) << "the extra text widens it";
  EXPECT_EQ(rpFitColumn(window, 9, 2, 0, nullptr), -2);
  EXPECT_EQ(rpFitColumn(0, 2, 2, 0, nullptr), -5);

  EXPECT_EQ(rpGDICacheControl(window, 7), 0);
  // The switch keeps only whether the value was non-zero, so 7 is stored as 1. The callback value
  // below it is kept as given.
  EXPECT_EQ(instance.drawingCacheSwitch, 1);
  EXPECT_EQ(rpSetWebLoadCallback(window, 42), 0);
  EXPECT_EQ(instance.webLoadCallback, 42);
}

TEST_F(RowDoors, PositionMovesAnObjectIntoAnotherBandInFrontOrBehind) {
  Open(Definition("", "data(1, \"a\", 5)"));
  const auto describe = [&](const std::u16string& request) {
    RPChar* answer = ::rpDescribe(window, R(request));
    std::string text;
    for (const RPChar* c = answer; c != nullptr && *c != 0; ++c) text.push_back(static_cast<char>(*c));
    rpStgFree(answer);
    return text;
  };
  const std::u16string qty = u"Qty", name = u"name", nobody = u"nobody";
  const std::u16string foreground = u"foreground", header = u"header", bogus = u"header.7";
  RPInstance& instance = InstanceOf(window);
  ASSERT_EQ(instance.foreground, nullptr);
  EXPECT_EQ(rpPosition(window, R(qty), R(foreground), 1), 0);
  EXPECT_EQ(describe(u"qty.band"), "foreground") << "the foreground band is made on first use";
  ASSERT_NE(instance.foreground, nullptr);
  // Being in the band's list is what makes the object part of the band. The list is in paint
  // order: the front is drawn first and lies behind the others.
  EXPECT_EQ(instance.foreground->objects.size(), 1u);

  // Into the header behind what is there, then in front of it; a band name that names no band keeps the band.
  EXPECT_EQ(rpPosition(window, R(name), R(header), 1), 0);
  // The last argument is 1 for in front and 0 for behind. name is in the header already, so qty
  // has to come before it in the list.
  EXPECT_EQ(rpPosition(window, R(qty), R(header), 0), 0);
  EXPECT_EQ(describe(u"qty.band"), "header");
  ASSERT_EQ(instance.headers.front()->objects.size(), 2u);
  EXPECT_EQ(instance.headers.front()->objects.front()->name, u"qty") << "behind: painted first";
  // The band stays, but the place within it is still applied: with 1 the object moves from the
  // front of the header's list to its end. The order of the written definition below depends on
  // this.
  EXPECT_EQ(rpPosition(window, R(qty), R(bogus), 1), 0);
  EXPECT_EQ(describe(u"qty.band"), "header");
  EXPECT_EQ(instance.headers.front()->objects.back()->name, u"qty") << "in front: painted last";

  EXPECT_EQ(rpPosition(window, R(nobody), R(header), 1), -5);
  EXPECT_EQ(rpPosition(0, R(qty), R(header), 1), -5);
  // The definition written back has the object in its new band.
  RPChar* syntax = ::rpDescribe(window, R(std::u16string(u"recordpane.syntax")));
  std::string written;
  for (const RPChar* c = syntax; c != nullptr && *c != 0; ++c) written.push_back(static_cast<char>(*c));
  rpStgFree(syntax);
  EXPECT_NE(written.find("column(name=qty band=header id=3"), std::string::npos) << written;
  EXPECT_LT(written.find("column(name=name band=header"), written.find("column(name=qty band=header"))
      << "in list order";
}

TEST_F(RowDoors, TheRowIndicatorKeepsOnePictureAtATime) {
  Open(Definition("", "data(1, \"a\", 5)"));
  // A reference to the live state, so each check after a call sees what that call left. It has to
  // stay the same object through the whole test.
  const RPRowIndicator& indicator = rpPaintState(InstanceOf(window)).indicator;
  const std::u16string missing = u"no such picture.png";
  // The name decides together with the kind: kind 0 without a name means no indicator, with a name
  // it is a picture. A negative offset becomes 0. The door answers 1 in each of these cases, even
  // when no picture could be loaded, so only the picture pointer tells.
  const struct {
    int32_t offset;
    intptr_t kind;
    const std::u16string* name;
    RowIndicatorKind expected;
    bool picture;
    int32_t x;
  } cases[] = {
      {4, 2, nullptr, RowIndicatorKind::PointingHand, true, 4},
      {-1, 1, nullptr, RowIndicatorKind::FocusRect, false, 0},  // the hand is let go
      {0, 0, nullptr, RowIndicatorKind::None, false, 0},
      {3, 0, &missing, RowIndicatorKind::Picture, false, 3},  // a picture that does not load shows nothing
      {0, 77, nullptr, RowIndicatorKind::Picture, false, 0},  // no host bitmaps here
  };
  for (const auto& c : cases) {
    const std::u16string name = c.name != nullptr ? *c.name : u"";
    EXPECT_EQ(rpSetRowIndicator(window, c.offset, c.kind, c.name != nullptr ? R(name) : nullptr), 1) << c.kind;
    EXPECT_EQ(indicator.kind, c.expected) << c.kind;
    EXPECT_EQ(indicator.picture != nullptr, c.picture) << c.kind;
    EXPECT_EQ(indicator.x, c.x) << c.kind;
  }
  // The message carries the kind in lParam and the offset in wParam: the hand, 6 pixels in.
  EXPECT_GT(Send(RPM_SETROWINDICATOR, 2, 6), 0);
  EXPECT_EQ(indicator.kind, RowIndicatorKind::PointingHand);
  EXPECT_EQ(indicator.x, 6);
  EXPECT_EQ(indicator.width, 16);
  // Marks the instance as nested in another one, and such an instance may not change the
  // indicator. The hand set just before has to survive the refused call.
  InstanceOf(window).state2.Set(State2::NestedChildInstance);
  EXPECT_EQ(rpSetRowIndicator(window, 0, 1, nullptr), -5);
  EXPECT_EQ(indicator.kind, RowIndicatorKind::PointingHand) << "a refused change keeps the indicator";
}

TEST_F(RowDoors, AColumnCodeIsTheBorderOfItsObject) {
  Open(Definition("", "data(1, \"a\", 5)"));
  const auto border = [&] {
    const std::u16string text = u"qty.border";
    RPChar* answer = ::rpDescribe(window, R(text));
    const std::string out = answer != nullptr ? Narrow(answer) : "(none)";
    rpStgFree(answer);
    return out;
  };
  // Codes 0 to 6 exist, so -1 and 7 give -5. Column 1 has no object and column 9 does not exist,
  // and both give -4. The last case succeeds with 6, which the description read next expects.
  const struct {
    int column, code, expected;
  } cases[] = {{3, 5, 0}, {3, -1, -5}, {3, 7, -5}, {1, 2, -4}, {9, 2, -4}, {3, 0, 0}, {3, 6, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(rpSetColumnCode(window, c.column, c.code), c.expected) << c.column << " " << c.code;
  }
  EXPECT_EQ(border(), "6");
  // The code goes in lParam and the column in wParam, so this gives column 3 the code 2.
  EXPECT_EQ(Send(RPM_SETCOLUMNCODE, 2, 3), 0);
  EXPECT_EQ(border(), "2");
}

TEST_F(RowDoors, TheEditRectangleIsTheCurrentCellsOnlyWhenItCanBeEdited) {
  Open(Definition("", "data(1, \"a\", 5, 2, \"b\", 6)"));
  RPInstance& instance = LaidOut(window);
  ASSERT_EQ(rpSetCurrentRowCol(window, 2, 2), 0);
  platform::Rect cell;
  ASSERT_TRUE(rpGetItemRect(instance, cell, 1, instance.table->columns[2].columnObject, 0));
  int32_t rect[4] = {0, 0, 0, 0};
  EXPECT_EQ(rpGetCurrentEditRect(window, rect), 1);
  // The rectangle is the cell widened by one pixel on each side.
  EXPECT_EQ(std::vector<int32_t>(rect, rect + 4),
            (std::vector<int32_t>{cell.left - 1, cell.top - 1, cell.right + 1, cell.bottom + 1}));
  const struct {
    State state;
    const char* why;
  } refusals[] = {{State::Printing, "drawing"}, {State::QueryMode, "query mode"}, {State::ReadOnly, "read-only"}};
  for (const auto& r : refusals) {
    // Each state is set alone and cleared again, so a refusal can only come from the state named
    // in the message. The array filled with 7 shows that a refused call writes nothing.
    instance.state.Set(r.state);
    int32_t untouched[4] = {7, 7, 7, 7};
    EXPECT_EQ(rpGetCurrentEditRect(window, untouched), 0) << r.why;
    EXPECT_EQ(untouched[0], 7) << r.why;
    instance.state.Clear(r.state);
  }
  // The argument 1 switches drawing off for this purpose and 0 switches it on again; the rectangle
  // is available only after the second call.
  EXPECT_EQ(rpSetDrawFlag(window, 1), 0);
  EXPECT_EQ(rpGetCurrentEditRect(window, rect), 0);
  EXPECT_EQ(rpSetDrawFlag(window, 0), 0);
  EXPECT_EQ(rpGetCurrentEditRect(window, rect), 1);
  EXPECT_EQ(rpGetCurrentEditRect(window, nullptr), -5);
}

// A check box measures its label, radio buttons the chosen button's text and a drop-down its text part beside the
// button: each lies inside the cell, widened by one pixel.
TEST_F(RowDoors, AStyledCellsEditRectangleIsItsEditorsPart) {
  Open(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=40)\n"
      "table(column=(type=char(2) name=size dbname=\"t.size\" values=\"Small\tS/Large\tL/\") "
      "column=(type=char(1) name=active dbname=\"t.active\") "
      "column=(type=char(1) name=tier dbname=\"t.tier\" values=\"Gold\tG/Silver\tS/\") "
      "column=(type=char(1) name=bare dbname=\"t.bare\"))\n"
      "column(name=size band=detail id=1 x=\"0\" y=\"0\" width=\"120\" height=\"20\" tabsequence=10 ddlb.limit=0)\n"
      "column(name=active band=detail id=2 x=\"120\" y=\"0\" width=\"120\" height=\"20\" tabsequence=20 "
      "checkbox.text=\"On\" checkbox.on=\"Y\" checkbox.off=\"N\")\n"
      "column(name=tier band=detail id=3 x=\"240\" y=\"0\" width=\"160\" height=\"20\" tabsequence=30 "
      "radiobuttons.columns=2)\n"
      "column(name=bare band=detail id=4 x=\"0\" y=\"20\" width=\"60\" height=\"20\" tabsequence=40 "
      "checkbox.text=\"\" checkbox.on=\"Y\" checkbox.off=\"N\")\n"
      "data(\"L\", \"Y\", \"S\", \"N\")\n");
  RPInstance& instance = LaidOut(window);
  const auto editRect = [&](int column, platform::Rect& cell) {
    // Takes the cell before moving the current cell there, and gives it back through the parameter
    // so that the caller can compare the two rectangles. The column number is also the index into
    // the table's columns.
    EXPECT_TRUE(
        rpGetItemRect(instance, cell, 0, instance.table->columns[static_cast<std::size_t>(column)].columnObject, 0));
    EXPECT_EQ(rpSetCurrentRowCol(window, 1, column), 0);
    int32_t rect[4] = {0, 0, 0, 0};
    const int found = rpGetCurrentEditRect(window, rect);
    return std::make_pair(found, platform::Rect{rect[0], rect[1], rect[2], rect[3]});
  };
  platform::Rect cell;
  // The drop-down: its text part, without the button at the right.
  auto [found, rect] = editRect(1, cell);
  ASSERT_EQ(found, 1);
  EXPECT_EQ(rect.left, cell.left - 1);
  EXPECT_LT(rect.right, cell.right);
  // The button takes only a small part of the cell, so the text part keeps more than half of the
  // width.
  EXPECT_GT(rect.Width(), cell.Width() / 2);
  // The check box: its label, right of the box.
  std::tie(found, rect) = editRect(2, cell);
  ASSERT_EQ(found, 1);
  EXPECT_GT(rect.left, cell.left);
  EXPECT_LT(rect.Width(), cell.Width() / 2);
  EXPECT_GE(rect.top, cell.top - 1);
  EXPECT_LE(rect.bottom, cell.bottom + 1);
  // Radio buttons: the chosen one, Silver, is the second of two columns.
  std::tie(found, rect) = editRect(3, cell);
  ASSERT_EQ(found, 1);
  // The row's tier is S, the second entry of the code table, so its button stands in the right
  // half of the cell. A rectangle of the first button or of the whole cell would start too far
  // left.
  EXPECT_GT(rect.left, cell.left + cell.Width() / 2);
  EXPECT_LE(rect.right, cell.right + 1);
  // A check box without a label has nothing to measure.
  int32_t untouched[4] = {7, 7, 7, 7};
  ASSERT_EQ(rpSetCurrentRowCol(window, 1, 4), 0);
  EXPECT_EQ(rpGetCurrentEditRect(window, untouched), 0);
  EXPECT_EQ(untouched[0], 7);
}

TEST_F(RowDoors, TheLayoutGivesARowTheHeightTheHostSet) {
  Open(Definition("", "data(1, \"a\", 5, 2, \"b\", 6, 3, \"c\", 7)"));
  ASSERT_EQ(rpSetDetailHeight(window, 2, 2, 30), 0);
  RPInstance& instance = LaidOut(window);
  platform::Rect first, second;
  ASSERT_TRUE(rpGetRowRect(instance, first, 0));
  ASSERT_TRUE(rpGetRowRect(instance, second, 1));
  // The height was given in the object's own units, as this definition does not choose pixels, so
  // it has to be converted before it is compared with a laid-out rectangle.
  EXPECT_EQ(second.Height(), rpUnitsToPixelsY(instance, 30));
  EXPECT_NE(first.Height(), second.Height());
}

TEST_F(RowDoors, AnInsertedRowRepaintsFromTheLastRowDownWhileThatIsInView) {
  std::string many = "data(";
  for (int row = 1; row <= 40; ++row) {
    many += fmt::format("{}{}, \"r\", {}", row > 1 ? ", " : "", row, row);
  }
  many += ")";
  const struct {
    std::string rows;
    bool repaints;
  } cases[] = {{"data(1, \"a\", 5)", true}, {many, false}};  // the last of 40 rows lies below the window
  for (const auto& c : cases) {
    Open(Definition("", c.rows));
    RPInstance& instance = LaidOut(window);
    const platform::Hwnd control = platform::Hwnd::FromParam(window);
    platform::ShowWindow(parent, platform::SW_SHOW);  // hidden windows collect no update region
    platform::ShowWindow(control, platform::SW_SHOW);
    // Showing the windows marks them for repainting. That is cleared here, so that whatever the
    // region holds later was put there by the insertion.
    platform::ValidateRect(control, nullptr);
    const std::int32_t rows = static_cast<std::int32_t>(Send(RPM_ROWCOUNT));
    ASSERT_EQ(Send(RPM_INSERTROW, 0), rows + 1);
    platform::Rect update;
    EXPECT_EQ(platform::GetUpdateRect(control, update), c.repaints) << c.rows;
    if (c.repaints) {
      platform::Rect last;
      // Rows count from 0 here, so the old row count is the index of the row just appended. The
      // repainted area starts at its top and ends at the band's end or the window's, whichever
      // comes first.
      ASSERT_TRUE(rpGetRowRect(instance, last, rows));
      EXPECT_EQ(update.top, last.top);
      EXPECT_EQ(update.bottom, std::min<int>(instance.detail->bottom + 1, platform::GetClientRect(control).bottom));
    }
    // Two controls must not share the parent at the same time, so this one goes before the next
    // case opens its own.
    platform::DestroyWindow(control);
  }
}

TEST_F(RowDoors, DateFormatsWriteTheNamesTheHostGave) {
  Open(
      "release 11.5;\ndetail(height=20)\n"
      "table(column=(type=long name=qty dbname=\"t.qty\") retrieve=\"select qty from t\")\n"
      "compute(band=detail x=\"1\" y=\"2\" height=\"16\" width=\"40\" name=day "
      "expression=\"date('2026-12-28')\" format=\"ddd dddd mmm mmmm\")\n"
      "data(1)\n");
  std::vector<std::u16string> texts;
  const auto table = [&](std::initializer_list<const char*> names) {
    std::vector<const RPChar*> pointers;
    for (const char* name : names) {
      texts.push_back(U(name));
    }
    // Pointers are taken only after the names of this call are stored, and only for those: the day
    // table starts at index 12, behind the twelve months.
    for (std::size_t i = texts.size() - names.size(); i < texts.size(); ++i) {
      pointers.push_back(R(texts[i]));
    }
    return pointers;
  };
  // Has to come before the first table is made. R lends pointers into these strings, and a vector
  // that grows moves them, which would leave the earlier table pointing at freed memory. The two
  // tables need 19 places.
  texts.reserve(64);
  const auto shortMonths = table({"Jan", "Feb", "Mar", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"});
  const auto days = table({"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"});
  EXPECT_EQ(Item(1, 1001), "Mon Monday Dec December");
  // The tables go along without a length, so each must be complete, starting with January or
  // Sunday. The first is for the short month names and the last for the full day names, so only
  // mmm and dddd change their text.
  EXPECT_EQ(rpSetDateNames(window, shortMonths.data(), nullptr, nullptr, days.data()), 0);
  EXPECT_EQ(Item(1, 1001), "Mon Montag Dez December") << "a missing table keeps the English names of its kind";
  EXPECT_EQ(rpSetDateNames(window, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(Item(1, 1001), "Mon Monday Dec December");
  EXPECT_EQ(rpSetDateNames(0, nullptr, nullptr, nullptr, nullptr), -5);
}

TEST_F(RowDoors, SmallDoorsOfTheObject) {
  Open(Definition("", "data(1, \"a\", 5)"));
  RPInstance& instance = InstanceOf(window);
  const RPChar* text = rpGetMessageText(window);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text[0], 0) << "no operation left a message";
  EXPECT_EQ(rpGetMessageText(0), nullptr);
  EXPECT_EQ(rpSetRowManagerArg(window, 42), 0);
  EXPECT_EQ(instance.rowManagerArg, 42);
  // The argument stays stored until this message uses it, and is back at 0 afterwards, so it has
  // to be set again before each reset that needs it.
  EXPECT_EQ(Send(RPM_RESETROWS), 0);
  EXPECT_EQ(instance.rowManagerArg, 0) << "the reset takes the argument";
  EXPECT_EQ(rpSetRowManagerArg(0, 1), -5);
}

}  // namespace
}  // namespace rp::testing
