// The script's graph functions, called as the host's script calls them: on a stand-alone graph control (a window
// of the host that holds one graph and shows it when painted) and on a control whose graph object is named.

#include "engine/api/graph_script_functions.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "engine/api/graph_data_transfer.h"
#include "engine/core/instance_table.h"
#include "engine/graph/chart_handle.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_table.h"
#include "platform/controls/controls.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_box.h"
#include "recordpane/control.h"
#include "recordpane/graph.h"
#include "recordpane/messages.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/script/script_call.h"
#include "runtime/script/script_context.h"

namespace rp::testing {
namespace {

using runtime::ScriptCall;
using runtime::ScriptObject;
using runtime::ScriptType;
using runtime::ScriptValue;

// The pointer stays valid as long as the string does. A temporary lasts to the end of the full
// expression, which is enough for an argument of a call.
const RPChar* R(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

// The host's stand-alone graph control: a window that holds one graph, shows it on WM_PAINT and, like a control,
// answers a graph request with whatever it was told to (a test of what the functions trust).
struct GraphControlState {
  // Looked up by window when painting; an unknown window gets an empty entry and so a null graph.
  std::map<RPHwnd, BGRGraphHandle> graphs;
  std::vector<std::string> log;  // "paint", "drop chart" in the order they happen
  // When set, replaces the default answer to the graph request, including values that name no
  // graph.
  std::optional<RPLResult> graphAnswer;
  int graphRequests = 0;
};
// The window procedure is a plain function and reaches the running test's state through this
// pointer. It must be set before the graph window gets a paint or a graph request, as the
// procedure does not check it.
GraphControlState* state = nullptr;

// Paints the window's graph, counts graph requests and can falsify their answer; other messages go
// to the default procedure.
RPLResult GraphControlProc(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam) {
  if (message == platform::WM_PAINT) {
    RPPaintStruct paint{};
    const RPHdc dc = rpwBeginPaint(window, &paint);
    if (dc != nullptr) BGR_ShowGraph(state->graphs[window], dc, 0, 0, 300, 200);
    // Ends the paint even when no device context was given, so the begin and end calls stay
    // paired.
    rpwEndPaint(window, &paint);
    // Looked at after drawing: a chart still attached to the graph means the change did not drop
    // it before the repaint, and the log entry says so.
    const BGRGraph* shown = bgrResolveGraph(reinterpret_cast<BGRHandleValue>(state->graphs[window]));
    state->log.push_back(shown != nullptr && shown->d3dChart != nullptr ? "paint with the old chart" : "paint");
    return 0;
  }
  // Counted before the answer is chosen, so a request is counted whether or not the answer is
  // replaced.
  if (message == RPM_GETGRAPH) ++state->graphRequests;
  if (message == RPM_GETGRAPH && state->graphAnswer) return *state->graphAnswer;
  return rpwDefWindowProc(window, message, wParam, lParam);
}

// Takes the place of the chart library's destroy function. It leaves the handle alone and logs the
// call, so the tests can use a made-up handle and compare the order with the paints.
std::intptr_t DropChart(void*) {
  state->log.push_back("drop chart");
  return 0;
}

// Script object handles. The callbacks in SetUp map 11 to the graph window and 22 to the compiled
// control; another value has no window.
constexpr std::uintptr_t kGraphControl = 11, kControl = 22, kNothing = 33;

// Two columns and a graph object gr_1 over them: series "ids", category "Alle", value the sum of the ids.
const std::u16string kDefinition =
    u"release 11.5;\nrecordpane(units=1)\ndetail(height=120)\n"
    u"table(column=(type=long name=id dbname=\"t.id\") column=(type=char(10) name=name dbname=\"t.name\"))\n"
    u"column(band=detail id=1 x=\"0\" y=\"0\" width=\"40\" height=\"16\" name=id)\n"
    u"column(band=detail id=2 x=\"50\" y=\"0\" width=\"80\" height=\"16\" name=name)\n"
    u"graph(name=gr_1 band=detail x=\"140\" y=\"0\" width=\"200\" height=\"110\" graphtype=\"2\" category=\"'Alle'\" "
    u"values=\"sum(id for graph)\" series=\"'ids'\" title=\"Ids by name\" backcolor=\"16777215\")\n";

// Holds both kinds of target side by side: a graph window with its own graph, and a control with
// one row whose graph object gr_1 is addressed by name. Call runs a script function against either
// one and returns everything it left behind.
class GraphScriptFunctions : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    state = &controls;
    // The flag outlives a single test, but the base setup resets the window system before each
    // one, so the flag can claim a class that is gone. The failed window creation below is what
    // reveals this.
    static bool registered = false;
    constexpr RPChar kClass[] = {'g', 'r', 'a', 'p', 'h', '.', 'c', 't', 'l', 0};
    if (!registered) registered = rpwRegisterClass(kClass, &GraphControlProc) == 1;
    graphWindow = rpwCreateWindow(0, kClass, nullptr, RP_WS_CHILD | RP_WS_VISIBLE, 0, 0, 300, 200, H(parent), 3, 0);
    if (graphWindow == 0) {  // the class went with the window system of an earlier test
      registered = rpwRegisterClass(kClass, &GraphControlProc) == 1;
      graphWindow = rpwCreateWindow(0, kClass, nullptr, RP_WS_CHILD | RP_WS_VISIBLE, 0, 0, 300, 200, H(parent), 3, 0);
    }
    ASSERT_NE(graphWindow, 0u);
    // The graph window is a child and is painted only while its parent is visible; the paint
    // counts in the tests depend on this.
    platform::ShowWindow(parent, platform::SW_SHOW);
    graph = BGR_CreateGraph(nullptr, nullptr, graphWindow, 300, 200);
    ASSERT_NE(graph, nullptr);
    // The procedure finds the graph through this map, so without the entry it would draw a null
    // graph.
    controls.graphs[graphWindow] = graph;

    object = rpCompile(R(kDefinition), nullptr, 0, nullptr);
    ASSERT_NE(object, nullptr);
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    control = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD, 0, 0, 640, 480, H(parent), 1, nullptr, object);
    ASSERT_NE(control, 0u);
    ASSERT_EQ(rpwSendMessage(control, RPM_INSERTROW, 0, 0), 1);
    // The id of the single row is 7, and so is the value of gr_1's one point, which sums the ids.
    const double id = 7;
    ASSERT_GE(rpSetItemDouble(control, 1, 1, &id), 0);
    ASSERT_GE(rpSetItemString(control, 1, 2, R(u"Zoë")), 0);

