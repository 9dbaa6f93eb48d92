// The page state a generated page posts back and the action that comes with it, through rpSetHTMLAction as a
// host calls it.

#include <string>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "engine/core/generator_records.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/query_criteria.h"
#include "engine/data/stored_rows.h"
#include "engine/data/table_record.h"
#include "engine/web/page_state.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "recordpane/control.h"
#include "recordpane/database.h"
#include "recordpane/messages.h"
#include "recordpane/recordpane.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"
#include "runtime/script/host_runtime.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

std::u16string U(std::string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) out.push_back(static_cast<unsigned char>(text[i]));
  return out;
}
const RPChar* R(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

// Columns 1 id long (key), 2 name char(10), 3 amount number (not negative), 4 day date (a key too in the dated
// variant). Rows: (1, 'one', 10, 2024-01-01) (2, 'it''s', 20, 2024-02-02) (3, 'three', 30, 2024-03-03).
std::string Definition(bool datedKey, std::string_view html = "") {
  return "release 11.5;\ndetail(height=20)\n"
         "table(column=(type=long name=id dbname=\"t.id\" key=yes update=yes) "
         "column=(type=char(10) name=name dbname=\"t.name\" update=yes) "
         "column=(type=number name=amount dbname=\"t.amount\" update=yes validation=\"number(gettext()) >= 0\") "
         "column=(type=date name=day dbname=\"t.day\" update=yes" +
         std::string(datedKey ? " key=yes" : "") +
         ") retrieve=\"select id, name, amount, day from t\" update=\"t\" updatewhere=0)\n"
         "column(band=detail id=1 x=\"1\" y=\"1\" height=\"10\" width=\"20\" name=id tabsequence=10)\n"
         "column(band=detail id=2 x=\"30\" y=\"1\" height=\"10\" width=\"40\" name=name tabsequence=20)\n"
         "column(band=detail id=3 x=\"80\" y=\"1\" height=\"10\" width=\"40\" name=amount tabsequence=30)\n" +
         std::string(html) +
         "data(1, \"one\", 10, 2024-01-01, 2, \"it's\", 20, 2024-02-02, 3, \"three\", 30, 2024-03-03)\n";
}

class PageState : public EngineFixture {
 protected:
  void Open(const std::string& definition) {
    const std::u16string text = U(definition);
    RPChar error[256] = {0};
    ::RPObject object = ::rpCompile(R(text), error, 256, nullptr);
    ASSERT_NE(object, nullptr) << definition << std::u16string(reinterpret_cast<const char16_t*>(error)).size();
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    window = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD, 0, 0, 400, 300, H(parent), 7, nullptr, object);
    ASSERT_NE(window, 0u);
    instance = rpWindowInstance(platform::Hwnd::FromParam(window));
    ASSERT_NE(instance, nullptr);
  }

  int Post(std::string_view action, std::string_view state) {
    const std::u16string a = U(action), s = U(state);
    return rpSetHTMLAction(window, R(a), R(s));
  }

  std::string Item(int32_t row, int column) const {
    RPChar text[64] = {0};
    const int code = rpGetItemStringLong(window, row, column, text, 64, RP_BUFFER_PRIMARY, 0);
    if (code == -6) return "null";
    if (code != 0) return "!" + std::to_string(code);
    std::string out;
    for (const RPChar* c = text; *c != 0; ++c) out.push_back(static_cast<char>(*c));
    return out;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int32_t row = 1; row <= instance->table->primary->RowCount(); ++row) names.push_back(Item(row, 2));
    return names;
  }
  // The state of a page generated as number `page`, with the page's own changes and the user's.
  std::string State(std::uint32_t page, std::string_view server, std::string_view client) const {
    return "(d_rp 0)(" + std::to_string(page) + " " + std::string(server) + ")(" + std::string(client) + ")";
  }

  RPHwnd window = 0;
  RPInstance* instance = nullptr;
};

