// Call-in slots that do more than forward: a control rebuilt from a state image in its template's place, the
// display text of an item, the reset and the preview mark, the right-to-left switch and the editor children.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "engine/control/create_window.h"
#include "engine/core/generator_records.h"
#include "engine/core/host_call_in.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/object_walk.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/query_criteria.h"
#include "engine/data/query_mode.h"
#include "engine/data/retrieve_statement.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/dialogs/criteria_grid.h"
#include "engine/gobs/object_record.h"
#include "engine/web/web_page_fixture.h"
#include "platform/window/message_queue.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "recordpane/callin.h"
#include "recordpane/control.h"
#include "recordpane/database.h"
#include "recordpane/messages.h"
#include "recordpane/recordpane.h"
#include "recordpane/script.h"
#include "recordpane/window.h"
#include "runtime/files/text_encoding.h"
#include "runtime/script/script_context.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

// Three rows whose ids stand in the order 3, 1, 2, so a row number is never its id. Later tests
// count on this: "id > 1" keeps two rows of the three, "id = 2" is found in row 3, and row 3 has
// nulls in Name and Amount. Only Amount has a format, and Name is spelt with a capital to try
// lookups that ignore case. A change here moves the expected numbers in many tests below.
constexpr const char* kDefinition =
    "release 11.5;\nrecordpane(units=1)\nheader(height=0)\ndetail(height=20)\nsummary(height=0)\nfooter(height=0)\n"
    "table(column=(type=long name=id dbname=\"t.id\" key=yes) column=(type=char(40) name=Name dbname=\"t.name\")"
    " column=(type=decimal(2) name=Amount dbname=\"t.amount\"))\n"
    "column(band=detail id=1 x=\"0\" y=\"0\" height=\"16\" width=\"40\" name=id tabsequence=10)\n"
    "column(band=detail id=2 x=\"50\" y=\"0\" height=\"16\" width=\"100\" name=Name tabsequence=20)\n"
    "column(band=detail id=3 x=\"160\" y=\"0\" height=\"16\" width=\"80\" name=Amount format=\"#,##0.00\" "
    "tabsequence=32766)\n"
    "data(3 \"B & Co\" 1234.5 1 \"plain\" -7 2 null null)\n";

// Only the pointer's type changes and nothing is copied, so a string passed through here must
// outlive the call that reads it. For that reason the tests keep built strings in named variables
// and pass only literals directly.
const RPChar* R(const char16_t* text) {
  return reinterpret_cast<const RPChar*>(text);
}

// A null pointer and an empty text both come back as an empty string. Where the difference
// matters, a test checks the pointer itself before it calls this.
std::u16string Units(const RPChar* text) {
  return text != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

// The tests call the engine through two function tables, s and x, as a host would, and look into
// the RPInstance behind a handle where a slot has no way to show its effect. In these slots the
// return value tells whether the call was handled, while the outcome comes through an out
// parameter. Out parameters are therefore preset to odd values such as 5, 7 or 99, so that a slot
// that writes nothing is noticed.
class CallinSlots : public EngineFixture {
 protected:
  // Each interface is released through its own table, and before the base class tears down, so
  // that the engine is still up when the two objects go.
  void TearDown() override {
    if (s != nullptr) s->table->Release(s);
    if (x != nullptr) x->table->Release(x);
    EngineFixture::TearDown();
  }

  // A compiled instance on a control window of the host at the given place.
  InstanceHandle Control(int left, int top, platform::Hwnd* window = nullptr, const std::string& text = kDefinition) {
    Compiled compiled = Compile(text);
    EXPECT_TRUE(compiled.instance) << compiled.error;
    // A helper that returns a value cannot use the ASSERT macros, which return void. It records
    // the failure with EXPECT and answers 0, and callers that depend on the handle check it or
    // fail at their next step.
    if (!compiled.instance) return 0;
    // The compiled instance moves into the engine's keeping and only its handle is left here. The
    // handle goes into the fixture's list, so a test does not free what this helper made.
    const InstanceHandle handle = AdoptInstance(std::move(compiled.instance));
    handles.push_back(handle);
    RPCreateWindowArgs args;
    args.style = platform::WS_CHILD | platform::WS_VISIBLE;
    args.x = left;
    args.y = top;
    args.width = 260;
    args.height = 90;
    args.parent = parent;
    // The rebuilt control is later expected to carry this same child id, 7, taken over from its
    // template.
    args.id = 7;
    // The handle is returned even when no window could be made. A test that needs the window
    // passes the pointer and asserts on what it receives.
    const platform::Hwnd made = rpCreateControlWindow(*ResolveInstance(handle), args);
    EXPECT_TRUE(made);
    if (window != nullptr) *window = made;
    return handle;
  }

  std::u16string DisplayText(InstanceHandle handle, int row, int column, std::int32_t* status) {
    // The buffer starts zeroed, so a slot that writes no text yields an empty string and not
    // leftover units. Row and column both count from 1, and the outcome of the lookup is left in
    // status for the caller to compare.
    RPChar text[64] = {};
    s->table->GetItemDataEx(s, O(handle), row, column, text, 64, 0, 0, status);
    return Units(text);
  }

  // Both tables are made afresh for each test, since the framework constructs a new fixture object
  // for every one.
  IKF_RP_SemanticFunctions* s = CreateSemanticFunctions();
  IKF_RP_ExternalFunctions* x = CreateExternalFunctions();
};

TEST_F(CallinSlots, ARebuiltControlTakesItsTemplatesPlaceAndZOrderAndTheHostObjectStandsForIt) {
  // The template is the middle one of three siblings, each at a different place, so that it has a
  // neighbour in front of it in the z-order. With a single window, a rebuilt control put at the
  // front or at the back could not be told from one put in the right place.
  platform::Hwnd below, templateWindow, above;
  Control(5, 5, &below);
  const InstanceHandle old = Control(30, 120, &templateWindow);
  Control(60, 20, &above);
  ASSERT_TRUE(below && templateWindow && above);
  // The neighbour is read before the rebuild. Afterwards the new control stands between this
  // window and the template, so the template's own previous window would no longer be the one to
  // compare with.
  const platform::Hwnd before = platform::GetWindow(templateWindow, platform::GW_HWNDPREV);
  ASSERT_TRUE(before);

  void* image = nullptr;
  std::int32_t saved = 0, length = 0;
  // The image is memory handed out by the engine. It has to last until CreateRecordpane has read
  // it, and goes back through FreeMemory at the end of the test.
  ASSERT_EQ(s->table->SaveStateToBlob(s, O(old), &image, &saved, &length), 1);
  ASSERT_NE(image, nullptr);

  RPScriptContext* script = rpScriptContextCreate();
  const std::uintptr_t hostObject = rpScriptHostObjectCreate(script);
  RPStorageHandle storage = nullptr;
  ::RPObject made = nullptr;
  RPHwnd madeWindow = 0;
  std::int32_t result = 0;
  // The rebuild takes the image with its length, the script context, the host object and a value
  // of the host's, here 42. Window, instance and value are looked up again below in the host
  // object's binding, which shows that all three were passed on.
  ASSERT_EQ(s->table->CreateRecordpane(s, O(old), 0, image, length, 0, script, static_cast<intptr_t>(hostObject), 42,
                                       &storage, &made, &madeWindow, &result),
            1);
  ASSERT_GE(result, 0);
  ASSERT_NE(made, nullptr);
  const platform::Hwnd rebuilt = platform::Hwnd::FromParam(static_cast<std::uintptr_t>(madeWindow));
  ASSERT_TRUE(rebuilt);

  // Same parent and rectangle as the template, directly behind the window that stood before it.
  EXPECT_EQ(platform::GetParent(rebuilt), parent);
  const platform::Rect want = platform::GetWindowRect(templateWindow);
  const platform::Rect got = platform::GetWindowRect(rebuilt);
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.top, want.top);
  EXPECT_EQ(got.Width(), want.Width());
  EXPECT_EQ(got.Height(), want.Height());
  EXPECT_EQ(platform::GetWindow(rebuilt, platform::GW_HWNDPREV), before);
  EXPECT_EQ(platform::GetWindowLongPtr(rebuilt, platform::GWLP_ID), 7);

  // The rows came with it, and the host's script object now stands for the new control.
  std::int32_t rows = 0;
  EXPECT_EQ(s->table->RowCount(s, made, &rows), 1);
  EXPECT_EQ(rows, 3);
  // The public object pointer and the internal handle are the same number under two types, so a
  // cast is enough to reach the instance behind an object that a slot returned.
  RPInstance* instance = ResolveInstance(reinterpret_cast<InstanceHandle>(made));
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->events.hostObject, hostObject);
  const runtime::HostObject* bound = reinterpret_cast<runtime::ScriptContext*>(script)->FindHostObject(hostObject);
  ASSERT_NE(bound, nullptr);
  ASSERT_TRUE(bound->control.has_value());
  EXPECT_EQ(bound->control->window, static_cast<std::uintptr_t>(madeWindow));
  EXPECT_EQ(bound->control->instance, reinterpret_cast<std::uintptr_t>(made));
  EXPECT_EQ(bound->control->value, 42);
  // Setting RP_KEEP_PICTURES to a folder makes the test also paint the rebuilt control and its
  // template there, for comparison by eye. Without the variable nothing is painted and the test
  // checks the same otherwise.
  if (const char* keep = std::getenv("RP_KEEP_PICTURES")) {
    EXPECT_EQ(rpPaintToPng(madeWindow, (std::string(keep) + "/rebuilt.png").c_str()), 1);
    EXPECT_EQ(rpPaintToPng(H(templateWindow), (std::string(keep) + "/template.png").c_str()), 1);
  }

  // This object was made by the slot and not by Control, so it is not in the fixture's list and
  // the test frees it. The storage and the object go first and the script context last, because
  // both were made with that context.
  rpReleaseStorage(storage);
  rpFree(made);
  x->table->FreeMemory(x, O(old), image);
  rpScriptContextFree(script);
}