    // The lambda reads the members at each call; a test may install another callback to send the
    // functions to a different window.
    context.SetObjectWindowCallback([this](ScriptObject o) -> std::uintptr_t {
      return o.handle == kGraphControl ? graphWindow : o.handle == kControl ? control : 0;
    });
    // The callbacks go by position: whether the object is the control, the graph handle of a graph
    // control, whether the graph is a scatter graph, and the compiled object behind the control.
    // The third ignores its argument and returns the test's flag.
    context.SetTargetCallbacks({
        [](ScriptObject o) { return o.handle == kControl; },
        [this](ScriptObject o) { return o.handle == kGraphControl ? GraphHandleValue() : std::uintptr_t{0}; },
        [this](ScriptObject) { return scatter; },
        [this](ScriptObject o) { return o.handle == kControl ? reinterpret_cast<std::uintptr_t>(object) : 0; },
    });
    // The transfer functions are shared by the whole process, so they are saved here before a test
    // replaces them.
    savedTransfer = rpGraphDataTransfer();
  }
  void TearDown() override {
    // The replacements capture local variables of a test that has ended by now, so the saved
    // functions must come back before anything can call them.
    rpGraphDataTransfer() = savedTransfer;
    // Removed before the graph is destroyed, so the logging function is not called for a chart
    // handle that a test left in it.
    bgrChartLibrary().destroyChart = nullptr;
    BGR_DestroyGraph(graph);
    // Cleared after the graph is destroyed and before the base resets the window system and
    // compares the instance count.
    state = nullptr;
    EngineFixture::TearDown();
  }
  std::uintptr_t GraphHandleValue() const { return reinterpret_cast<std::uintptr_t>(graph); }

  // Everything observable after a call. The result stays empty when the function sets no return
  // value, as a refused file function does; a failure the script can see is a result of -1, 0 or
  // an empty text with status 1.
  struct Outcome {
    int status = 0;
    std::optional<ScriptValue> result;
    std::vector<ScriptValue> arguments;  // after the call: what was stored into references
    std::optional<int> error;
    std::u16string errorFunction;
  };
  // The target becomes argument 0, so an entry of the list appears one place later in the outcome:
  // a variable given third is arguments[3]. The last parameter makes the call one whose script may
  // not touch files.
  Outcome Call(RPGraphScriptFunction function, std::uintptr_t target, std::vector<ScriptValue> more = {},
               bool restricted = false) {
    std::vector<ScriptValue> arguments = {ScriptValue::Object({target})};
    arguments.insert(arguments.end(), more.begin(), more.end());
    ScriptCall call(context, std::move(arguments), restricted);
    Outcome outcome;
    outcome.status = function(call);
    outcome.result = call.ReturnValue();
    // Read after the function has run, because the functions write their answers into these
    // arguments.
    outcome.arguments = call.Arguments();
    outcome.error = call.ErrorNumber();
    outcome.errorFunction = call.ErrorFunction();
    return outcome;
  }
  // The value of a result, null or not, and its null bit.
  static std::int32_t Whole(const Outcome& o) { return std::get<std::int32_t>(o.result->data); }
  // Throws when the result holds another kind of value, so a result of the wrong type fails the
  // test instead of being converted.
  static double Real(const Outcome& o) { return std::get<double>(o.result->data); }
  static const std::u16string& Text(const Outcome& o) { return std::get<std::u16string>(o.result->data); }
  static bool IsNull(const Outcome& o) { return o.result->null; }

  static ScriptValue N(int value) { return ScriptValue::Whole(ScriptType::Integer, value); }
  static ScriptValue L(int value) { return ScriptValue::Whole(ScriptType::Long, value); }
  // Makes a value of an enumerated type. The style functions choose what to set by this type, so
  // the same number means different things under different types.
  static ScriptValue E(ScriptType type, int value) { return ScriptValue::Whole(type, value); }
  static ScriptValue T(std::u16string text) { return ScriptValue::Text(std::move(text)); }
  static ScriptValue D(double value) { return ScriptValue::Number(value); }
  // A declared variable without a value: it has a type and is not null, which the getters tell
  // apart from a null argument.
  static ScriptValue Variable(ScriptType type) { return ScriptValue{type, false, {}}; }

  // A graph control graph with series "Umsatz" holding (Q1 5.5) and (Q2 8).
  void FillGraph() {
    // The series must exist before points are added, and as the first one it has the number 1 used
    // below.
    ASSERT_EQ(Whole(Call(&fngrAddSeries, kGraphControl, {T(u"Umsatz")})), 1);
    ASSERT_GE(Whole(Call(&fngrAddData, kGraphControl, {N(1), D(5.5), T(u"Q1")})), 1);
    ASSERT_GE(Whole(Call(&fngrAddData, kGraphControl, {N(1), D(8), T(u"Q2")})), 1);
  }
  std::size_t Paints() const {
    // Matches the exact entry, so a paint that still found the old chart is not counted.
    return static_cast<std::size_t>(std::count(controls.log.begin(), controls.log.end(), "paint"));
  }

  // State points here from SetUp to TearDown.
  GraphControlState controls;
  runtime::ScriptContext context;
  RPHwnd graphWindow = 0;
  BGRGraphHandle graph = nullptr;
  ::RPObject object = nullptr;
  RPHwnd control = 0;
  // Answered by the third target callback. It does not follow the graph, so a test that sets graph
  // type 13 has to set this as well.
  bool scatter = false;
  RPGraphDataTransfer savedTransfer;
};