TEST_F(PageState, GrammarIsReadAsWrittenAndRefusedOtherwise) {
  struct Case {
    const char* text;
    bool parses;
  };
  const Case cases[] = {
      {"(d_rp 0)", true},
      {"(d_rp 5)(7 (PAGENEXT))", true},
      {"(d_rp 5)(7 (PAGENEXT 3))", false},    // an argument the keyword does not take
      {"(d_rp 5)(7 (SomethingElse))", true},  // an unknown keyword without arguments is harmless
      {"(d_rp 5)(xsl 3 4 (tree 1 2)(SelectNode r2_15) 7 )", true},
      {"(d_rp 5)(7 (currentrow 2)(sortString 'id d'))((CurrentCol -1))", true},  // a sign before its number
      {"(d_rp 5)(7 (ModifyRow 0 ((1 0 'a~'b')) ((2 1))))", true},
      {"(d_rp 5)(7 (ModifyRow 0 ((1 0)) ((2 1))))", false},  // a value item without its text
      {"d_rp 5", false},
      {"(d_rp)", false},
  };
  for (const Case& c : cases) {
    RPHTMLRPContext context;
    EXPECT_EQ(context.Parse(U(c.text)), c.parses) << c.text;
  }
  RPHTMLRPContext context;
  ASSERT_TRUE(
      context.Parse(U("(d_rp 5)(xsl 3 4 (tree 1 2)(SelectNode r2_15) 7 (Row 4)(sortstring 'a~~b'))"
                      "((currentrow 2)(currentcol 3)(InsertRow 1 ((2 0 'x~r~n')))(DeleteRow ((1 0 '3'))))")));
  EXPECT_EQ(context.firstRow, 5);
  EXPECT_EQ(context.pageNumber, 7);
  EXPECT_TRUE(context.transform);
  EXPECT_EQ(context.expandedNodes, (std::list<std::int32_t>{1, 2}));
  EXPECT_EQ(context.selectedNode, u"r2_15");
  EXPECT_EQ(context.actionRow, 4);
  EXPECT_EQ(context.sortString, u"a~b");
  EXPECT_EQ(context.currentRow, 2);
  EXPECT_EQ(context.currentColumn, 3);
  ASSERT_EQ(context.clientChanges.size(), 2u);
  EXPECT_EQ(context.clientChanges[0]->values[0].text, u"x\r\n");
  EXPECT_EQ(context.clientChanges[1]->code, RowChangeCode::Delete);
}

TEST_F(PageState, UserChangesFindTheirRowsByKeyAndReplayHappensOnlyForAnotherPage) {
  Open(Definition(false));
  instance->webPageNumber = 41;
  // The page's own change (row 1 renamed) was made on this instance already: the same page number skips it.
  const std::string server = "(ModifyRow 0 ((1 0 '1')) ((2 0 'server')))";
  const std::string client = "(ModifyRow 1 ((1 0 '2')) ((2 0 'client')))";
  EXPECT_EQ(Post("", State(41, server, client)), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"one", "client", "three"}));
  // A fresh instance (number 0) replays the page's changes before the user's.
  EXPECT_EQ(Post("", State(40, server, client)), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"server", "client", "three"}));
  // A key holding an apostrophe finds its row and nothing else; a key no row has changes nothing.
  Open(Definition(false));
  EXPECT_EQ(Post("", State(0, "", "(ModifyRow 5 ((2 0 'it~'s')) ((2 0 'x')))")), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"one", "x", "three"}));
  EXPECT_EQ(Post("", State(0, "", "(ModifyRow 5 ((1 0 '99')) ((2 0 'y')))")), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"one", "x", "three"}));
}

// A user's change of a row that the page's own changes touched names it by the row it was posted with: a replayed
// change of the same kind gives it the row that change reached, whatever its keys say; a replayed change of
// another kind does not, and the keys decide. Criteria follow a replayed change of any kind.
TEST_F(PageState, AUserChangeTakesTheRowOfTheReplayedChangeOfItsKindPostedForTheSameRow) {
  struct Case {
    const char* what;
    std::string server;
    std::string client;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"modify after modify",
       "(ModifyRow 1 ((1 0 '2')) ((2 0 'server')))",
       "(ModifyRow 1 ((1 0 '77')) ((2 0 'user')))",
       {"one", "user", "three"}},
      {"modify after modify of another row",
       "(ModifyRow 2 ((1 0 '2')) ((2 0 'server')))",
       "(ModifyRow 1 ((1 0 '77')) ((2 0 'user')))",
       {"one", "server", "three"}},
      {"modify after insert",
       "(InsertRow 0 ((1 0 '4')(2 0 'four')))",
       "(ModifyRow 0 ((1 0 '3')) ((2 0 'user')))",
       {"four", "one", "it's", "user"}},
  };
  for (const Case& c : cases) {
    Open(Definition(false));
    // A fresh instance replays the page's changes before the user's.
    EXPECT_EQ(Post("", State(40, c.server, c.client)), 0) << c.what;
    EXPECT_EQ(Names(), c.names) << c.what;
  }
  // Criteria take the row of a replayed change of any kind posted for the same row.
  Open(Definition(false));
  EXPECT_EQ(Post("", State(40, "(InsertRow 5 ((1 0 '4')))", "(Query 5 ((1 0 '99')) ((2 0 'crit')))")), 0);
  ASSERT_TRUE(instance->state.Has(State::QueryMode));
  ASSERT_NE(instance->table->queryCriteria, nullptr);
  EXPECT_EQ(rpCriterionText(instance->table->queryCriteria->Cell(3, 2)), u"crit ");
  EXPECT_TRUE(instance->table->queryCriteria->Cell(5, 2).empty());
}