// The application server's recording libraries, loaded under the names the send opens, so that the send finds
// them.
class LoadedServer {
 public:
  // RTLD_NOW resolves every symbol while loading, so a library with a missing symbol fails here,
  // where Loaded() reports it, and not in the middle of a send. RTLD_LOCAL keeps the symbols out
  // of the lookup of libraries loaded later.
  LoadedServer()
      : dispatch_(::dlopen(RP_SERVER_LIBRARIES "/whole/libvdispatch.so", RTLD_NOW | RTLD_LOCAL)),
        decimals_(::dlopen(RP_SERVER_LIBRARIES "/whole/libvcs.so", RTLD_NOW | RTLD_LOCAL)) {}
  // The object owns two library handles. A copy would close each of them a second time, so copying
  // is ruled out.
  LoadedServer(const LoadedServer&) = delete;
  LoadedServer& operator=(const LoadedServer&) = delete;
  ~LoadedServer() {
    // Either library may have failed to open while the other succeeded, so each handle is tested
    // by itself before it is closed.
    for (void* handle : {dispatch_, decimals_}) {
      if (handle != nullptr) ::dlclose(handle);
    }
  }
  bool Loaded() const { return dispatch_ != nullptr && decimals_ != nullptr; }

 private:
  void* dispatch_;
  void* decimals_;
};

TEST_F(CallinSlots, ASendTellsTheHostsScriptWhoseResultsTheServerTakes) {
  // Declared first so that it is destroyed last: the libraries stay loaded until everything else
  // in the test body has gone.
  const LoadedServer server;
  ASSERT_TRUE(server.Loaded()) << ::dlerror();
  const std::string record = ::testing::TempDir() + "callin_send_record.txt";
  // A record left by an earlier run could satisfy the search below even if this send wrote
  // nothing, so it is removed first.
  std::remove(record.c_str());
  ::setenv("RP_SERVER_RECORD", record.c_str(), 1);
  RPScriptContext* script = rpScriptContextCreate();
  const std::u16string text = runtime::Utf8ToUtf16(kDefinition);
  // The object is compiled with the script context, and the host object made below belongs to the
  // same one. The sender is later asked of that context: 0 before the send, the host object's
  // number after it.
  const ::RPObject object = ::rpCompile(R(text.c_str()), nullptr, 0, script);
  ASSERT_NE(object, nullptr);
  RPCreateWindowArgs args;
  args.style = platform::WS_CHILD;
  args.width = 260;
  args.height = 90;
  args.parent = parent;
  const platform::Hwnd window = rpCreateControlWindow(*ResolveInstance(reinterpret_cast<InstanceHandle>(object)), args);
  ASSERT_TRUE(window);
  const std::uintptr_t hostObject = rpScriptHostObjectCreate(script);
  RPScriptRoot* root = rpCreateObjectStorage(H(window), hostObject, script);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(rpScriptResultsSender(script), 0u);

  // Preset to -1 so that the 0 expected below must have been written by the call.
  std::int32_t result = -1;
  ASSERT_EQ(s->table->SendResultSetToServer(s, object, 0, &result), 1);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(rpScriptResultsSender(script), hostObject);
  std::ifstream calls(record);
  const std::string sent((std::istreambuf_iterator<char>(calls)), std::istreambuf_iterator<char>());
  EXPECT_NE(sent.find("VorEndResults 3"), std::string::npos) << sent;
  ::unsetenv("RP_SERVER_RECORD");
  // The root and the object were made with the script context, so both are let go before the
  // context is. None of them is in the fixture's list.
  rpScriptRootFree(root);
  rpFree(object);
  rpScriptContextFree(script);
}