TEST_F(GraphScriptFunctions, AStandAloneGraphIsBuiltAndReadBySeriesCategoriesAndPoints) {
  FillGraph();
  const std::size_t paintsAfterFill = Paints();
  // One paint for the new series and one for each of the two points.
  EXPECT_EQ(paintsAfterFill, 3u) << "every change is painted at once";
  // Inserted before series 1, so "Umsatz" moves to number 2, which the calls below use.
  EXPECT_EQ(Whole(Call(&fngrInsertSeries, kGraphControl, {T(u"Köln"), N(1)})), 1);
  EXPECT_EQ(Whole(Call(&fngrSeriesCount, kGraphControl)), 2);
  EXPECT_EQ(Whole(Call(&fngrFindSeries, kGraphControl, {T(u"Umsatz")})), 2);
  EXPECT_EQ(Text(Call(&fngrSeriesName, kGraphControl, {N(1)})), u"Köln");
  EXPECT_EQ(Whole(Call(&fngrCategoryCount, kGraphControl)), 2);
  EXPECT_EQ(Text(Call(&fngrCategoryName, kGraphControl, {N(2)})), u"Q2");
  EXPECT_EQ(Whole(Call(&fngrFindCategory, kGraphControl, {T(u"Q2")})), 2);
  EXPECT_EQ(Whole(Call(&fngrDataCount, kGraphControl, {T(u"Umsatz")})), 2);
  EXPECT_EQ(Whole(Call(&fngrDataCount, kGraphControl, {T(u"Nobody")})), -1);

  // The value first, then the category: on a column graph the pair is handed over category first.
  const Outcome value = Call(&fngrGetData, kGraphControl, {N(2), N(1)});
  EXPECT_EQ(value.result->type, ScriptType::Double);
  EXPECT_DOUBLE_EQ(Real(value), 5.5) << "part 1, the value, without a part";
  // The last argument picks the part: 0 is the category here, which fits a text variable. Left
  // out, as in the next read, it is the value.
  Outcome category = Call(&fngrGetDataValue, kGraphControl, {N(2), N(1), Variable(ScriptType::String), L(0)});
  EXPECT_EQ(Whole(category), 1);
  EXPECT_EQ(*category.arguments[3].TextValue(), u"Q1");
  Outcome intoDouble = Call(&fngrGetDataValue, kGraphControl, {N(2), N(2), Variable(ScriptType::Double)});
  EXPECT_EQ(Whole(intoDouble), 1);
  EXPECT_DOUBLE_EQ(*intoDouble.arguments[3].ToDouble(), 8);
  for (const ScriptType declared : {ScriptType::Long, ScriptType::Decimal}) {
    // The variable starts at 42, so a write by the refused call would show.
    Outcome refused = Call(&fngrGetDataValue, kGraphControl, {N(2), N(2), ScriptValue::Whole(declared, 42)});
    EXPECT_EQ(Whole(refused), -1) << "a variable of another type is left alone";
    EXPECT_EQ(refused.arguments[3].WholeValue(), 42);
  }
  // The variable has a date type but the point holds a plain number, so there is nothing to store.
  Outcome noDate = Call(&fngrGetDataValue, kGraphControl,
                        {N(2), N(2), ScriptValue::OfDateTime(ScriptType::Date, runtime::DateTime{})});
  EXPECT_EQ(Whole(noDate), -1) << "a point without a date-time value";

  EXPECT_EQ(Whole(Call(&fngrModifyData, kGraphControl, {N(2), N(2), D(9), T(u"Q2")})), 1);
  EXPECT_DOUBLE_EQ(Real(Call(&fngrGetData, kGraphControl, {N(2), N(2), L(1)})), 9);
  // Goes in before the point at position 1, so the values become 4, 5.5 and 9.
  EXPECT_GE(Whole(Call(&fngrInsertData, kGraphControl, {N(2), N(1), D(4)})), 1) << "one value: count 1";
  EXPECT_EQ(Whole(Call(&fngrDataCount, kGraphControl, {T(u"Umsatz")})), 3);
  EXPECT_DOUBLE_EQ(Real(Call(&fngrGetData, kGraphControl, {N(2), N(1)})), 4) << "at the script's position";
  EXPECT_EQ(Whole(Call(&fngrDeleteData, kGraphControl, {N(2), N(1)})), 1);
  // The positions close up after each deletion: the first call removes 4, this one 5.5, and the 9
  // remains.
  EXPECT_EQ(Whole(Call(&fngrDeleteData, kGraphControl, {N(2), N(1)})), 1);
  EXPECT_EQ(Whole(Call(&fngrDataCount, kGraphControl, {T(u"Umsatz")})), 1);
  EXPECT_EQ(Whole(Call(&fngrDeleteSeries, kGraphControl, {T(u"Nobody")})), -1);
  EXPECT_EQ(Whole(Call(&fngrDeleteSeries, kGraphControl, {T(u"Köln")})), 1);
  // A category is deleted by its name, not its number; "Q2" is the one left.
  EXPECT_EQ(Whole(Call(&fngrDeleteCategory, kGraphControl, {T(u"Q1")})), 1);
  EXPECT_EQ(Whole(Call(&fngrCategoryCount, kGraphControl)), 1);

  const std::size_t paintsBeforeReset = Paints();
  // The refusal must come before any change, as the series are still there for the next reset to
  // clear.
  EXPECT_EQ(Whole(Call(&fngrReset, kGraphControl, {L(4)})), -1) << "mode 4 is refused";
  EXPECT_EQ(Paints(), paintsBeforeReset) << "and not painted";
  EXPECT_EQ(Whole(Call(&fngrReset, kGraphControl, {L(0)})), 1);
  EXPECT_EQ(Whole(Call(&fngrSeriesCount, kGraphControl)), 0);
  EXPECT_EQ(Paints(), paintsBeforeReset + 1);
}

TEST_F(GraphScriptFunctions, AddDataKeepsTheScriptOrderOnlyOnAScatterGraph) {
  // The graph's own type and the answer of the scatter callback are two separate things, and the
  // test needs both to agree.
  ASSERT_EQ(BGR_SetGraphType(graph, 13), 0);
  scatter = true;
  ASSERT_EQ(Whole(Call(&fngrAddSeries, kGraphControl, {T(u"xy")})), 1);
  // On other graph types the pair is handed over category first; here 2 stays x and 9 stays y.
  ASSERT_GE(Whole(Call(&fngrAddData, kGraphControl, {N(1), D(2), D(9)})), 1);
  EXPECT_DOUBLE_EQ(BGR_GetItemNumber(graph, 1, 1, 0), 2) << "x first";
  EXPECT_DOUBLE_EQ(BGR_GetItemNumber(graph, 1, 1, 1), 9);
}

TEST_F(GraphScriptFunctions, ADateComesBackIntoADateVariable) {
  ASSERT_EQ(BGR_SetGraphType(graph, 13), 0);
  scatter = true;
  // Has to be allowed before the category type is changed on the next line.
  ASSERT_EQ(BGR_SetAllowDataTypeChange(graph, 1), 0);
  ASSERT_EQ(BGR_SetCategoryDataType(graph, 4), 0);
  runtime::DateTime day;
  // Years count from 1900, so 2026 is stored as 126. Months count from 0, so 11 with day 31 is 31
  // December.
  day.year = 2026 - 1900;
  day.month = 11;
  day.day = 31;
  ASSERT_EQ(Whole(Call(&fngrAddSeries, kGraphControl, {T(u"days")})), 1);
  ASSERT_GE(Whole(Call(&fngrAddData, kGraphControl, {N(1), ScriptValue::OfDateTime(ScriptType::Date, day), D(3)})), 1);
  // Part 0 is x, where the date went, and the variable is declared as a date to receive it.
  Outcome read = Call(&fngrGetDataValue, kGraphControl, {N(1), N(1), Variable(ScriptType::Date), L(0)});
  EXPECT_EQ(Whole(read), 1);
  EXPECT_EQ(read.arguments[3].type, ScriptType::Date) << "the declared type stays";
  ASSERT_NE(read.arguments[3].DateTimeValue(), nullptr);
  EXPECT_EQ(read.arguments[3].DateTimeValue()->year, day.year);
  EXPECT_EQ(read.arguments[3].DateTimeValue()->month, 11);
  EXPECT_EQ(read.arguments[3].DateTimeValue()->day, 31);
}