// Applying a posted state on its own is for a host that serves pages, or for a state marked as a transfer; any
// other caller is refused and nothing changes.
TEST_F(PageState, AStateAppliedOnItsOwnNeedsAServingHostOrATransferMark) {
  Open(Definition(false));
  RPRecordpane& presentation = *instance->presentation;
  const std::u16string state = U(State(0, "", "(ModifyRow 5 ((1 0 '2')) ((2 0 'client')))"));
  const std::uint32_t mode = runtime::shRuntimeMode();
  runtime::SetRuntimeMode(0);
  EXPECT_EQ(presentation.ApplyClientState(state, 0x01 | 0x40), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"one", "it's", "three"}));
  EXPECT_EQ(presentation.ApplyClientState(U("(d_rp"), RPRecordpane::kClientStateTransfer), -5);
  EXPECT_EQ(presentation.ApplyClientState(state, RPRecordpane::kClientStateTransfer), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"one", "client", "three"}));
  runtime::SetRuntimeMode(runtime::kRuntimeModeWebServer);
  EXPECT_EQ(presentation.ApplyClientState(U("(d_rp"), 0), -5);  // applied, and refused by its grammar
  runtime::SetRuntimeMode(mode);
}

// A state applied on its own works on the rows the object shows: posted to an object that shows another's rows,
// it lands on the owner (its page words too); the other objects showing the rows then show them again from the top.
TEST_F(PageState, AStateAppliedOnItsOwnLandsOnTheSharedRowsAndRefreshesTheirViews) {
  Open(Definition(false));
  RPInstance* owner = instance;
  const RPHwnd ownerWindow = window;
  Open(Definition(false));
  RPInstance* client = instance;
  const RPHwnd clientWindow = window;
  ASSERT_EQ(rpShareData(ownerWindow, clientWindow), 0);
  ASSERT_EQ(rpSetCurrentRowCol(clientWindow, 3, 2), 0);
  ASSERT_EQ(client->table->currentRow, 2);
  // Applied on the owner: the client shows the change and is shown from its first row again.
  EXPECT_EQ(owner->presentation->ApplyClientState(U(State(0, "", "(ModifyRow 1 ((1 0 '2')) ((2 0 'owner')))")),
                                                  RPRecordpane::kClientStateTransfer),
            0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"one", "owner", "three"}));
  EXPECT_EQ(client->table->currentRow, 0);
  // Applied on the client: the owner's rows and page words take it, the client's words stay as they were.
  EXPECT_EQ(client->presentation->ApplyClientState(U("(d_rp 2)(0 )((ModifyRow 2 ((1 0 '3')) ((2 0 'client'))))"),
                                                   RPRecordpane::kClientStateTransfer),
            0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"one", "owner", "client"}));
  ASSERT_TRUE(owner->generators && owner->generators->htmlGen && owner->generators->htmlGen->runtime);
  EXPECT_EQ(owner->generators->htmlGen->runtime->firstRow, 2);
  const auto& clientGen = client->generators;
  EXPECT_TRUE(!clientGen || !clientGen->htmlGen || !clientGen->htmlGen->runtime ||
              clientGen->htmlGen->runtime->firstRow != 2);
  EXPECT_EQ(rpShareDataOff(ownerWindow), 0);
}