// A composite's nested report named by the host is the child of its first row, made on demand (the composite has
// no rows before a retrieve: it gets its row of null items), the same child each time it is asked.
TEST_F(CallinSlots, ACompositesNestedReportIsFoundByNameAsTheChildOfItsFirstRow) {
  std::ifstream file(std::string(RECORDPANE_SOURCE_DIR) + "/examples/composite.rps");
  const std::string definition((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::u16string text = runtime::Utf8ToUtf16(definition);
  const ::RPObject object = ::rpCompile(R(text.c_str()), nullptr, 0, nullptr);
  ASSERT_NE(object, nullptr);
  const std::u16string examples = runtime::Utf8ToUtf16(std::string(RECORDPANE_SOURCE_DIR) + "/examples");
  // The folder is set before the first lookup, because a nested report is made only when it is
  // asked for by name.
  ASSERT_EQ(rpSetLibrary(object, R(examples.c_str())), 0);
  // Both out parameters start with values that cannot be right: the address of a local variable
  // and a window number of 77. A name that leads to no nested report is still a handled call, so
  // the slot answers 1 and has to write null over the first and 0 over the second.
  const auto find = [&](const char16_t* name) {
    ::RPObject child = reinterpret_cast<::RPObject>(&child);
    RPHwnd window = 77;
    EXPECT_EQ(s->table->FindNestedReport(s, object, R(name), &child, &window), 1) << A(name);
    EXPECT_EQ(window, RPHwnd{0}) << "a nested child has no window of its own";
    return child;
  };
  // The described text belongs to the engine's allocator. It is copied into a string first and
  // then given back with rpStgFree.
  const auto firstColumn = [&](::RPObject child) {
    RPChar* described = nullptr;
    EXPECT_EQ(s->table->rpDescribe(s, child, R(u"#1.name"), &described), 1);
    const std::u16string name = Units(described);
    rpStgFree(described);
    return name;
  };
  const ::RPObject stock = find(u"Stock");
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(firstColumn(stock), u"category");
  const ::RPObject orders = find(u"orders");
  ASSERT_NE(orders, nullptr);
  EXPECT_EQ(firstColumn(orders), u"id");
  // Asked for as "Stock" above and as "stock" here, the report is found regardless of case.
  // Comparing pointers shows that the second lookup returned the existing child and did not make
  // another.
  EXPECT_EQ(find(u"stock"), stock);
  std::int32_t rows = 0;
  EXPECT_EQ(s->table->RowCount(s, object, &rows), 1);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(s->table->RowCount(s, stock, &rows), 1);
  EXPECT_EQ(rows, 0) << "not retrieved";
  EXPECT_EQ(find(u"title"), nullptr) << "a text object";
  EXPECT_EQ(find(u"nosuch"), nullptr);
  // A retrieve of the composite keeps its one row, and the host is handed the same child for it.
  const std::u16string shop = examples + u"/shop.sql";
  RPDbTransaction transaction = rpOpenTransaction(R(shop.c_str()), nullptr, 0);
  ASSERT_NE(transaction, nullptr);
  // The transaction stays open until after the object that uses it has been freed, and is closed
  // as the last step of the test.
  ASSERT_EQ(rpSetTransaction(object, transaction), 1);
  EXPECT_EQ(rpRetrieveRows(object, 0, nullptr, 0), 1);
  EXPECT_EQ(find(u"stock"), stock);
  EXPECT_EQ(s->table->RowCount(s, object, &rows), 1);
  EXPECT_EQ(rows, 1);
  // The child is the composite's: the host cannot free it, and it goes with the composite.
  EXPECT_EQ(rpFree(stock), 0);
  EXPECT_EQ(s->table->RowCount(s, stock, &rows), 1);
  EXPECT_EQ(rpFree(object), 1);
  // The composite has just been freed and took its child along, so the old child handle is now
  // stale. The slot answers 0 for it, where the same call answered 1 two lines earlier.
  EXPECT_EQ(s->table->RowCount(s, stock, &rows), 0);
  rpCloseTransaction(transaction);
}

TEST_F(CallinSlots, TheDisplayTextOfAnItemGoesThroughItsColumnsOwnFormat) {
  const InstanceHandle handle = Control(0, 0);
  std::int32_t status = 5;
  // With the format "#,##0.00" the stored 1234.5 is padded to two decimals and grouped, giving
  // "1,234.50". The -7 of row 2 becomes "-7.00" by the same rule.
  EXPECT_EQ(DisplayText(handle, 1, 3, &status), u"1,234.50");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(DisplayText(handle, 2, 3, &status), u"-7.00");
  // A null amount has no text; a column without a format shows through its type's default.
  DisplayText(handle, 3, 3, &status);
  EXPECT_EQ(status, -6);
  std::int32_t out = 0;
  // The text holds a letter outside ASCII and a tab. Reading it back unchanged shows that column
  // 2, which has no format, neither converts nor cuts either of them.
  ASSERT_EQ(s->table->SetItemFromText(s, O(handle), 2, 2, 0, R(u"\u00C4rger\tTab"), &out), 1);
  EXPECT_EQ(DisplayText(handle, 2, 2, &status), u"\u00C4rger\tTab");
  // The display length counts the formatted text and its terminator.
  std::int32_t length = 0;
  EXPECT_EQ(x->table->GetItemDisplayTextLength(x, O(handle), 1, 3, 0, 0, &length), 1);
  // "1,234.50" is 8 units long, and the terminator makes 9, which is the size of buffer a host
  // needs for this item.
  EXPECT_EQ(length, 9);
}

TEST_F(CallinSlots, ResetFiltersAndSortsTheRowsAgainAndThePreviewMarkShowsPages) {
  platform::Hwnd window;
  const InstanceHandle handle = Control(0, 0, &window);
  RPInstance& instance = *ResolveInstance(handle);
  std::int32_t out = 0;
  RPChar* error = nullptr;
  ASSERT_EQ(s->table->rpModify(s, O(handle), R(u"recordpane.table.filter='id > 1'"), &error), 1);
  EXPECT_EQ(error, nullptr);
  EXPECT_EQ(s->table->RowCount(s, O(handle), &out), 1);
  EXPECT_EQ(out, 3);  // the filter text alone filters nothing yet
  // Reset is what applies the filter. Of the ids 3, 1 and 2 the condition keeps 3 and 2, so two
  // rows stay and the row with id 1 moves to the filtered ones.
  EXPECT_EQ(s->table->Reset(s, O(handle)), 1);
  EXPECT_EQ(s->table->RowCount(s, O(handle), &out), 1);
  EXPECT_EQ(out, 2);
  EXPECT_EQ(s->table->FilteredCount(s, O(handle), &out), 1);
  EXPECT_EQ(out, 1);
  EXPECT_EQ(s->table->Reset(s, nullptr), 0);

  EXPECT_FALSE(instance.state.Has(State::PrintPreview));
  out = 5;
  EXPECT_EQ(s->table->MarkPreview(s, O(handle), &out), 1);
  EXPECT_EQ(out, 0);
  EXPECT_TRUE(instance.state.Has(State::PrintPreview));
  // Unlike the slots below that leave their out parameter alone when there is no object, this one
  // answers 0 and still writes a code, -13, over the 0 of the call before.
  EXPECT_EQ(s->table->MarkPreview(s, nullptr, &out), 0);
  EXPECT_EQ(out, -13);
}

TEST_F(CallinSlots, RightToLeftReachesTheStyleWordTheWindowAndEveryColumnObject) {
  platform::Hwnd window;
  const InstanceHandle handle = Control(0, 0, &window);
  RPInstance& instance = *ResolveInstance(handle);
  // Counts the columns that have the flag. The callback answers false every time, so the walk does
  // not stop at a first match. The result is -1 unless exactly three columns were met, which keeps
  // an expected 0 from passing merely because the walk found no columns.
  const auto columnsRightToLeft = [&] {
    int on = 0, columns = 0;
    rpFindObjectIf(instance, [&](RPInstance&, RPObjectRecord& record) {
      if (record.kind == ObjectKind::Column) {
        ++columns;
        on += record.flags.Has(ObjectFlag::RightToLeft) ? 1 : 0;
      }
      return false;
    });
    return columns == 3 ? on : -1;
  };
  // 0x101 has a low byte of 1 and switches the direction on. Further down, 0x100 is just as far
  // from zero but its low byte is 0, so it switches the direction off.
  ASSERT_EQ(x->table->SetRightToLeft(x, O(handle), 0x101, 0), 1);  // only the low byte counts
  EXPECT_NE(instance.style.Bits() & 0x800u, 0u);
  // The mask covers three style bits. Comparing with the whole mask demands that all three are
  // set, and the check after switching off demands that none of them is left.
  EXPECT_EQ(platform::GetWindowLongPtr(window, platform::GWL_EXSTYLE) & 0x7000, 0x7000);
  EXPECT_EQ(columnsRightToLeft(), 3);
  std::uint32_t style = 0;
  EXPECT_EQ(x->table->GetStyleWord(x, O(handle), &style, 0), 1);
  EXPECT_NE(style & 0x800u, 0u);

  ASSERT_EQ(x->table->SetRightToLeft(x, O(handle), 0x100, 0), 1);
  EXPECT_EQ(instance.style.Bits() & 0x800u, 0u);
  EXPECT_EQ(platform::GetWindowLongPtr(window, platform::GWL_EXSTYLE) & 0x7000, 0);
  EXPECT_EQ(columnsRightToLeft(), 0);
  EXPECT_EQ(x->table->SetRightToLeft(x, nullptr, 1, 0), 0);
}

TEST_F(CallinSlots, TheEditorChildrenAreCountedAndListedByWindowAndByName) {
  platform::Hwnd window;
  const InstanceHandle handle = Control(0, 0, &window);
  std::int32_t out = 0;
  // The current row and column are set first so that the Name cell has an editor. The count asked
  // for next is expected to be at least 1.
  ASSERT_EQ(s->table->SetCurrentRowNumber(s, O(handle), 1, &out), 1);
  ASSERT_EQ(s->table->SetCurrentColumnNumber(s, O(handle), 2, &out), 1);
  std::int16_t count = -1;
  ASSERT_EQ(x->table->CountEditChildWindows(x, O(handle), &count), 1);
  ASSERT_GE(count, 1);
  // A host sizes its arrays by the count, so the list slots must write exactly that many entries.
  // One extra entry with a known value, 77 for windows and null for names, shows whether a slot
  // wrote past the count.
  std::vector<RPHwnd> windows(static_cast<std::size_t>(count) + 1, RPHwnd{77});
  std::vector<const ::RPChar*> names(static_cast<std::size_t>(count) + 1, nullptr);
  EXPECT_EQ(x->table->ListEditChildWindows(x, O(handle), windows.data()), 1);
  EXPECT_EQ(x->table->ListEditChildObjects(x, O(handle), names.data()), 1);
  EXPECT_EQ(windows.back(), RPHwnd{77});  // as many entries as counted, no more
  EXPECT_EQ(names.back(), nullptr);
  bool nameSeen = false;
  for (std::int16_t i = 0; i < count; ++i) {
    EXPECT_EQ(platform::GetParent(
                  platform::Hwnd::FromParam(static_cast<std::uintptr_t>(windows[static_cast<std::size_t>(i)]))),
              window);
    // The definition spells the column "Name", but the listed object name is in lower case.
    nameSeen = nameSeen || Units(names[static_cast<std::size_t>(i)]) == u"name";
  }
  EXPECT_TRUE(nameSeen);
  count = 9;
  // Without an object the call is not handled and the count keeps its 9. The last check is the
  // other case: a live object with a null array is handled, and answers 1.
  EXPECT_EQ(x->table->CountEditChildWindows(x, nullptr, &count), 0);
  EXPECT_EQ(count, 9);
  EXPECT_EQ(x->table->ListEditChildWindows(x, O(handle), nullptr), 1);
}

TEST_F(CallinSlots, TheWebGeneratorsWordsAreKeptAsTheSlotsSetThem) {
  const InstanceHandle handle = Control(0, 0);
  RPInstance& instance = *ResolveInstance(handle);
  intptr_t word = -1;
  ASSERT_EQ(x->table->SetHTMLGenRuntimeWord3(x, O(handle), 12), 1);
  ASSERT_EQ(x->table->GetHTMLGenRuntimeWord3(x, O(handle), &word), 1);
  EXPECT_EQ(word, 12);
  // Node ids stay sorted; a removal takes the first equal entry only.
  for (const std::int32_t id : {5, 2, 9, 5, 7}) ASSERT_EQ(x->table->AddWebNodeId(x, O(handle), id), 1);
  ASSERT_EQ(x->table->RemoveWebNodeId(x, O(handle), 5), 1);
  ASSERT_EQ(x->table->RemoveWebNodeId(x, O(handle), 4), 1);
  const RPHTMLGenRuntime* runtime = instance.generators->htmlGen->runtime.get();
  ASSERT_NE(runtime, nullptr);
  ASSERT_TRUE(runtime->keptRowList.has_value());
  EXPECT_EQ(std::vector<std::int32_t>(runtime->keptRowList->begin(), runtime->keptRowList->end()),
            (std::vector<std::int32_t>{2, 5, 7, 9}));
  ASSERT_EQ(x->table->SetWebNodeText(x, O(handle), R(u"node & \u00FC")), 1);
  EXPECT_EQ(runtime->keptBlock, std::optional<std::u16string>(u"node & \u00FC"));
  ASSERT_EQ(x->table->SetWebNodeText(x, O(handle), R(u"")), 1);
  EXPECT_FALSE(runtime->keptBlock.has_value());
  // The graph-image callback of word 21, and the sample-data switch.
  const RPGraphImageFunc image = [](intptr_t, const unsigned char*, int64_t, const ::RPChar*, int32_t, ::RPChar*,
                                    int32_t) -> int32_t { return 0; };
  // The callback travels as a plain integer word holding the function's address, and a word of 0
  // takes it out again.
  ASSERT_EQ(x->table->SetHTMLGenRuntimeWord21(x, O(handle), reinterpret_cast<intptr_t>(image)), 1);
  EXPECT_TRUE(static_cast<bool>(runtime->graphImageCallback));
  ASSERT_EQ(x->table->SetHTMLGenRuntimeWord21(x, O(handle), 0), 1);
  EXPECT_FALSE(static_cast<bool>(runtime->graphImageCallback));
  ASSERT_EQ(x->table->SetGraphSampleData(x, O(handle), 1), 1);
  EXPECT_TRUE(instance.state.Has(State::GraphSampleData));
  ASSERT_EQ(x->table->SetGraphSampleData(x, O(handle), 0), 1);
  EXPECT_FALSE(instance.state.Has(State::GraphSampleData));
  // Two objects that cannot work are tried: null, and the address of a local variable that was
  // never an object. Both must answer 0, so a slot has to recognise a handle as one of its own
  // before it uses it.
  for (auto* none : {static_cast<::RPObject>(nullptr), reinterpret_cast<::RPObject>(&word)}) {
    EXPECT_EQ(x->table->AddWebNodeId(x, none, 1), 0);
    EXPECT_EQ(x->table->GetHTMLGenRuntimeWord3(x, none, &word), 0);
    EXPECT_EQ(x->table->SetGraphSampleData(x, none, 1), 0);
  }
}

TEST_F(CallinSlots, TheScriptFileSlotTakesItsOptionsFromTwoBytes) {
  const std::string path = ::testing::TempDir() + "callin_slots.js";
  const std::u16string name(path.begin(), path.end());
  std::int32_t out = 5;
  ASSERT_EQ(x->table->rpGenJSFile(x, R(name.c_str()), 0x05, 0, &out), 1);
  EXPECT_EQ(out, 0);
  std::string text;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char chunk[4096];
    // The script may be longer than one chunk, so reading goes on until fread returns 0 and the
    // pieces are joined before the searches, which could otherwise miss a name that lies across
    // two chunks.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
    std::fclose(file);
  }
  EXPECT_NE(text.find("function HTRP_RecordpaneClass("), std::string::npos);
  EXPECT_NE(text.find("function RP_FormatNumber("), std::string::npos);
  EXPECT_EQ(text.find("function RP_DateClass("), std::string::npos);
  EXPECT_EQ(text.find("function RP_WordCap("), std::string::npos);
  std::remove(path.c_str());
  out = 5;
  // Without a name the call itself is not handled and answers 0, yet it still writes -1. A name in
  // a folder that does not exist is handled: the slot answers 1 and the failure, -2, is only in
  // the out parameter.
  EXPECT_EQ(x->table->rpGenJSFile(x, nullptr, 1, 0, &out), 0);
  EXPECT_EQ(out, -1);
  const std::u16string missing = u"/no/such/folder/file.js";
  EXPECT_EQ(x->table->rpGenJSFile(x, R(missing.c_str()), 1, 0, &out), 1);
  EXPECT_EQ(out, -2);
  EXPECT_EQ(x->table->rpGenJSFile(x, R(u""), 1, 0, &out), 1);
  EXPECT_EQ(out, -3);
}

TEST_F(CallinSlots, TheExpressionDialogAnswersMinusNineWithoutAControl) {
  InstanceHandle handle = 0;
  NewInstance(&handle);
  std::int32_t out = 5;
  EXPECT_EQ(x->table->ModifyExpressionDialog(x, O(handle), 0, 0, 0, 0, &out), 1);
  EXPECT_EQ(out, -9);
  EXPECT_EQ(x->table->ModifyExpressionDialog(x, nullptr, 0, 0, 0, 0, &out), 0);
}

// The definition of the tests with a retrieve statement, as the criteria of a retrieve are asked for.
std::string WithRetrieve() {
  std::string definition = kDefinition;
  const std::string table = " column=(type=decimal(2) name=Amount dbname=\"t.amount\"))";
  // The statement has to stand inside the table clause, so the clause's last column is replaced
  // together with its closing parenthesis. The searched text must match the definition character
  // for character. If it did not, find would return npos and replace would throw
  // std::out_of_range.
  definition.replace(definition.find(table), table.size(),
                     " column=(type=decimal(2) name=Amount dbname=\"t.amount\")"
                     " retrieve=\"select id, name, amount from t\")");
  return definition;
}

TEST_F(CallinSlots, ACriteriaFormsCriteriaBecomeTheTargetsRememberedCriteria) {
  const std::string definition = WithRetrieve();
  const InstanceHandle form = Control(0, 0, nullptr, definition);
  const InstanceHandle target = Control(0, 100);
  RPInstance& formInstance = *ResolveInstance(form);
  RPInstance& targetInstance = *ResolveInstance(target);
  // ModifyRequest answers an error text, or nothing when the change was accepted, so an empty
  // result is the good case here. This form carries a retrieve statement and the target does not.
  const auto refused = formInstance.presentation->ModifyRequest(u"recordpane.querymode=yes");
  ASSERT_FALSE(refused.has_value()) << A(refused.value_or(u""));
  ASSERT_TRUE(formInstance.state.Has(State::QueryMode));
  // Nothing typed yet: no criteria are remembered.
  targetInstance.rememberedCriteria = u"old";
  ASSERT_EQ(x->table->TakeCriteriaFormData(x, O(target), O(form)), 1);
  EXPECT_FALSE(targetInstance.rememberedCriteria.has_value());
  // As typed into the form's cells.
  RPQueryCriteria& criteria = *formInstance.table->queryCriteria;
  // The two calls take the same cell in opposite order: rpQuerySetCriterion wants column then row,
  // SetText wants row then column. Columns count from 1 and rows from 0, so "> 1" goes into the
  // first row under id, and "B & Co" into the second row under Name.
  ASSERT_EQ(rpQuerySetCriterion(formInstance, u"> 1", 1, 0), 0);
  criteria.SetText(0, 1, u"> 1");
  ASSERT_EQ(rpQuerySetCriterion(formInstance, u"B & Co", 2, 1), 0);
  criteria.SetText(1, 2, u"B & Co");
  ASSERT_EQ(x->table->TakeCriteriaFormData(x, O(target), O(form)), 1);
  ASSERT_TRUE(targetInstance.rememberedCriteria.has_value());
  // Cells are separated by tabs and rows by CR LF, with empty cells kept. The first row is "> 1"
  // and two empty cells, the second an empty cell, "B & Co" and another empty cell.
  EXPECT_EQ(*targetInstance.rememberedCriteria, u"> 1\t\t\r\n\tB & Co\t");
  EXPECT_EQ(x->table->TakeCriteriaFormData(x, O(target), nullptr), 0);
  EXPECT_EQ(x->table->TakeCriteriaFormData(x, nullptr, O(form)), 0);
}

// A host's own criteria form over an object: set up as the criteria grid of the object's columns, with the criteria
// the object remembers; the criteria typed into it are checked cell by cell.
TEST_F(CallinSlots, ACriteriaFormIsSetUpOverItsSourceAndChecksWhatIsTypedIntoIt) {
  const std::string definition = WithRetrieve();
  const InstanceHandle source = Control(0, 0, nullptr, definition);
  // The form's own definition: a grid of the source's columns.
  ::RPChar* syntax = nullptr;
  ASSERT_EQ(x->table->BuildCriteriaFormSyntax(x, O(source), 0, nullptr, &syntax), 1);
  ASSERT_NE(syntax, nullptr);
  const std::string formDefinition = A(Units(syntax));
  rpStgFree(syntax);
  EXPECT_NE(formDefinition.find("select id, name, amount from t"), std::string::npos) << formDefinition;
  const InstanceHandle form = Control(0, 100, nullptr, formDefinition);
  ASSERT_NE(form, 0u);
  // Set before the setup call, since the setup copies the remembered criteria into the grid. The
  // text is one row of three cells with only the first filled, and it must read back the same.
  ResolveInstance(source)->rememberedCriteria = u"> 2\t\t";
  ASSERT_EQ(x->table->CriteriaFormSetup(x, O(source), O(form)), 1);
  RPInstance& grid = *ResolveInstance(form);
  EXPECT_TRUE(grid.state.Has(State::QueryMode));
  EXPECT_EQ(rpCriteriaGridText(grid).value_or(u"<none>"), u"> 2\t\t");
  // Rows count from 0 and columns from 1. An accepted criterion gives 0 and the unfinished
  // expression gives 1, while row 99, which the grid does not have, gives -5. The slot itself
  // answers 1 each time, so a host has to look at the out value.
  const struct {
    intptr_t row;
    std::int32_t column;
    const char16_t* text;
    std::int32_t check;
  } cases[] = {{0, 1, u"> 1", 0}, {1, 2, u"B & Co", 0}, {0, 1, u"", 0}, {0, 1, u"> 'x' and", 1}, {99, 1, u"1", -5}};
  // Both slots must give the same result for each case, so the table runs once through either of
  // them.
  for (const bool raw : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(A(c.text));
      std::int32_t out = 7;
      const auto slot = raw ? x->table->ConvertItemText : x->table->AddQueryCriterion;
      EXPECT_EQ(slot(x, O(form), c.row, c.column, R(c.text), &out), 1);
      EXPECT_EQ(out, c.check);
    }
  }
  EXPECT_EQ(x->table->BuildCriteriaFormSyntax(x, nullptr, 0, nullptr, &syntax), 0);
  EXPECT_EQ(x->table->CriteriaFormSetup(x, O(source), nullptr), 0);
  EXPECT_EQ(x->table->CriteriaFormSetup(x, nullptr, O(form)), 0);
  std::int32_t out = 7;
  EXPECT_EQ(x->table->AddQueryCriterion(x, nullptr, 0, 1, R(u"1"), &out), 0);
  EXPECT_EQ(out, 7);
}