TEST_F(GraphScriptFunctions, OnAControlTheGraphIsNamedAndCountsAsAnArgument) {
  // The name is given in capitals while the definition has gr_1, so the lookup ignores case.
  EXPECT_EQ(Whole(Call(&fngrSeriesCount, kControl, {T(u"GR_1")})), 1);
  EXPECT_EQ(Whole(Call(&fngrFindSeries, kControl, {T(u"gr_1"), T(u"ids")})), 1);
  EXPECT_EQ(Text(Call(&fngrCategoryName, kControl, {T(u"gr_1"), N(1)})), u"Alle");
  // The name takes a place in the argument list, so series, point and part all move one further.
  // Without a part the value comes back: the sum over the one row, 7.
  EXPECT_DOUBLE_EQ(Real(Call(&fngrGetData, kControl, {T(u"gr_1"), N(1), N(1)})), 7) << "part 1 with the name counted";
  EXPECT_DOUBLE_EQ(Real(Call(&fngrGetData, kControl, {T(u"gr_1"), N(1), N(1), L(2)})), 1) << "part 2: the series";

  // A null name gives a null result that still carries -1; a name that finds no graph gives a
  // plain -1 that is not null.
  const Outcome nullName = Call(&fngrSeriesCount, kControl, {ScriptValue::Null(ScriptType::String)});
  EXPECT_TRUE(IsNull(nullName));
  EXPECT_EQ(Whole(nullName), -1);
  const Outcome column = Call(&fngrSeriesCount, kControl, {T(u"id")});
  EXPECT_FALSE(IsNull(column)) << "a column is no graph object";
  EXPECT_EQ(Whole(column), -1);
  // Even an existing graph object is refused: its data come from the rows, and the count below
  // shows that no series was added.
  for (const auto& name : {u"gr_1", u"nothing"}) {
    EXPECT_EQ(Whole(Call(&fngrAddSeries, kControl, {T(name)})), -1) << "changes serve graph controls only";
  }
  EXPECT_EQ(Whole(Call(&fngrSeriesCount, kControl, {T(u"gr_1")})), 1);

  // A window that answers the request with anything but a live graph finds none: not a count of 0.
  for (const RPLResult answer : {RPLResult{-5}, RPLResult{0x10001 + 16 * 1000}}) {
    // The replaced answer is what the functions get for the request; they must check that it names
    // a live graph before using it.
    controls.graphAnswer = answer;
    // Sends every object handle to the graph window, so the request made for the control reaches
    // the procedure that can falsify the answer.
    context.SetObjectWindowCallback([this](ScriptObject) { return graphWindow; });
    EXPECT_EQ(Whole(Call(&fngrSeriesCount, kControl, {T(u"gr_1")})), -1) << answer;
  }
  // Reset, since the calls in the loop above were counted too.
  controls.graphRequests = 0;
  EXPECT_TRUE(IsNull(Call(&fngrSeriesCount, kControl, {ScriptValue::Null(ScriptType::String)})));
  EXPECT_EQ(controls.graphRequests, 0) << "a null name is not asked for";
}

// Calls every table entry with the same arguments, once for a graph name that does not exist and
// once for a null target. The failure value follows the result type: an empty text, -1.0, 0 for a
// clicked object, otherwise -1.
TEST_F(GraphScriptFunctions, EveryFunctionFailsPlainlyWithoutAGraphAndWithANullTarget) {
  for (const RPGraphScriptFunctionEntry& entry : rpGraphScriptFunctions()) {
    const std::string name(entry.name.begin(), entry.name.end());
    for (const bool nullTarget : {false, true}) {
      // The two values of -7 stand where variables could be; they are compared at the end to show
      // that a failing function writes nothing.
      std::vector<ScriptValue> arguments = {ScriptValue::Object({kControl}), T(u"nothing"), N(1), N(1), N(-7), N(-7)};
      if (nullTarget) arguments[0] = ScriptValue::Null(ScriptType::Object);
      ScriptCall call(context, std::move(arguments));
      // Checked with an assertion that stops the test, because the next line reads the return
      // value without testing for it.
      ASSERT_EQ(entry.function(call), 1) << name;
      const ScriptValue& result = *call.ReturnValue();
      if (nullTarget) {
        EXPECT_TRUE(result.null) << name;
      }
      if (const auto* text = std::get_if<std::u16string>(&result.data)) {
        EXPECT_EQ(*text, u"") << name;
      } else if (const auto* real = std::get_if<double>(&result.data)) {
        EXPECT_EQ(*real, -1.0) << name;
      } else {
        EXPECT_EQ(std::get<std::int32_t>(result.data), result.type == ScriptType::ClickedObject ? 0 : -1) << name;
      }
      EXPECT_EQ(call.Arguments()[4].WholeValue(), -7) << name << ": no variable is touched";
      EXPECT_EQ(call.Arguments()[5].WholeValue(), -7) << name;
    }
  }
  // Guards the table against a lost or doubled entry, which the loop alone would not notice.
  EXPECT_EQ(rpGraphScriptFunctions().size(), 48u);
}

TEST_F(GraphScriptFunctions, AChangeDropsTheChartBeforeTheWindowIsPainted) {
  bgrChartLibrary().destroyChart = &DropChart;
  // The handle is a made-up value. It must not be followed, and the logging destroy function
  // ignores it.
  bgrResolveGraph(reinterpret_cast<BGRHandleValue>(graph))->d3dChart = reinterpret_cast<BGRChartHandle>(1);
  ASSERT_EQ(Whole(Call(&fngrAddSeries, kGraphControl, {T(u"s")})), 1);
  ASSERT_FALSE(controls.log.empty());
  // The order matters: painting first would draw with the chart of the data before the change, and
  // the log would start with "paint with the old chart".
  EXPECT_EQ(controls.log.front(), "drop chart");
  EXPECT_EQ(controls.log.back(), "paint") << "painted once the chart is gone";
  controls.log.clear();
  // The series has no point 5, so nothing changes and the window need not be repainted.
  EXPECT_EQ(Whole(Call(&fngrDeleteData, kGraphControl, {N(1), N(5)})), -1);
  EXPECT_TRUE(controls.log.empty()) << "a failed change is not painted";
}