// Posted to a nested report's child installed for a parent row, the changed rows go back into that row: the parent
// lays that row out again.
TEST_F(PageState, AStateAppliedToANestedChildGoesBackIntoItsParentRow) {
  const auto make = [](const std::string& rows) {
    Compiled compiled = Compile(
        "release 11.5;\ndetail(height=80)\ntable(column=(type=long name=id dbname=\"t.id\" "
        "key=yes update=yes) update=\"t\" updatewhere=0)\n"
        "column(band=detail id=1 x=\"0\" y=\"0\" height=\"60\" width=\"100\" name=id)\n" +
        rows + "\n");
    EXPECT_NE(compiled.instance, nullptr) << compiled.error;
    if (compiled.instance != nullptr) rpBringUpRows(*compiled.instance);
    return std::move(compiled.instance);
  };
  std::unique_ptr<RPInstance> parent = make("data(10, 20)");
  ASSERT_NE(parent, nullptr);
  parent->nestedChildren.push_back(make(""));
  RPInstance& child = *parent->nestedChildren.back();
  child.state2.Set(State2::NestedChildInstance);
  child.style.Set(InstanceStyle::NestedChild);
  child.nestedLink = std::make_unique<RPNestedLink>();
  child.nestedLink->parent = parent.get();
  ASSERT_NE(rpMakeNestedRowEntry(*parent, 0, 1, NestedBand::Detail, child), nullptr);
  ASSERT_EQ(rpAcquireNestedChild(*parent, 0, 1, NestedBand::Detail), &child);
  ASSERT_EQ(child.table->primary->StoreItemAt(0, 1, 21), ItemAccess::Done);
  rpStoreNestedChildRow(child, 1);
  rpReleaseNestedChild(child);

  RPNestedRowEntry* entry = rpGetNestedRowEntry(*parent, 0, 1, NestedBand::Detail);
  ASSERT_NE(entry, nullptr);
  entry->flags.Set(NestedEntryFlag::Stale, false);
  ASSERT_EQ(rpAcquireNestedChild(*parent, 0, 1, NestedBand::Detail), &child);
  EXPECT_EQ(child.presentation->ApplyClientState(U("(d_rp 0)(0 )((ModifyRow 0 ((1 0 '21')) ((1 0 '25'))))"),
                                                 RPRecordpane::kClientStateTransfer),
            0);
  EXPECT_TRUE(entry->flags.Has(NestedEntryFlag::Stale));
  rpReleaseNestedChild(child);
  ASSERT_EQ(rpAcquireNestedChild(*parent, 0, 1, NestedBand::Detail), &child);
  RPItemValue value;
  ASSERT_EQ(child.table->primary->GetItem(0, 1, value), ItemAccess::Done);
  EXPECT_EQ(std::get<std::int32_t>(value), 25);
  rpReleaseNestedChild(child);
}

// The page state a live page carries, as its script holds it.
std::string PageContext(RPHwnd window) {
  const std::u16string request = U("recordpane.data.html");
  RPChar* answer = ::rpDescribe(window, R(request));
  std::string page;
  for (const RPChar* c = answer; c != nullptr && *c != 0; ++c) page.push_back(static_cast<char>(*c));
  ::rpStgFree(answer);
  const std::string start = "d_rp.context = \"";
  const auto at = page.find(start);
  if (at == std::string::npos) return {};
  std::string context;
  // The script string undone: "\\uXXXX" and a backslash before a character.
  for (std::size_t i = at + start.size(); i < page.size() && page[i] != '"'; ++i) {
    if (page[i] == '\\' && i + 5 < page.size() && page[i + 1] == 'u') {
      context.push_back(static_cast<char>(std::stoi(page.substr(i + 2, 4), nullptr, 16)));
      i += 5;
      continue;
    }
    if (page[i] == '\\' && i + 1 < page.size()) ++i;
    context.push_back(page[i]);
  }
  return context;
}

TEST_F(PageState, AFreshInstanceReplaysThePageItWasNotMadeBy) {
  const std::string live = "recordpane(htmlrp=yes)\nhtmlgen(objectName=\"d_rp\" selfLink=\"/\")\n";
  Open(Definition(false, live));
  RPInstance* first = instance;
  const RPHwnd firstWindow = window;
  // The first instance has a change of its own when it makes the page.
  ASSERT_EQ(Post("", State(0, "", "(ModifyRow 0 ((1 0 '1')) ((2 0 'kept'))) (DeleteRow ((1 0 '3')))")), 0);
  const std::string state = PageContext(firstWindow);
  ASSERT_NE(state.find("ModifyRow"), std::string::npos) << state;
  ASSERT_NE(first->webPageNumber, 0u);
  // The user then renamed the row with key 2.
  const std::string posted = state + "((ModifyRow 1 ((1 0 '2')) ((2 0 'user'))))";
  // The same instance applies only the user's change: its own are made already.
  window = firstWindow;
  instance = first;
  EXPECT_EQ(Post("", posted), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"kept", "user"}));
  // A fresh one (page number 0) makes the page's changes again, then the user's.
  Open(Definition(false, live));
  EXPECT_EQ(instance->webPageNumber, 0u);
  EXPECT_EQ(Post("", posted), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"kept", "user"}));
  EXPECT_EQ(instance->presentation->DeletedCount(), 1);
}