struct WebTexts {
  std::vector<std::u16string> texts;
  std::vector<intptr_t> words;
};

// The context word is the address of a WebTexts, which therefore must outlive the registration.
// The text is copied up to its terminator, so the collected strings can be compared after the
// callback has returned.
void KeepWebText(intptr_t context, intptr_t first, intptr_t second, const ::RPChar* text) {
  auto* kept = reinterpret_cast<WebTexts*>(context);
  kept->texts.emplace_back(reinterpret_cast<const char16_t*>(text));
  kept->words.push_back(first);
  kept->words.push_back(second);
}

TEST_F(CallinSlots, TheWebTextAndOutputCallbacksReachTheHostWithTheirContext) {
  const InstanceHandle handle = Control(0, 0);
  RPInstance& instance = *ResolveInstance(handle);
  WebTexts frames, output;
  // Each callback gets a collector of its own, so a text delivered with the other one's context
  // would show up in the wrong list.
  ASSERT_EQ(rpSetWebTextCallback(O(handle), KeepWebText, reinterpret_cast<intptr_t>(&frames)), 1);
  ASSERT_EQ(rpSetWebOutputCallback(O(handle), KeepWebText, reinterpret_cast<intptr_t>(&output)), 1);
  ASSERT_TRUE(instance.presentation->webHost.webText && instance.presentation->webHost.output);
  // The view has an explicit length of 15, which is the whole literal. The host's function takes a
  // pointer without a length, so it relies on the terminator when it copies the text.
  instance.presentation->webHost.webText(0, 0, std::u16string_view(u"frame & script\u00E9", 15));
  instance.presentation->webHost.output(3, 4, u"flushed");
  EXPECT_EQ(frames.texts, std::vector<std::u16string>{u"frame & script\u00E9"});
  EXPECT_EQ(frames.words, (std::vector<intptr_t>{0, 0}));
  EXPECT_EQ(output.texts, std::vector<std::u16string>{u"flushed"});
  EXPECT_EQ(output.words, (std::vector<intptr_t>{3, 4}));
  // A null function removes the callback. The two calls that follow try no object at all and an
  // address that is not an object, and both are refused with 0.
  ASSERT_EQ(rpSetWebTextCallback(O(handle), nullptr, 0), 1);
  EXPECT_FALSE(instance.presentation->webHost.webText);
  EXPECT_EQ(rpSetWebOutputCallback(nullptr, KeepWebText, 0), 0);
  EXPECT_EQ(rpSetWebTextCallback(reinterpret_cast<::RPObject>(&frames), KeepWebText, 0), 0);
}