TEST_F(GraphScriptFunctions, StylesAreStoredAndReadThroughTypedVariables) {
  FillGraph();
  // Line style and width of a point; the width comes back as a 16-bit integer, the style as its enumeration.
  EXPECT_EQ(Whole(Call(&fngrSetDataStyle, kGraphControl, {N(1), N(1), E(ScriptType::LineStyle, 2), N(3)})), 1);
  // Both variables go in as integers. The function gives the first one the line style type, so the
  // type after the call depends on the function and not on the declaration.
  Outcome line = Call(&fngrDataStyleLine, kGraphControl,
                      {N(1), N(1), Variable(ScriptType::Integer), Variable(ScriptType::Integer)});
  EXPECT_EQ(Whole(line), 1);
  EXPECT_EQ(line.arguments[3].type, ScriptType::LineStyle);
  EXPECT_EQ(line.arguments[3].WholeValue(), 2);
  EXPECT_EQ(line.arguments[4].type, ScriptType::Integer);
  EXPECT_EQ(line.arguments[4].WholeValue(), 3);
  EXPECT_EQ(Whole(Call(&fngrSetDataStyle, kGraphControl, {N(1), N(2), E(ScriptType::LineStyle, 1)})), 1);
  // The width variable may be left out; the list must not grow by one for it.
  Outcome styleOnly = Call(&fngrDataStyleLine, kGraphControl, {N(1), N(2), Variable(ScriptType::Integer)});
  EXPECT_EQ(styleOnly.arguments[3].WholeValue(), 1);
  EXPECT_EQ(styleOnly.arguments.size(), 4u);

  // Colour types 0-2 pick foreground, background and shade; any other the line colour.
  EXPECT_EQ(Whole(Call(&fngrSetDataStyle, kGraphControl, {N(1), N(1), E(ScriptType::ColourType, 3), L(0x0000FF)})), 1);
  EXPECT_EQ(Whole(Call(&fngrSetDataStyle, kGraphControl, {N(1), N(1), E(ScriptType::ColourType, 0), L(0x00FF00)})), 1);
  // Type 9 reads the colour that type 3 stored, as both mean the line colour, while type 0 keeps
  // its own foreground colour.
  for (const auto& [colourType, expected] : {std::pair{3, 0x0000FF}, std::pair{9, 0x0000FF}, std::pair{0, 0x00FF00}}) {
    Outcome colour = Call(&fngrDataStyleColor, kGraphControl,
                          {N(1), N(1), E(ScriptType::ColourType, colourType), Variable(ScriptType::Long)});
    EXPECT_EQ(Whole(colour), 1);
    EXPECT_EQ(colour.arguments[4].WholeValue(), expected) << colourType;
  }
  // The colour has to follow its type. Without it the call fails instead of storing a default.
  EXPECT_EQ(Whole(Call(&fngrSetDataStyle, kGraphControl, {N(1), N(1), E(ScriptType::ColourType, 0)})), -1)
      << "a colour type without its colour";

  // A style argument of no enumerated type takes the type the host resolves for it.
  context.SetEnumTypeResolver([](std::uint32_t pair) { return pair >> 16 == 1 ? 0x401Au << 16 : pair; });
  // The 4 is a plain integer, so its type comes from the resolver, which puts 0x401A into the
  // upper half when it finds 1 there. The read below confirms that it was stored as a fill
  // pattern.
  EXPECT_EQ(Whole(Call(&fngrSetDataStyle, kGraphControl, {N(1), N(2), N(4)})), 1);
  Outcome pattern = Call(&fngrDataStyleFillPat, kGraphControl, {N(1), N(2), Variable(ScriptType::Integer)});
  EXPECT_EQ(pattern.arguments[3].type, ScriptType::FillPattern);
  EXPECT_EQ(pattern.arguments[3].WholeValue(), 4);

  // A null transparency gives the point its series' transparency back: done, and not null.
  EXPECT_EQ(Whole(Call(&fngrSetSeriesTransparency, kGraphControl, {T(u"Umsatz"), N(30)})), 1);
  // The point now has 70 against the series' 30, so the read after the reset can tell which of
  // them applies.
  EXPECT_EQ(Whole(Call(&fngrSetDataTransparency, kGraphControl, {N(1), N(1), N(70)})), 1);
  const Outcome reset =
      Call(&fngrSetDataTransparency, kGraphControl, {N(1), N(1), ScriptValue::Null(ScriptType::Integer)});
  EXPECT_EQ(Whole(reset), 1);
  EXPECT_FALSE(IsNull(reset));
  Outcome transparency = Call(&fngrGetDataTransparency, kGraphControl, {N(1), N(1), N(0)});
  // 30 comes from the series; 70 would mean that the null had been ignored.
  EXPECT_EQ(transparency.arguments[3].WholeValue(), 30);

  EXPECT_EQ(Whole(Call(&fngrSetSeriesLabelling, kGraphControl, {T(u"Umsatz"), ScriptValue::Boolean(1)})), 1);
  // The labelling was set on the series, and a point without a setting of its own reports that
  // one.
  Outcome labelling = Call(&fngrGetDataLabelling, kGraphControl, {N(1), N(2), ScriptValue::Boolean(0)});
  EXPECT_EQ(labelling.arguments[3].type, ScriptType::Boolean);
  EXPECT_EQ(labelling.arguments[3].WholeValue(), 1);
  const Outcome nullVariable =
      Call(&fngrGetSeriesLabelling, kGraphControl, {T(u"Umsatz"), ScriptValue::Null(ScriptType::Boolean)});
  // A null variable makes the result null as well, with -1 inside, and the variable itself stays
  // null.
  EXPECT_TRUE(IsNull(nullVariable));
  EXPECT_EQ(Whole(nullVariable), -1);
  EXPECT_TRUE(nullVariable.arguments[2].null) << "nothing read into it";

  EXPECT_EQ(Whole(Call(&fngrSetDataPieExplode, kGraphControl, {N(1), N(2), N(25)})), 1);
  Outcome explode = Call(&fngrGetDataPieExplode, kGraphControl, {N(1), N(2), N(0)});
  EXPECT_EQ(explode.arguments[3].WholeValue(), 25);

  // Reading transparency and labelling leaves the drawn picture as it is.
  BGRGraph* model = bgrResolveGraph(reinterpret_cast<BGRHandleValue>(graph));
  // Cleared by hand, because the setters above have marked the graph as changed; a getter that
  // marks it again would force a needless redraw.
  model->dirty = false;
  EXPECT_EQ(Whole(Call(&fngrGetSeriesTransparency, kGraphControl, {T(u"Umsatz"), N(0)})), 1);
  EXPECT_EQ(Whole(Call(&fngrGetSeriesLabelling, kGraphControl, {T(u"Umsatz"), ScriptValue::Boolean(0)})), 1);
  EXPECT_EQ(Whole(Call(&fngrGetDataLabelling, kGraphControl, {N(1), N(1), ScriptValue::Boolean(0)})), 1);
  EXPECT_FALSE(model->dirty);
}

TEST_F(GraphScriptFunctions, ASeriesStyleCountsAsSetOnlyOnceTheGraphWasLaidOut) {
  platform::ShowWindow(parent, platform::SW_HIDE);  // nothing is painted, so the graph is never laid out
  // Series and points can be added without a layout; the restriction below concerns series styles.
  FillGraph();
  ASSERT_EQ(bgrResolveGraph(reinterpret_cast<BGRHandleValue>(graph))->plotSize, 0);
  const std::size_t paints = Paints();
  // Answers -1 although the marker is stored, as the reads below show, so a script cannot take -1
  // here to mean that nothing changed.
  EXPECT_EQ(Whole(Call(&fngrSetSeriesStyle, kGraphControl, {T(u"Umsatz"), E(ScriptType::MarkerSymbol, 5)})), -1);
  EXPECT_EQ(Paints(), paints) << "not painted";
  std::int32_t marker = 0;
  EXPECT_EQ(BGR_GetSeriesBitmapEnum(graph, 1, &marker), 0);
  EXPECT_EQ(marker, 5) << "stored all the same";

  platform::ShowWindow(parent, platform::SW_SHOW);
  // Forces the pending paint now. The paint shows the graph, which lays it out and gives it the
  // plot size tested next.
  platform::UpdateWindow(platform::Hwnd::FromParam(graphWindow));
  ASSERT_GT(bgrResolveGraph(reinterpret_cast<BGRHandleValue>(graph))->plotSize, 0) << "laid out by its paint";
  // The type of the argument selects the style: a boolean sets the overlay, a line style the line,
  // a colour type the colour that follows it.
  EXPECT_EQ(Whole(Call(&fngrSetSeriesStyle, kGraphControl, {T(u"Umsatz"), ScriptValue::Boolean(1)})), 1);
  Outcome overlay = Call(&fngrSeriesStyleBool, kGraphControl, {T(u"Umsatz"), ScriptValue::Boolean(0)});
  EXPECT_EQ(overlay.arguments[2].WholeValue(), 1);
  EXPECT_EQ(Whole(Call(&fngrSetSeriesStyle, kGraphControl, {T(u"Umsatz"), E(ScriptType::LineStyle, 3), N(2)})), 1);
  Outcome line = Call(&fngrSeriesStyleLine, kGraphControl, {T(u"Umsatz"), N(0), N(0)});
  EXPECT_EQ(line.arguments[2].WholeValue(), 3);
  EXPECT_EQ(line.arguments[3].WholeValue(), 2);
  EXPECT_EQ(Whole(Call(&fngrSetSeriesStyle, kGraphControl, {T(u"Umsatz"), E(ScriptType::ColourType, 1), L(0x123456)})),
            1);
  Outcome colour = Call(&fngrSeriesStyleColor, kGraphControl, {T(u"Umsatz"), E(ScriptType::ColourType, 1), L(0)});
  EXPECT_EQ(colour.arguments[3].WholeValue(), 0x123456);
  // Still refused after the layout, this time because the series does not exist.
  EXPECT_EQ(Whole(Call(&fngrSetSeriesStyle, kGraphControl, {T(u"Nobody"), E(ScriptType::FillPattern, 2)})), -1);
}