// The changes of one post move rows under the index of keys: each later change still finds the row its keys
// name, and a row whose key the post changed is found by its original key.
TEST_F(PageState, KeysFindTheirRowsAfterEarlierChangesOfThePostMovedThem) {
  Open(Definition(false));
  EXPECT_EQ(Post("", State(0, "",
                           "(ModifyRow 1 ((1 0 '2')) ((1 0 '20')))"
                           "(DeleteRow ((1 0 '1')))"
                           "(ModifyRow 2 ((1 0 '3')) ((2 0 'third')))"
                           "(InsertRow 0 ((1 0 '7')(2 0 'seven')))"
                           "(ModifyRow 1 ((1 0 '2')) ((2 0 'twenty')))"
                           "(ModifyRow 0 ((1 0 '20')) ((2 0 'none')))")),
            0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"seven", "twenty", "third"}));
  EXPECT_EQ(Item(2, 1), "20");
}

// A long post readies the lookups of the changes ahead of the one it applies: rows that a delete or an insert
// moves in between, a key changed before its original is named, keys that match nothing or two rows, a change
// that stops the post, a key of a row the post inserted, are all met as a post without readying meets them.
TEST_F(PageState, ALongPostFindsEachRowByKeyWhileRowsMoveAheadOfItsLookups) {
  std::string definition = Definition(false);
  definition = definition.substr(0, definition.find("data(")) +
               "data(4, \"n4\", 1, 2024-01-01, 9, \"n9\", 1, 2024-01-01, 1, \"n1\", 1, 2024-01-01, "
               "7, \"n7\", 1, 2024-01-01, 5, \"n5\", 1, 2024-01-01, 2, \"n2\", 1, 2024-01-01, "
               "8, \"n8\", 1, 2024-01-01, 5, \"n5b\", 1, 2024-01-01, 3, \"n3\", 1, 2024-01-01, "
               "6, \"n6\", 1, 2024-01-01)\n";
  Open(definition);
  ASSERT_EQ(Names(), (std::vector<std::string>{"n4", "n9", "n1", "n7", "n5", "n2", "n8", "n5b", "n3", "n6"}));
  EXPECT_EQ(Post("", State(0, "",
                           "(ModifyRow 0 ((1 0 '1')) ((2 0 'a1')))"
                           "(ModifyRow 0 ((1 0 '7')) ((1 0 '70')))"
                           "(ModifyRow 0 ((1 0 '5')) ((2 0 'a5')))"
                           "(ModifyRow 0 ((1 0 'x')) ((2 0 'bad')))"
                           "(DeleteRow ((1 0 '9')))"
                           "(ModifyRow 0 ((1 0 '8')) ((2 0 'a8')))"
                           "(ModifyRow 0 ((1 0 '7')) ((2 0 'a7')))"
                           "(ModifyRow 0 ((1 0 '70')) ((2 0 'new key')))"
                           "(DeleteRow ((1 0 '3')))"
                           "(ModifyRow 0 ((1 0 '3')) ((2 0 'deleted')))"
                           "(InsertRow 0 ((1 0 '11')(2 0 'n11')))"
                           "(ModifyRow 0 ((1 0 '11')) ((2 0 'a11')))"
                           "(ModifyRow 0 ((1 0 '6')) ((3 0 '-1')))"
                           "(ModifyRow 0 ((1 0 '4')) ((2 0 'late')))"
                           "(ModifyRow 0 ((1 0 '2')) ((2 0 'later')))")),
            -1);
  // The inserted row has no original key yet: the change naming its key finds no row.
  EXPECT_EQ(Names(), (std::vector<std::string>{"n11", "n4", "a1", "a7", "a5", "n2", "a8", "n5b", "n6"}));
  EXPECT_EQ(Item(4, 1), "70");
  EXPECT_EQ(instance->presentation->DeletedCount(), 2);
}

