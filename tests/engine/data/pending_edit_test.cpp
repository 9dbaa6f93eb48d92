// The row operations and the edit in progress, through the doors a host uses: a text waiting in the current
// cell's editor goes into its own row before a sort, a filter, an insert or a delete moves the rows.

#include <optional>
#include <string>

#include "engine/api/engine_fixture.h"
#include "recordpane/control.h"
#include "recordpane/messages.h"
#include "recordpane/recordpane.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"
#include "support/host_text.h"

namespace rp::testing {
namespace {

// Rows of 40 pixels (id, name): (1, "b"), (2, "a"), (3, "c").
constexpr std::string_view kDefinition = R"(release 11.5;
detail(height=40)
table(column=(type=long name=id dbname="t.id") column=(type=char(10) name=name dbname="t.name")
 retrieve="select id, name from t" update="t")
column(band=detail id=1 x="10" y="4" height="20" width="60" tabsequence=10 name=id)
column(band=detail id=2 x="80" y="4" height="20" width="100" tabsequence=20 name=name)
data(1, "b", 2, "a", 3, "c")
)";

class PendingEdit : public EngineFixture {
 protected:
  void Open(int height) {
    const std::u16string text = U(kDefinition);
    RPChar error[256] = {0};
    ::RPObject object = rpCompile(R(text), error, 256, nullptr);
    ASSERT_NE(object, nullptr);
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    window = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD, 0, 0, 400, height, H(parent), 7, nullptr, object);
    ASSERT_NE(window, 0u);
  }
  RPLResult Send(unsigned message, RPWParam wParam = 0, RPLParam lParam = 0) const {
    return rpwSendMessage(window, message, wParam, lParam);
  }
  RPLResult SendText(unsigned message, const std::u16string& text) const {
    return Send(message, 0, reinterpret_cast<RPLParam>(text.c_str()));
  }
  std::string Item(int row, int column) const {
    RPChar text[64] = {0};
    const int code = rpGetItemStringLong(window, row, column, text, 64, RP_BUFFER_PRIMARY, 0);
    if (code != 0) return "!" + std::to_string(code);
    return S(text);
  }
  // The names of the rows, in order, each with its id: "1b 2a 3c".
  std::string Rows() const {
    std::string out;
    const auto count = static_cast<int>(Send(RPM_ROWCOUNT));
    for (int row = 1; row <= count; ++row) out += (row > 1 ? " " : "") + Item(row, 1) + Item(row, 2);
    return out;
  }
  // Types `text` into the name cell of `row` without accepting it.
  void TypeName(int row, const std::string& text) {
    ASSERT_EQ(rpSetCurrentRowCol(window, row, 2), 0);
    const std::u16string units = U(text);
    ASSERT_EQ(rpSetCurrentText(window, R(units)), 0);
  }

  RPHwnd window = 0;
};

TEST_F(PendingEdit, TheTextWaitingInTheEditorGoesIntoItsOwnRowBeforeTheRowsMove) {
  struct Case {
    const char* what;
    int editedRow;
    unsigned message;  // sent with `text` (a sort or filter text) or `row`, then the operation itself
    const char* text;
    unsigned operation;
    RPLParam row;
    const char* rows;  // after the operation and one more accept
  } cases[] = {
      {"sort", 1, RPM_SETSORT, "id d", RPM_SORT, 0, "3c 2a 1typed"},
      {"filter", 2, RPM_SETFILTER, "id <> 1", RPM_FILTER, 0, "2typed 3c"},
      {"insert above", 1, 0, nullptr, RPM_INSERTROW, 1, "!-6!-6 1typed 2a 3c"},
      {"delete above", 2, 0, nullptr, RPM_DELETEROW, 1, "2typed 3c"},
      {"delete below", 1, 0, nullptr, RPM_DELETEROW, 3, "1typed 2a"},
  };
  for (const Case& c : cases) {
    Open(300);
    TypeName(c.editedRow, "typed");
    if (c.message != 0) {
      ASSERT_GE(SendText(c.message, U(c.text)), 0) << c.what;
    }
    Send(c.operation, 0, c.row);
    // Whatever the editor still holds goes into the current cell now.
    EXPECT_EQ(Send(RPM_ACCEPTTEXT), 1) << c.what;
    EXPECT_EQ(Rows(), c.rows) << c.what;
  }
}

}  // namespace
}  // namespace rp::testing