// The refusals have three causes: an unknown series, a point number beyond the data, and a
// variable that is null. The last call uses the same kind of getter on an existing series, so the
// refusals are not due to the getter itself.
TEST_F(GraphScriptFunctions, GettersRefuseAnUnknownSeriesAndAMissingAnswer) {
  FillGraph();
  const ScriptValue nullShort = ScriptValue::Null(ScriptType::Integer);
  const struct {
    RPGraphScriptFunction function;
    std::vector<ScriptValue> arguments;
    const char* what;
  } refused[] = {
      {&fngrSeriesStyleBool, {T(u"Nobody"), ScriptValue::Boolean(0)}, "overlay of no series"},
      {&fngrSeriesStyleColor, {T(u"Nobody"), E(ScriptType::ColourType, 0), L(0)}, "colour of no series"},
      {&fngrSeriesStyleFillPat, {T(u"Nobody"), N(0)}, "fill of no series"},
      {&fngrSeriesStyleSymType, {T(u"Nobody"), N(0)}, "symbol of no series"},
      {&fngrGetSeriesTransparency, {T(u"Nobody"), N(0)}, "transparency of no series"},
      {&fngrDataStyleFillPat, {N(1), N(99), N(0)}, "fill of no point"},
      {&fngrGetDataTransparency, {N(1), N(1), nullShort}, "a null variable for the transparency"},
      {&fngrGetDataPieExplode, {N(1), N(1), nullShort}, "a null variable for the explode"},
  };
  for (const auto& c : refused) {
    const Outcome outcome = Call(c.function, kGraphControl, c.arguments);
    EXPECT_EQ(Whole(outcome), -1) << c.what;
  }
  Outcome symbol = Call(&fngrSeriesStyleSymType, kGraphControl, {T(u"Umsatz"), N(0)});
  EXPECT_EQ(Whole(symbol), 1);
  // The variable went in as an integer and comes back with the type of what was read.
  EXPECT_EQ(symbol.arguments[2].type, ScriptType::MarkerSymbol);
}

TEST_F(GraphScriptFunctions, FileFunctionsAreRefusedWhileTheScriptMayNotTouchFiles) {
  std::vector<std::int32_t> saves;
  // Records the call instead of writing a file, so an empty list proves that the refusal came
  // before any saving.
  rpGraphDataTransfer().saveAs = [&](BGRGraphHandle, const RPChar*, std::int16_t type, std::int16_t, std::int16_t) {
    saves.push_back(type);
    return 1;
  };
  for (const auto& [function, name] : {std::pair{&fngrSaveAs, u"SaveAs"}, std::pair{&fngrImportFile, u"ImportFile"}}) {
    const Outcome refused = Call(function, kGraphControl, {T(u"/tmp/x.txt"), E(ScriptType::SaveAsType, 1), N(1)}, true);
    // Status 0 with an error number is unlike the usual failure of status 1 with -1: the function
    // gives no result at all, so the result must not be read here.
    EXPECT_EQ(refused.status, 0);
    EXPECT_EQ(refused.error, 20569);
    EXPECT_EQ(refused.errorFunction, name);
    EXPECT_FALSE(refused.result) << "no return value";
  }
  EXPECT_TRUE(saves.empty());
}

TEST_F(GraphScriptFunctions, SaveAsMapsTheScriptTypeAndAsksOnlyWhereUsersMayBeAsked) {
  // One recorded save: whether a file name was handed over, the mapped format, the format combined
  // with the headings flag, and the encoding code.
  struct Save {
    bool named;
    std::int16_t type, headings, encoding;
  };
  std::vector<Save> saves;
  rpGraphDataTransfer().saveAs = [&](BGRGraphHandle, const RPChar* file, std::int16_t type, std::int16_t headings,
                                     std::int16_t encoding) {
    saves.push_back({file != nullptr, type, headings, encoding});
    return 1;
  };
  // Without arguments the file name is handed over as null, and the format, headings and encoding
  // take the defaults checked below.
  EXPECT_EQ(Whole(Call(&fngrSaveAs, kGraphControl)), 1);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_FALSE(saves[0].named) << "the save dialog asks";
  EXPECT_EQ(saves[0].type, 2);
  // With headings on, the top bit is added to the format: 0x8000 and format 2 give 0x8002. Kept in
  // a signed 16-bit number this is negative, hence the cast.
  EXPECT_EQ(static_cast<std::uint16_t>(saves[0].headings), 0x8002);
  EXPECT_EQ(saves[0].encoding, 2);

  struct Case {
    int scriptType, encoding, format, encodingCode;
  };
  // The format is not the script's number: 10 becomes 15 and 15 becomes 12. Numbers without a
  // format of their own, such as -1 and 99, fall back to 2. Likewise an encoding of 7 or -1 gives
  // the same code as 0.
  for (const Case& c :
       {Case{0, 1, 1, 8}, Case{9, 0, 10, 2}, Case{10, 2, 15, 4}, Case{12, 1, 2, 8}, Case{14, 1, 11, 8},
        Case{15, 3, 12, 9}, Case{16, 1, 2, 8}, Case{18, 1, 13, 8}, Case{21, 1, 2, 8}, Case{24, 7, 16, 2},
        Case{25, -1, 17, 2}, Case{26, 1, 2, 8}, Case{-1, 1, 2, 8}, Case{99, 0, 2, 2}}) {
    // Emptied for each case, so the size check below also proves that there was exactly one save
    // per call.
    saves.clear();
    EXPECT_EQ(Whole(Call(&fngrSaveAs, kControl,
                         {T(u"gr_1"), T(u"/tmp/g.dat"), E(ScriptType::SaveAsType, c.scriptType),
                          ScriptValue::Boolean(0), E(ScriptType::LineStyle, c.encoding)})),
              1);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].type, c.format) << c.scriptType;
    EXPECT_EQ(saves[0].headings, c.format) << "headings off: the plain type";
    EXPECT_EQ(saves[0].encoding, c.encodingCode);
  }

  // Where the object allows no prompts, a save without a name is refused, except the type that needs none.
  ResolveInstance(reinterpret_cast<InstanceHandle>(object))->state2.Set(State2::NoMessageBoxes);
  saves.clear();
  // An empty name would need the dialog. With prompts forbidden the call fails, and the empty list
  // below shows that the save function was not reached.
  EXPECT_EQ(
      Whole(Call(&fngrSaveAs, kControl, {T(u"gr_1"), T(u""), E(ScriptType::SaveAsType, 1), ScriptValue::Boolean(1)})),
      -1);
  EXPECT_TRUE(saves.empty());
  // Script type 10 is saved as format 15, which goes ahead with the empty name.
  EXPECT_EQ(
      Whole(Call(&fngrSaveAs, kControl, {T(u"gr_1"), T(u""), E(ScriptType::SaveAsType, 10), ScriptValue::Boolean(1)})),
      1);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].type, 15);

  // A save function that reports -1 must reach the script as -1 and not as a finished save.
  rpGraphDataTransfer().saveAs = [](BGRGraphHandle, const RPChar*, std::int16_t, std::int16_t, std::int16_t) {
    return -1;
  };
  EXPECT_EQ(Whole(Call(&fngrSaveAs, kGraphControl,
                       {T(u"/tmp/g.txt"), E(ScriptType::SaveAsType, 1), ScriptValue::Boolean(1)})),
            -1);
}