TEST_F(PageState, RowsWithDateKeysAreFoundForEditsAndDeletes) {
  Open(Definition(true));
  EXPECT_EQ(Post("", State(0, "", "(ModifyRow 0 ((1 0 '2')(4 0 '2024-02-02')) ((2 0 'feb')))")), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"one", "feb", "three"}));
  EXPECT_EQ(Post("", State(0, "", "(DeleteRow ((1 0 '3')(4 0 '2024-03-03')))")), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"one", "feb"}));
  EXPECT_EQ(instance->presentation->DeletedCount(), 1);
}

TEST_F(PageState, CraftedPostsStopWithTheirCodeAndApplyNothingAfter) {
  struct Case {
    const char* what;
    std::string client;
    int code;
  };
  const Case cases[] = {
      {"bad column", "(ModifyRow 0 ((1 0 '1')) ((9 0 'x')))", -2},
      {"unreadable date", "(ModifyRow 0 ((1 0 '1')) ((4 0 'the 5th')))", -5},
      {"too long for char(10)", "(ModifyRow 0 ((1 0 '1')) ((2 0 'much too long')))", -5},
      {"refused by the rule", "(ModifyRow 0 ((1 0 '1')) ((3 0 '-5')))", -1},
      {"keyed row not found", "(Row 0 (((1 0 '77'))))", -1},
  };
  for (const Case& c : cases) {
    Open(Definition(false));
    // The change before applies; the one after the bad change does not, and neither does the action.
    const std::string state = State(
        0, "", "(ModifyRow 1 ((1 0 '2')) ((2 0 'before')))" + c.client + "(ModifyRow 2 ((1 0 '3')) ((2 0 'after')))");
    EXPECT_EQ(Post("PageNext", state), c.code) << c.what;
    EXPECT_EQ(Names(), (std::vector<std::string>{"one", "before", "three"})) << c.what;
    EXPECT_EQ(Item(1, 3), "10") << c.what;
  }
  // A row number at the top of the range is read as any other: the keys find the row.
  Open(Definition(false));
  EXPECT_EQ(Post("", State(0, "", "(ModifyRow 2147483647 ((1 0 '1')) ((2 0 'top')))")), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"top", "it's", "three"}));
  // A refused value leaves the message the page would have shown.
  EXPECT_EQ(Post("", State(0, "", "(ModifyRow 0 ((1 0 '1')) ((3 0 '-5')))")), -1);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(rpGetMessageText(window))),
            u"Item '-5' does not pass the validation test.");
  Open(Definition(false));
  EXPECT_EQ(Post("SORT", State(0, "", "(SortString 'name d')")), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"three", "one", "it's"}));
  for (const char* sort : {"profilestring('x.ini', 'a', 'b', 'name') a", "f(name) d", "name x", "name a; id"}) {
    EXPECT_EQ(Post("SORT", State(0, "", "(SortString '" + std::string(sort) + "')")), -5) << sort;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"three", "one", "it's"}));
  EXPECT_EQ(Post("NoSuchAction", ""), -5);
  EXPECT_EQ(Post("PageNext", "(d_rp"), -5);
}

TEST_F(PageState, PostedCriteriaChangeNoRowOfAnObjectThatCannotQuery) {
  // Without a retrieve statement there is no query mode: the criteria are not values of the rows.
  std::string definition = Definition(false);
  const std::string retrieve = " retrieve=\"select id, name, amount, day from t\"";
  definition.erase(definition.find(retrieve), retrieve.size());
  Open(definition);
  EXPECT_EQ(Post("", State(0, "", "(Query 0 ((1 1 )) ((2 0 'x')))(QuerySort 0 ((1 1 )) ((2 0 'y')))")), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"one", "it's", "three"}));
}

TEST_F(PageState, AnEditOfAFilteredRowFindsItInTheFilterBuffer) {
  Open(Definition(false));
  const std::u16string filter = U("id <> 2");
  ASSERT_GE(rpwSendMessage(window, RPM_SETFILTER, 0, reinterpret_cast<RPLParam>(R(filter))), 0);
  ASSERT_GE(rpwSendMessage(window, RPM_FILTER, 0, 0), 0);
  EXPECT_EQ(Post("", State(0, "", "(ModifyRowF 0 ((1 0 '2')) ((2 0 'hidden')))")), 0);
  RPChar text[64] = {0};
  ASSERT_EQ(rpGetItemStringLong(window, 1, 2, text, 64, RP_BUFFER_FILTERED, 0), 0);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text)), u"hidden");
  EXPECT_EQ(Names(), (std::vector<std::string>{"one", "three"}));
}