TEST_F(CallinSlots, APresentationsKindComesFromItsStyleAndACrosstabsLevels) {
  // A crosstab's table keeps the header texts of its result columns, one text for each level of column fields.
  const auto crosstab = [](const std::string& columns, const std::string& rows, const std::string& data) {
    return "release 11.5;\nrecordpane(units=1 processing=4)\ndetail(height=20)\n"
           "table(column=(type=char(40) name=product dbname=\"product\") column=(type=number name=qty "
           "dbname=\"qty\") " +
           data + ")\ncrosstab(band=foreground columns=\"" + columns + "\" rows=\"" + rows +
           "\" values=\"sum(qty for crosstab)\")\n";
  };
  const auto styled = [](int style, const std::string& more) {
    return "release 11.5;\nrecordpane(units=1 processing=" + std::to_string(style) +
           ")\ndetail(height=20)\ntable(column=(type=char(10) name=a dbname=\"t.a\") column=(type=long name=b "
           "dbname=\"t.b\"))\ncolumn(band=detail id=1 x=\"0\" y=\"0\" height=\"16\" width=\"40\" name=a)\n" +
           more;
  };
  const std::string twoGroups =
      "group(level=1 header.height=20 trailer.height=0 by=(\"a\"))\n"
      "group(level=2 header.height=20 trailer.height=0 by=(\"b\"))\n";
  // Each pair holds a definition and the kind expected for it. Styles 0, 1, 2, 8 and 9 give one
  // kind each, with or without groups. Style 4 depends on the header texts: none or one level
  // gives 8, and two column fields with a text for each level give 7.
  const std::pair<std::string, std::int32_t> cases[] = {
      {styled(0, ""), 1},
      {styled(0, twoGroups), 1},  // groups make no kind of their own
      {styled(1, ""), 2},
      {styled(2, ""), 6},
      {styled(8, twoGroups + "tree(type=0 indent=20)\n"), 10},
      {styled(9, twoGroups + "tree(type=0 indent=20)\n"), 11},
      {crosstab("region", "product", ""), 8},
      {crosstab("region", "product", "crosstabdata=\"North\tSouth\""), 8},
      {crosstab("region, year", "product", "crosstabdata=\"North\tSouth\" crosstabdata(1)=\"2026 2\""), 7},
  };
  for (const auto& [definition, kind] : cases) {
    SCOPED_TRACE(definition);
    Compiled compiled = Compile(definition);
    ASSERT_TRUE(compiled.instance) << compiled.error;
    const InstanceHandle handle = AdoptInstance(std::move(compiled.instance));
    handles.push_back(handle);
    std::int32_t out = -1;
    EXPECT_EQ(x->table->GetPresentationKind(x, O(handle), &out), 1);
    EXPECT_EQ(out, kind);
  }
}