// Leaves the transfer functions as they are, so a real file is written and its first bytes are
// checked.
TEST_F(GraphScriptFunctions, SaveAsPdfWritesTheGraphObjectAndReportsAFailedExport) {
  const auto directory = runtime::TempDirectory::Create("fngrpdf");
  ASSERT_TRUE(directory);
  const std::u16string path = [&] {
    const std::string p = directory->Path() + "/graph.pdf";
    return std::u16string(p.begin(), p.end());
  }();
  EXPECT_EQ(
      Whole(Call(&fngrSaveAs, kControl, {T(u"gr_1"), T(path), E(ScriptType::SaveAsType, 17), ScriptValue::Boolean(1)})),
      1);
  // Opened as binary, so the bytes are compared as they were written. If the file is missing, the
  // five zero bytes stay and the comparison fails.
  std::ifstream pdf(directory->Path() + "/graph.pdf", std::ios::binary);
  std::string head(5, '\0');
  pdf.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");

  // The folder in this path does not exist, so the file cannot be created, and the export's
  // failure has to come back through the script function.
  EXPECT_EQ(
      Whole(Call(&fngrSaveAs, kControl,
                 {T(u"gr_1"), T(path + u".missing/x.pdf"), E(ScriptType::SaveAsType, 17), ScriptValue::Boolean(1)})),
      -1)
      << "a PDF that cannot be written is no success";
  EXPECT_EQ(Whole(Call(&fngrSaveAs, kGraphControl, {T(path), E(ScriptType::SaveAsType, 17), ScriptValue::Boolean(1)})),
            -1)
      << "a graph control has no graph object to print";
}

TEST_F(GraphScriptFunctions, ImportsHandTheRequestOverWithTheKindOfTheirFileType) {
  std::vector<RPImportSpec> requests;
  // Stores the request and answers 3 imported rows; the same 3 must come out of the script
  // function.
  rpGraphDataTransfer().import = [&](BGRGraphHandle, RPImportSpec& request) {
    requests.push_back(request);
    return 3;
  };
  struct Case {
    RPGraphScriptFunction function;
    std::vector<ScriptValue> arguments;
    std::uint16_t kind;
  };
  // The type is optional and stands before the text. In the cases with a recognised type the high
  // byte follows the type and the low byte the source: type 2 gives 0x0808 for a file and 0x0801
  // for the clipboard. A file without a type gives 0x0004, and types 3 and 8 give 0x0080.
  const std::vector<Case> cases = {
      {&fngrImportFile, {T(u"/tmp/a.csv")}, 0x0004},
      {&fngrImportFile, {E(ScriptType::SaveAsType, 2), T(u"/tmp/a.csv")}, 0x0808},
      {&fngrImportFile, {E(ScriptType::SaveAsType, 7), T(u"/tmp/a.dbf")}, 0x0208},
      {&fngrImportFile, {E(ScriptType::SaveAsType, 15), T(u"/tmp/a.xml")}, 0x0408},
      {&fngrImportFile, {E(ScriptType::SaveAsType, 3), T(u"/tmp/a.slk")}, 0x0080},
      {&fngrImportString, {T(u"a\tb\t1")}, 0x0102},
      {&fngrImportString, {E(ScriptType::SaveAsType, 8), T(u"a")}, 0x0080},
      {&fngrImportClipboard, {}, 0x0101},
      {&fngrImportClipboard, {E(ScriptType::SaveAsType, 2)}, 0x0801},
      {&fngrImportClipboard, {E(ScriptType::SaveAsType, 15)}, 0x0401},
  };
  for (const Case& c : cases) {
    requests.clear();
    EXPECT_EQ(Whole(Call(c.function, kGraphControl, c.arguments)), 3);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].flags, c.kind);
    // Without a range the import starts at row 1, and -1 stands for an end row or start column
    // that was not given.
    EXPECT_EQ(requests[0].startRow, 1);
    EXPECT_EQ(requests[0].endRow, -1);
    EXPECT_EQ(requests[0].startColumn, -1);
  }

  // Rows 2 to 10 of a tab-separated file.
  requests.clear();
  // The numbers after the text are the range: first the start row, then the end row. The start
  // column was left out and stays -1.
  EXPECT_EQ(Whole(Call(&fngrImportFile, kGraphControl, {E(ScriptType::SaveAsType, 1), T(u"/tmp/t.txt"), L(2), L(10)})),
            3);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].flags, 0x0108);
  EXPECT_EQ(*requests[0].source, u"/tmp/t.txt");
  EXPECT_EQ(requests[0].startRow, 2);
  EXPECT_EQ(requests[0].endRow, 10);
  EXPECT_EQ(requests[0].startColumn, -1);

  // Nothing is imported: without a graph, with a null text or range, and when no file is picked.
  requests.clear();
  // Importing changes the data, so it is refused for a graph object of a control, just like adding
  // a series.
  EXPECT_EQ(Whole(Call(&fngrImportString, kControl, {T(u"gr_1"), T(u"a")})), -1);
  const Outcome nullText = Call(&fngrImportString, kGraphControl, {ScriptValue::Null(ScriptType::String)});
  EXPECT_TRUE(IsNull(nullText));
  EXPECT_EQ(Whole(nullText), -1);
  // One null in the range is enough to make the result null, even though the start row is valid.
  EXPECT_TRUE(IsNull(Call(&fngrImportClipboard, kGraphControl, {L(1), ScriptValue::Null(ScriptType::Long)})));
  // An empty name asks for a file. With prompts off none can be picked, and -3 keeps that apart
  // from a failed import.
  EXPECT_EQ(Whole(Call(&fngrImportFile, kGraphControl, {T(u"")})), -3) << "no file picked without a screen";
  EXPECT_TRUE(requests.empty());
}