TEST_F(PageState, RowActionsTakeTheRowTheKeysFound) {
  Open(Definition(false));
  // The page showed the rows in another order: position 0 is the row with id 3.
  EXPECT_EQ(Post("DeleteRow", State(0, "", "(Row 0 (((1 0 '3'))))")), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"one", "it's"}));
  EXPECT_EQ(Post("InsertRow", State(0, "", "(Row 0 (((1 0 '2'))))")), 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"one", "null", "it's"}));
  EXPECT_EQ(Post("AppendRow", ""), 4);
  // An insert posts its values; a null one stays null.
  Open(Definition(false));
  EXPECT_EQ(Post("", State(0, "", "(InsertRow 3 ((1 0 '4')(2 0 'four')(3 1)))")), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"one", "it's", "three", "four"}));
  EXPECT_EQ(Item(4, 3), "null");
}

// A posted sort moves the rows with drawing off, and switches it on again when they are regrouped; a host that
// watches the control's messages sees both switches, and the window shows the rows sorted.
TEST_F(PageState, APostedSortSwitchesDrawingOffAroundTheSort) {
  Open(Definition(false));
  const platform::Hwnd control = platform::Hwnd::FromParam(window);
  std::vector<platform::WParam> switches;
  platform::WindowProc previous;
  previous = platform::SetWindowProc(control,
                                     [&](platform::Hwnd hwnd, unsigned message, platform::WParam wParam,
                                         platform::LParam lParam) -> platform::LResult {
                                       if (message == platform::WM_SETREDRAW) switches.push_back(wParam);
                                       return platform::CallWindowProc(previous, hwnd, message, wParam, lParam);
                                     });
  EXPECT_EQ(Post("SORT", State(0, "", "(SortString 'name d')")), 1);
  EXPECT_EQ(switches, (std::vector<platform::WParam>{0, 1}));
  EXPECT_TRUE(platform::IsDrawingEnabled(control));
  EXPECT_FALSE(instance->state.Has(State::RedrawOff));
  EXPECT_EQ(Names(), (std::vector<std::string>{"three", "one", "it's"}));
  // A refused sort leaves drawing alone.
  switches.clear();
  EXPECT_EQ(Post("SORT", State(0, "", "(SortString 'name x')")), -5);
  EXPECT_TRUE(switches.empty());
  platform::SetWindowProc(control, previous);
}

// Every post ends with the separate-files request of the state words cleared, whatever its action: none, one
// carried out, or one that is refused.
TEST_F(PageState, EveryPostClearsTheSeparateFilesRequest) {
  Open(Definition(false, "htmlgen(pageSize=\"2\")\n"));
  RPHTMLGenRuntime& words = *instance->generators->htmlGen->runtime;
  for (const char* action : {"", "PAGENEXT", "NoSuchAction"}) {
    for (const char* state : {"", "(d_rp 0)"}) {
      words.separateFilesRequest = true;
      Post(action, state);
      EXPECT_FALSE(words.separateFilesRequest) << "'" << action << "' with '" << state << "'";
    }
  }
}

TEST_F(PageState, PagingMovesTheFirstRowByThePageStep) {
  Open(Definition(false, "htmlgen(pageSize=\"2\")\n"));
  RPHTMLGenRuntime& words = *instance->generators->htmlGen->runtime;
  words.firstRow = 0;
  struct Step {
    const char* action;
    std::int32_t first;
  };
  const Step steps[] = {{"pagenext", 2},  {"PAGENEXT", 2}, {"PagePrior", 0},
                        {"PagePrior", 0}, {"PageLast", 1}, {"PageFirst", 0}};
  for (const Step& step : steps) {
    EXPECT_EQ(Post(step.action, ""), 0) << step.action;
    EXPECT_EQ(words.firstRow, step.first) << step.action;
  }
  // The posted first row is the page's.
  EXPECT_EQ(Post("PageNext", "(d_rp 1)"), 0);
  EXPECT_EQ(words.firstRow, 1);
  EXPECT_EQ(words.firstRowCopy, 1);
}

}  // namespace
}  // namespace rp::testing