TEST_F(CallinSlots, AWebTreeNodeIsListedByTheNumberItsPageGivesIt) {
  // 120 rows in pages of 50: areas of 40 rows, shelves of 8, a page header first. On the page from row 0 the
  // header is band 0, area A band 1, its shelf 0 band 2, that shelf's trailer band 3, shelf 1 band 4.
  const InstanceHandle tree = Control(0, 0, nullptr, PagedTreeDefinition() + PagedTreeRows());
  ASSERT_NE(tree, 0u);
  // The ids are band numbers on the page. 1 and 4 are nodes of the page from row 0, whereas 3 is
  // the band of a trailer, added to show that a listed number does not by itself make a row a
  // node.
  for (const std::int32_t id : {1, 4, 3}) ASSERT_EQ(x->table->AddWebNodeId(x, O(tree), id), 1);
  struct Case {
    std::int32_t firstRow, row, level, answer, flag;
  };
  const Case cases[] = {
      {0, 1, 1, 1, 1},        // area A
      {0, 1, 2, 1, 0},        // its first shelf, band 2: not open
      {0, 9, 2, 1, 1},        // shelf 1
      {0, 9, 1, 1, 0},        // no area opens in row 9
      {0, 8, 3, 1, 0},        // a leaf has no number; the trailer of row 8 (band 3) is no node
      {0, 200, 1, 1, 0},      // past the last row: nodes were numbered on the way
      {50, 10, 1, 0, 0},      // before the first page row nothing is numbered
      {50, 51, 1, 1, 1},      // the page from row 50 opens area B again as its band 1
      {50, 101, 1, 1, 1},     // and the page from row 100 area C as its band 1
      {0, INT_MIN, 1, 0, 0},  // a row before the first numbers nothing
  };
  // The tree's group chain has two records, numbered 0 and 1: the last node id is one more than the last.
  std::int32_t lastId = 0;
  ASSERT_EQ(x->table->GetLastNodeId(x, O(tree), &lastId), 1);
  EXPECT_EQ(lastId, 2);
  RPHTMLGenRuntime& runtime = *ResolveInstance(tree)->generators->htmlGen->runtime;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.firstRow << " " << c.row << " " << c.level);
    // The page start is written straight into the runtime, where the slot reads it, so that one
    // tree can stand for several pages. It counts from 0 while rows count from 1, so row 51 is the
    // first row of the page that starts at 50.
    runtime.firstRow = c.firstRow;
    // Preset so that the flag must be written in every case, including those where the slot
    // answers 0. Only the call without an object leaves the 7 in place.
    std::int32_t flag = 7;
    EXPECT_EQ(x->table->IsWebNodeListed(x, O(tree), c.row, c.level, &flag), c.answer);
    EXPECT_EQ(flag, c.flag);
  }
  // An object that is no tree numbers no nodes; no object is not handled and writes nothing.
  std::int32_t flag = 7;
  EXPECT_EQ(x->table->IsWebNodeListed(x, O(Control(0, 0)), 1, 1, &flag), 0);
  EXPECT_EQ(flag, 0);
  flag = 7;
  EXPECT_EQ(x->table->IsWebNodeListed(x, nullptr, 1, 1, &flag), 0);
  EXPECT_EQ(flag, 7);
}

TEST_F(CallinSlots, TheWebPageOfADropDownColumnsChildComesByTheColumnsName) {
  // The process id in the folder's name keeps test runs that happen at the same time from sharing
  // or deleting each other's files.
  const std::filesystem::path library =
      std::filesystem::path(::testing::TempDir()) / ("rp-callin-dropdown-" + std::to_string(::getpid()));
  std::filesystem::create_directories(library);
  // The stream is a temporary, closed at the end of this statement, so the file is complete on
  // disk before the library folder is given to the object.
  std::ofstream(library / "dd_product.rps")
      << "release 11.5;\nrecordpane(units=1)\ndetail(height=18)\n"
         "table(column=(type=long name=id dbname=\"p.id\") column=(type=char(30) name=name dbname=\"p.name\"))\n"
         "column(band=detail id=2 x=\"0\" y=\"1\" width=\"150\" height=\"16\" name=name)\n"
         "data(1, \"Green tea & lime\", 3, \"Gr\u00FC\u00DFe yoghurt\")\n";
  // Two columns, one in the detail band and one in the header, use the same drop-down definition.
  // The product values 3 and 1 are ids in that child, whose display column holds the names looked
  // for in the page.
  const std::string definition =
      "release 11.5;\nrecordpane(units=1)\nheader(height=22)\ndetail(height=22)\n"
      "table(column=(type=long name=id dbname=\"o.id\") column=(type=long name=Product dbname=\"o.product\"))\n"
      "htmlgen(objectname=\"shop\")\n"
      "column(band=detail id=1 x=\"0\" y=\"2\" width=\"40\" height=\"18\" name=id)\n"
      "column(band=detail id=2 x=\"50\" y=\"2\" width=\"150\" height=\"18\" name=Product tabsequence=10 "
      "ddrp.name=dd_product ddrp.displaycolumn=name ddrp.datacolumn=id)\n"
      "column(band=header id=2 x=\"50\" y=\"2\" width=\"150\" height=\"18\" name=HeadProduct "
      "ddrp.name=dd_product ddrp.displaycolumn=name ddrp.datacolumn=id)\n"
      "data(1, 3, 2, 1)\n";
  Compiled compiled = Compile(definition);
  ASSERT_TRUE(compiled.instance) << compiled.error;
  const InstanceHandle handle = AdoptInstance(std::move(compiled.instance));
  handles.push_back(handle);
  const std::u16string folder = library.u16string();
  ASSERT_EQ(rpSetLibrary(O(handle), R(folder.c_str())), 0);
  const RPHwnd window = rpCreateWindow(nullptr, nullptr, 0x50000000u, 0, 0, 300, 120, H(parent), 7, nullptr, O(handle));
  ASSERT_NE(window, 0u);

  // The control makes its editors, and with them the drop-down child, once it is shown.
  platform::ShowWindow(parent, platform::SW_SHOW);
  platform::PumpMessages();
  ::RPChar* page = nullptr;
  // The column is called Product in the definition, so this lookup ignores case. The returned page
  // is the caller's to free with rpStgFree.
  ASSERT_EQ(x->table->GenerateNestedHTML(x, O(handle), R(u"product"), &page), 1);
  ASSERT_NE(page, nullptr);
  const std::u16string text = Units(page);
  EXPECT_NE(text.find(u"Green tea &amp; lime"), std::u16string::npos);
  EXPECT_NE(text.find(u"Gr\u00FC\u00DFe yoghurt"), std::u16string::npos);
  // The child has no name of its own: it is named after its parent's object and the column.
  EXPECT_NE(text.find(u"shop_product"), std::u16string::npos);
  rpStgFree(page);
  // A drop-down column of the header band is found by its name as well.
  page = nullptr;
  ASSERT_EQ(x->table->GenerateNestedHTML(x, O(handle), R(u"HeadProduct"), &page), 1);
  ASSERT_NE(page, nullptr);
  EXPECT_NE(Units(page).find(u"Green tea &amp; lime"), std::u16string::npos);
  rpStgFree(page);
  // A column without a drop-down child, and a name no object has, give no page.
  for (const char16_t* name : {u"id", u"nosuch"}) {
    // The variable's own address can never be a page, so the null expected afterwards must have
    // been written by the slot. The call without an object uses the same preset to show the
    // opposite, that nothing is written.
    page = reinterpret_cast<::RPChar*>(&page);
    EXPECT_EQ(x->table->GenerateNestedHTML(x, O(handle), R(name), &page), 1);
    EXPECT_EQ(page, nullptr);
  }
  page = reinterpret_cast<::RPChar*>(&page);
  EXPECT_EQ(x->table->GenerateNestedHTML(x, nullptr, R(u"product"), &page), 0);
  EXPECT_EQ(page, reinterpret_cast<::RPChar*>(&page));
  // This window was made without the Control helper, so the test destroys it, and does so before
  // it deletes the folder the object loaded its child from.
  rpwDestroyWindow(window);
  std::filesystem::remove_all(library);
}