TEST_F(GraphScriptFunctions, AFilePickedInTheImportDialogIsReadWholeByItsExtension) {
  const auto directory = runtime::TempDirectory::Create("fngrimportdialog");
  ASSERT_TRUE(directory);
  // The extension is in capitals, so recognising the file as CSV must not depend on case.
  const std::string path = directory->Path() + "/Umsatz.CSV";
  // The literal is split before the "d", because a hex escape takes in all hex digits that follow
  // and would swallow it. The two bytes are the UTF-8 form of "ü".
  std::ofstream(path) << "Nord,Q1,5\nNord,Q2,7.5\nS\xC3\xBC"
                         "d,Q1,2\n";
  ASSERT_TRUE(platform::RegisterControlClasses());
  // Lets the import open its dialog, which the fixture otherwise runs without.
  platform::SetPromptsEnabled(true);
  // The path and the Return key are queued before the call, because the call does not come back
  // until the dialog is closed.
  platform::InjectText(runtime::Utf8ToUtf16(path));
  platform::InjectKey(platform::VK_RETURN, true);
  platform::InjectKey(platform::VK_RETURN, false);
  // The script's tab-separated type and its range of one row give way to the picked file, read whole as CSV.
  const Outcome picked = Call(&fngrImportFile, kGraphControl, {E(ScriptType::SaveAsType, 1), T(u""), L(2), L(2)});
  // Turned off before any check, so no later call can open a dialog that has no input waiting for
  // it.
  platform::SetPromptsEnabled(false);
  EXPECT_FALSE(IsNull(picked));
  // All three lines were read. The script's range, row 2 alone, would have given one.
  EXPECT_EQ(Whole(picked), 3);
  EXPECT_EQ(Whole(Call(&fngrSeriesCount, kGraphControl)), 2);
  // The name has to be decoded from UTF-8 to match; it is the second series because "Nord" comes
  // first in the file.
  EXPECT_EQ(Text(Call(&fngrSeriesName, kGraphControl, {N(2)})), u"S\u00fcd");
  EXPECT_EQ(Whole(Call(&fngrDataCount, kGraphControl, {T(u"Nord")})), 2);
}

TEST_F(GraphScriptFunctions, ThePictureGoesToTheClipboardAndThePartUnderThePointerIsNamed) {
  FillGraph();
  EXPECT_EQ(Whole(Call(&fngrClipboard, kGraphControl)), 1);
  EXPECT_EQ(Whole(Call(&fngrClipboard, kControl, {T(u"gr_1")})), 1);
  // The column id exists but is no graph object, so there is no picture to copy.
  EXPECT_EQ(Whole(Call(&fngrClipboard, kControl, {T(u"id")})), -1);

  // No graph means type 0 and untouched variables. This differs from the last case below, where
  // the graph exists and the pointer hits nothing: there the variables are set to 0.
  const Outcome unknown = Call(&fngrObjectAtPointer, kControl, {T(u"nothing"), N(-7), N(-7)});
  EXPECT_EQ(unknown.result->type, ScriptType::ClickedObject);
  EXPECT_EQ(Whole(unknown), 0);
  EXPECT_EQ(unknown.arguments[2].WholeValue(), -7) << "variables untouched";
  EXPECT_EQ(unknown.arguments[3].WholeValue(), -7);

  // The pointer over the graph control: the variables take the series and the point found there.
  struct Case {
    platform::Point at;
    std::int32_t type, series, point;
  };
  // The points depend on the layout of a 300 by 200 window with the values 5.5 and 8. The first
  // lies on the lower left column, the second on the taller right one, and the third above the
  // left column, where nothing is hit.
  for (const Case& c : {Case{{100, 120}, 2, 1, 1}, Case{{200, 60}, 2, 1, 2}, Case{{150, 30}, 0, 0, 0}}) {
    // The pointer is placed in screen coordinates, while the cases give positions inside the graph
    // window.
    platform::InjectMouseMove(platform::ClientToScreen(platform::Hwnd::FromParam(graphWindow), c.at));
    const Outcome hit = Call(&fngrObjectAtPointer, kGraphControl, {N(-7), N(-7)});
    EXPECT_EQ(hit.result->type, ScriptType::ClickedObject);
    EXPECT_FALSE(IsNull(hit));
    EXPECT_EQ(Whole(hit), c.type) << c.at.x << "," << c.at.y;
    // The variables get the integer type, and their -7 is overwritten in each case.
    EXPECT_EQ(hit.arguments[1].type, ScriptType::Integer);
    EXPECT_EQ(hit.arguments[1].WholeValue(), c.series);
    EXPECT_EQ(hit.arguments[2].WholeValue(), c.point);
  }
}

TEST_F(GraphScriptFunctions, ImportedTextBecomesTheGraphsDataAndASaveWritesItBack) {
  // Text of tab-separated series, category and value reaches the graph itself, not only a request.
  EXPECT_EQ(Whole(Call(&fngrImportString, kGraphControl, {T(u"Nord\tQ1\t5\nNord\tQ2\t7.5\nSüd\tQ1\t2")})), 3);
  // Three rows give two series and two categories, as "Nord" and "Q1" each occur twice; "Süd"
  // simply has no row for "Q2".
  EXPECT_EQ(Whole(Call(&fngrSeriesCount, kGraphControl)), 2);
  EXPECT_EQ(Whole(Call(&fngrCategoryCount, kGraphControl)), 2);

  const auto directory = runtime::TempDirectory::Create("fngrsave");
  ASSERT_TRUE(directory);
  const std::string path = directory->Path() + "/data.csv";
  const std::u16string name(path.begin(), path.end());
  // No encoding is given, so this save uses the script's default, which the last check looks at.
  EXPECT_EQ(Whole(Call(&fngrSaveAs, kGraphControl, {T(name), E(ScriptType::SaveAsType, 2), ScriptValue::Boolean(0)})),
            1);
  // Read as binary and without decoding, because the check below is about the single byte stored
  // for "ü".
  std::ifstream in(path, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(written.find("Nord"), std::string::npos) << written;
  EXPECT_NE(written.find("7.5"), std::string::npos) << written;
  // The literal is split so that the escape ends before the "d". The single byte 0xFC is "ü" in
  // the code page; UTF-8 would have written 0xC3 0xBC.
  EXPECT_NE(written.find("S\xFC"
                         "d"),
            std::string::npos)
      << "the script's default encoding is the ANSI code page";
}

}  // namespace
}  // namespace rp::testing