TEST_F(CallinSlots, BandHeightsComeByNameAndGroupNumberForARow) {
  const std::string definition =
      "release 11.5;\nrecordpane(units=1)\nheader(height=34)\ndetail(height=20)\nsummary(height=26)\n"
      "footer(height=24)\n"
      "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(10) name=kind dbname=\"t.kind\"))\n"
      "group(level=1 header.height=30 trailer.height=12 by=(\"kind\"))\n"
      "group(level=2 header.height=18 trailer.height=8 by=(\"id\"))\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" height=\"16\" width=\"40\" name=id)\n"
      "data(1 \"a\" 2 \"b\")\n";
  const InstanceHandle handle = Control(0, 0, nullptr, definition);
  // Band names are compared without regard to case and the group number follows a dot. Anything
  // that names no band with a height gives 0: a group the definition lacks, a missing or malformed
  // number, group 0, or a number too large for 32 bits. All of these are still handled calls that
  // answer 1.
  const struct {
    const char16_t* band;
    std::int32_t height;
  } cases[] = {{u"header", 34},    {u"FOOTER", 24},   {u"summary", 26},   {u"detail", 20},  {u"header.1", 30},
               {u"trailer.1", 12}, {u"header.2", 18}, {u"Trailer.2", 8},  {u"header.3", 0}, {u"header.", 0},
               {u"header.x1", 0},  {u"trailer.0", 0}, {u"background", 0}, {u"", 0},         {u"header.99999999999", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(A(c.band));
    std::int32_t out = -1;
    EXPECT_EQ(x->table->BandHeightForRow(x, O(handle), R(c.band), 1, &out), 1);
    EXPECT_EQ(out, c.height);
  }
  std::int32_t out = 5;
  EXPECT_EQ(x->table->BandHeightForRow(x, nullptr, R(u"header"), 1, &out), 0);
  EXPECT_EQ(out, 5);
  // A row's detail area: its own height once it has one, the band's for the others and for no row.
  ASSERT_EQ(ResolveInstance(handle)->presentation->SetDetailHeight(2, 2, 44), 0);
  for (const auto& [row, height] : {std::pair{1, 20}, {2, 44}, {0, 20}, {-3, 20}}) {
    out = -1;
    EXPECT_EQ(x->table->GetRowHeightAutoSize(x, O(handle), row, &out), 1);
    EXPECT_EQ(out, height) << row;
  }
  EXPECT_EQ(x->table->GetRowHeightAutoSize(x, nullptr, 1, &out), 0);
}

TEST_F(CallinSlots, TheDeletedAndFilterBuffersGrowByNewRows) {
  const InstanceHandle handle = Control(0, 0);
  RPInstance& instance = *ResolveInstance(handle);
  std::int32_t out = 0;
  for (const std::int32_t buffer : {1, 2}) {
    SCOPED_TRACE(buffer);
    // The number is the row count to reach and not the number of rows to add: asking for 150 in an
    // empty buffer gives 150, and asking for 10 afterwards adds nothing.
    ASSERT_EQ(x->table->ExtendRowBuffer(x, O(handle), buffer, 150), 1);
    RPDataBuffer& rows = buffer == 1 ? static_cast<RPDataBuffer&>(*instance.table->deleted)
                                     : static_cast<RPDataBuffer&>(*instance.table->filter);
    ASSERT_EQ(rows.RowCount(), 150);
    // Buffer rows count from 0, so this is the last of the 150. Checking the last one shows that
    // the marks reach the end of the added rows.
    EXPECT_TRUE(rows.Row(149)->header.status.Has(RowStatus::New));
    EXPECT_TRUE(rows.Row(149)->header.status.Has(RowStatus::Modified));
    // A count at or below the rows there are changes nothing.
    ASSERT_EQ(x->table->ExtendRowBuffer(x, O(handle), buffer, 10), 1);
    EXPECT_EQ(rows.RowCount(), 150);
  }
  EXPECT_EQ(s->table->DeletedCount(s, O(handle), &out), 1);
  EXPECT_EQ(out, 150);
  // The Primary buffer is not grown this way.
  ASSERT_EQ(x->table->ExtendRowBuffer(x, O(handle), 0, 40), 1);
  EXPECT_EQ(s->table->RowCount(s, O(handle), &out), 1);
  EXPECT_EQ(out, 3);
  // Without an object, a request for 0 rows has nothing to do and answers 1, while a request for 5
  // cannot be met and answers 0.
  EXPECT_EQ(x->table->ExtendRowBuffer(x, nullptr, 1, 0), 1);
  EXPECT_EQ(x->table->ExtendRowBuffer(x, nullptr, 1, 5), 0);
  // More rows than memory can hold are refused whole: the buffer keeps the rows it had.
  EXPECT_EQ(x->table->ExtendRowBuffer(x, O(handle), 1, INT_MAX), 0);
  EXPECT_EQ(s->table->DeletedCount(s, O(handle), &out), 1);
  EXPECT_EQ(out, 150);
}

// Row numbers at the ends of the 32-bit range are answered as the rows nearest them.
TEST_F(CallinSlots, RowNumbersAtTheEndsOfTheRangeAreTheNearestRows) {
  const InstanceHandle handle = Control(0, 0);
  // The ids are out of step with the row numbers on purpose: id 3 is in row 1 and id 2 in row 3.
  // Each search therefore names the row at the end of the data that its extreme bounds must come
  // down to.
  const std::u16string id3 = u"id = 3", id2 = u"id = 2";
  const struct {
    const char* what;
    std::function<std::int32_t()> call;
    std::int32_t answer;
  } cases[] = {
      {"find from and to before the first row",
       [&] {
         std::int32_t out = 99;
         // Both bounds lie far before the data and are taken as row 1, so just that row is
         // searched, and it matches.
         s->table->rpFind(s, O(handle), R(id3.c_str()), INT_MIN, INT_MIN, &out);
         return out;
       },
       1},
      {"find back from past the last row",
       [&] {
         std::int32_t out = 99;
         // The start comes down to row 3 and the end up to row 1, so the search runs backwards and
         // matches at its first row.
         s->table->rpFind(s, O(handle), R(id2.c_str()), INT_MAX, INT_MIN, &out);
         return out;
       },
       3},
      {"group change from before the first row",
       [&] {
         std::int32_t out = 99;
         // The definition has no groups, so there is no change to find and the answer is 0,
         // whatever the starting row.
         s->table->rpFindGroupChange(s, O(handle), INT_MIN, 1, &out);
         return out;
       },
       0},
      {"scroll to a row before the first",
       [&] {
         std::int32_t out = 99;
         s->table->Scroll(s, O(handle), RPM_SCROLLTOROW, INT_MIN, &out);
         return out;
       },
       1},
      {"detail height of a row before the first",
       [&] {
         std::int32_t out = 99;
         x->table->BandHeightForRow(x, O(handle), R(u"detail"), INT_MIN, &out);
         return out;
       },
       20},
      {"scroll to a row before the first in the preview",
       [&] {
         // The preview stays on for this object once it has been switched, so this case has to be
         // the last one. The cases run in table order, and one added after it would run in the
         // preview too.
         ResolveInstance(handle)->presentation->ModifyRequest(u"Recordpane.Print.Preview=yes");
         std::int32_t out = 99;
         s->table->Scroll(s, O(handle), RPM_SCROLLTOROW, INT_MIN, &out);
         return out;
       },
       1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.call(), c.answer) << c.what;
}

TEST_F(CallinSlots, ArgumentTextsBecomeValuesTheObjectKeepsUntilTheHostFreesThem) {
  const std::string definition =
      "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\") retrieve=\"select id from t where id > :low\" "
      "arguments=((\"low\", number) (\"who\", string)))\n";
  const InstanceHandle handle = Control(0, 0, nullptr, definition);
  RPInstance& instance = *ResolveInstance(handle);
  const ::RPChar* texts[] = {R(u"12.5"), R(u"B & Co \u00FC")};
  intptr_t values = 0;
  // The slot returns the address of a value set that the object itself keeps, as the entry in
  // argumentValues shows. The host frees it by passing that address back.
  ASSERT_EQ(x->table->ConvertArgumentTexts(x, O(handle), texts, 2, &values), 1);
  ASSERT_NE(values, 0);
  const auto* converted = reinterpret_cast<const RPRetrieveArgValues*>(values);
  ASSERT_EQ(converted->values.size(), 2u);
  EXPECT_EQ(converted->values[0].type, ArgumentType::Number);
  EXPECT_EQ(converted->values[1].type, ArgumentType::String);
  EXPECT_EQ(rpHostCallIn(instance).argumentValues.size(), 1u);
  // A null text is a null value; a text that is no number, or the wrong count, gives none.
  const ::RPChar* withNull[] = {nullptr, R(u"x")};
  intptr_t other = 0;
  ASSERT_EQ(x->table->ConvertArgumentTexts(x, O(handle), withNull, 2, &other), 1);
  EXPECT_NE(other, 0);
  // The failed conversions are still handled and answer 1, but they write 0 over the first
  // address. The object keeps that first set all the same, which is why one entry is left at the
  // end of the test.
  const ::RPChar* bad[] = {R(u"twelve"), R(u"x")};
  ASSERT_EQ(x->table->ConvertArgumentTexts(x, O(handle), bad, 2, &values), 1);
  EXPECT_EQ(values, 0);
  ASSERT_EQ(x->table->ConvertArgumentTexts(x, O(handle), texts, 1, &values), 1);
  EXPECT_EQ(values, 0);
  EXPECT_EQ(x->table->ConvertArgumentTexts(x, O(handle), texts, 0, &values), 0);
  EXPECT_EQ(x->table->ConvertArgumentTexts(x, O(handle), nullptr, 2, &values), 0);
  // Freed once; a pointer the object did not hand out is left alone.
  EXPECT_EQ(x->table->FreeRetrieveArgs(x, O(handle), reinterpret_cast<void*>(other)), 1);
  // The address of a local variable was never handed out by the object. The call still answers 1
  // and the number of kept sets does not change.
  EXPECT_EQ(x->table->FreeRetrieveArgs(x, O(handle), &values), 1);
  EXPECT_EQ(rpHostCallIn(instance).argumentValues.size(), 1u);
  EXPECT_EQ(x->table->FreeRetrieveArgs(x, nullptr, nullptr), 1);
}

TEST_F(CallinSlots, AClickOnAGraphNamesThePartUnderThePoint) {
  const std::string definition =
      "release 11.5;\nrecordpane(units=1)\ndetail(height=120)\n"
      "table(column=(type=char(10) name=region dbname=\"t.region\") column=(type=number name=total "
      "dbname=\"t.total\"))\n"
      "graph(name=Chart band=detail x=\"0\" y=\"0\" width=\"250\" height=\"90\" category=\"region\" "
      "values=\"sum(total for graph)\")\n"
      "data(\"North\" 10 \"South\" 20)\n";
  platform::Hwnd window;
  const InstanceHandle handle = Control(0, 0, &window, definition);
  std::int32_t series = 7, item = 7, part = 7;
  // Before the graph is drawn there is none to hit.
  ASSERT_EQ(x->table->GraphClickedObject(x, O(handle), R(u"chart"), 10, 10, &series, &item, &part), 1);
  EXPECT_EQ(part, -14);
  const std::string picture = ::testing::TempDir() + "callin_graph.png";
  // The picture is made only to have the graph drawn, since a hit needs a drawn graph. The file
  // itself is of no interest and is removed at once.
  ASSERT_EQ(rpPaintToPng(H(window), picture.c_str()), 1);
  std::remove(picture.c_str());
  part = -1;
  // The graph is 250 wide and 90 high at the band's origin, so 125, 45 is its middle. The name is
  // given in capitals here and in small letters before, and the definition has "Chart".
  ASSERT_EQ(x->table->GraphClickedObject(x, O(handle), R(u"CHART"), 125, 45, &series, &item, &part), 1);
  // The middle of the plot falls on a bar of the one series.
  EXPECT_GT(part, 0);
  EXPECT_EQ(series, 1);
  part = 7;
  // The name belongs to a table column and not to a graph, and gives the same -14 as a graph that
  // has not been drawn yet.
  ASSERT_EQ(x->table->GraphClickedObject(x, O(handle), R(u"region"), 1, 1, &series, &item, &part), 1);
  EXPECT_EQ(part, -14);
  EXPECT_EQ(x->table->GraphClickedObject(x, nullptr, R(u"chart"), 1, 1, &series, &item, &part), 0);
}

// A code table that the definition gives by values= answers every door from the start, before anything drew or
// described the column; what the host then sets or resets in it stays so.
TEST_F(CallinSlots, ACodeTableGivenByValuesAnswersTheDoorsBeforeAnythingBuiltIt) {
  // The code table takes two edits: the entries go to the column in the table clause, and the
  // switch that uses them to the column object in the band. Entries end with a slash, and a tab
  // separates the display text from the data value.
  std::string text = kDefinition;
  const std::string name = "name=Name dbname=\"t.name\"";
  text.replace(text.find(name), name.size(), name + " values=\"Gold\tG/Tin\tT/\"");
  const std::string object = "name=Name tabsequence=20";
  text.replace(text.find(object), object.size(), object + " edit.codetable=yes");
  // Compiled without a control window, so no drawing can have built the code table before the
  // slots ask for it.
  Compiled compiled = Compile(text);
  ASSERT_TRUE(compiled.instance) << compiled.error;
  const InstanceHandle handle = AdoptInstance(std::move(compiled.instance));
  handles.push_back(handle);
  // Folds text and failure into one string, so that a single comparison covers both. An entry
  // number past the end gives "code -15", and after the reset, when there is no table left, the
  // result is "code -4".
  const auto entry = [&](std::int32_t number) {
    RPChar buffer[32] = {};
    std::int32_t out = 99;
    s->table->rpGetColumnValue(s, O(handle), 2, number, buffer, 32, &out);
    return out == 0 ? Units(buffer) : u"code " + runtime::Utf8ToUtf16(std::to_string(out));
  };
  const auto length = [&](std::int32_t number) {
    std::int16_t out = 99;
    x->table->rpGetColumnValueLength(x, O(handle), 2, number, &out);
    return out;
  };
  const auto has = [&] {
    std::int32_t flag = 99, out = 99;
    s->table->HasCodeTable(s, O(handle), 2, &flag, &out);
    return out == 0 ? flag : out;
  };
  EXPECT_EQ(has(), 1);
  // "Tin", the tab and "T" make 5 units. The terminator is not counted here, unlike in the display
  // length of an item.
  EXPECT_EQ(length(2), 5);
  EXPECT_EQ(entry(1), u"Gold\tG");
  EXPECT_EQ(entry(3), u"code -15");

  std::int32_t out = 99;
  // With two entries given by the definition, number 3 is the next free place, so the new entry is
  // appended and the first one must read as before.
  s->table->rpSetColumnValue(s, O(handle), 2, R(u"Plain\tplain"), 3, &out);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(entry(1), u"Gold\tG") << "a set entry joins the given ones";
  EXPECT_EQ(entry(3), u"Plain\tplain");
  s->table->rpResetColumnValues(s, O(handle), 2, &out);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(has(), 0) << "a reset table stays empty";
  EXPECT_EQ(entry(1), u"code -4");

  // On a control, an entry the host sets shows its display text.
  const InstanceHandle shown = Control(0, 0, nullptr, text);
  s->table->rpSetColumnValue(s, O(shown), 2, R(u"Plain\tplain"), 3, &out);
  EXPECT_EQ(out, 0);
  // Row 2 holds "plain" in Name, which equals the data value of the entry just set, so the lookup
  // answers with its display text, "Plain".
  EXPECT_EQ(ResolveInstance(shown)->presentation->DescribeRequest(u"evaluate('lookupdisplay(Name)', 2)"), u"Plain");
}

}  // namespace
}  // namespace rp::testing
