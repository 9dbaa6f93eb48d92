/*
 * Runs a one-row record control in an unseen window to work out the display expressions of a
 * graph's texts. The control's syntax is put together from string table pieces, compiled and
 * opened as a window; the loaders write figures of the graph, a series, a category or a point into
 * row 1, and the computed fields are read back as graph values. The graph totals must be loaded
 * first, because the later shares divide by sums read back from the row. Window, object and
 * computed column numbers are kept in the graph, and the loaders create the anchor again when its
 * window is gone.
 */
#include "engine/graph/anchor_control.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/graph/axis.h"
#include "engine/graph/category_list.h"
#include "engine/graph/graph.h"
#include "engine/graph/legend.h"
#include "engine/graph/series.h"
#include "engine/graph/text.h"
#include "engine/graph/text_measure.h"
#include "engine/graph/value.h"
#include "recordpane/control.h"
#include "recordpane/messages.h"
#include "recordpane/recordpane.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"
#include "runtime/script/script_context.h"
#include "runtime/syntax/syntax_escape.h"
#include "runtime/text/string_table.h"

namespace rp {

namespace {

namespace sid = runtime::string_id;

constexpr std::int32_t kRow = 1;
// Columns 2 to 4 have no constant: they hold the titles of the series, category and value axes and
// are reached by arithmetic in bgrLoadAnchorGraph.
constexpr int kColumnCount = 20;
// Row columns.
constexpr int kTitleColumn = 1, kSeriesColumn = 5, kCategoryColumn = 6, kValueColumn = 7, kSumForGraph = 8,
              kSumForSeries = 9, kSumForCategory = 10, kPercentOfGraph = 11, kPercentOfSeries = 12,
              kPercentOfCategory = 13, kSeriesPercentOfGraph = 14, kCategoryPercentOfGraph = 15, kSeriesCount = 16,
              kCategoryCount = 17, kGraphType = 18, kSeriesNumber = 19, kCategoryNumber = 20;
constexpr std::int32_t kTextCapacity = 1024;
const std::u16string kClassName = u"kfrp115";

// An id the string table lacks gives an empty text, not an error.
std::u16string Text(std::uint16_t id) {
  return std::u16string(runtime::StringTableText(id).value_or(u""));
}
// The ids follow the column numbers without a gap: column 1 is kAnchorColumnTitle itself and
// column 7 is that id plus 6. The string table must keep this order.
std::u16string ColumnName(int column) {
  return Text(static_cast<std::uint16_t>(sid::kAnchorColumnTitle - 1 + column));
}
// Same scheme for the computed fields, with kinds 1 to 9.
std::u16string ComputeName(int kind) {
  return Text(static_cast<std::uint16_t>(sid::kAnchorComputeDisplaytitle - 1 + kind));
}

// The pointer is borrowed from the string and is good only while that string lives unchanged. A
// temporary lasts to the end of the call it is passed to.
const RPChar* Host(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

RPDateTime ToHost(const runtime::DateTime& moment) {
  RPDateTime host{};
  host.microseconds = moment.microseconds;
  host.year = moment.year;
  host.month = moment.month;
  host.day = moment.day;
  host.hour = moment.hour;
  host.minute = moment.minute;
  host.second = moment.second;
  return host;
}
runtime::DateTime FromHost(const RPDateTime& host) {
  runtime::DateTime moment;
  moment.microseconds = host.microseconds;
  moment.year = host.year;
  moment.month = host.month;
  moment.day = host.day;
  moment.hour = host.hour;
  moment.minute = host.minute;
  moment.second = host.second;
  return moment;
}

RPHwnd Window(const BGRGraph& graph) {
  return static_cast<RPHwnd>(graph.anchorWindow);
}

// The column type text of a graph data type; empty for another type.
std::u16string TypeText(BGRDataType dataType) {
  switch (dataType) {
    case BGRDataType::String:
      return Text(sid::kColumnTypeChar255);
    case BGRDataType::Number:
      return Text(sid::kColumnTypeNumber);
    case BGRDataType::DateTime:
      return Text(sid::kColumnTypeDatetime);
    case BGRDataType::Date:
      return Text(sid::kColumnTypeDate);
    case BGRDataType::Time:
      return Text(sid::kColumnTypeTime);
    default:
      return {};
  }
}

// A missing axis counts as String, so its column still gets a type in the syntax.
BGRDataType AxisType(const BGRAxis* axis) {
  return axis != nullptr ? axis->dataType : BGRDataType::String;
}

std::u16string ColumnTypeText(const BGRGraph& graph, int column) {
  switch (column) {
    case kSeriesColumn:
      return TypeText(AxisType(graph.seriesAxis.get()));
    case kCategoryColumn:
      return TypeText(AxisType(graph.categoryAxis.get()));
    case kValueColumn:
      return TypeText(AxisType(graph.valueAxis.get()));
    default:
      // Columns 1 to 4 are titles and hold text; those above 7 hold sums, shares, counts and
      // numbers.
      return column <= 4 ? Text(sid::kColumnTypeChar255) : Text(sid::kColumnTypeNumber);
  }
}

// The column number written into `graphtype`: the syntax's numbering of the graph types.
double SyntaxGraphType(BGRGraphType type) {
  const std::int32_t number = static_cast<std::int32_t>(type);
  // The run from 0 to Scatter moves up by one, so enum value 0 becomes 1. A type beyond it keeps
  // its own number, except Pie3D, which is written as 17.
  if (number >= 0 && number <= static_cast<std::int32_t>(BGRGraphType::Scatter)) return number + 1;
  if (type == BGRGraphType::Pie3D) return 17;
  return number;
}

// The default display expression of a kind; the legend's follows the family.
std::u16string DefaultExpression(const BGRGraph& graph, int kind) {
  // The legend of a pie names categories, so its default expression is the category one.
  if (kind == bgr_display_kind::kLegend && graph.IsPie()) return Text(sid::kDefaultExpressionCategory3510);
  return Text(static_cast<std::uint16_t>(sid::kDefaultExpressionTitle - 1 + kind));
}

void SetDouble(const BGRGraph& graph, int column, double value) {
  rpSetItemDouble(Window(graph), kRow, column, &value);
}
// Goes through the text setter with a null pointer, which serves a column of any type.
void SetNull(const BGRGraph& graph, int column) {
  rpSetItemFromText(Window(graph), kRow, column, nullptr, 0);
}
// The number in row 1 of `column`; 0 for a null item.
double ReadDouble(const BGRGraph& graph, int column) {
  double value = 0.0;
  rpGetItemDouble(Window(graph), kRow, column, &value, 0, 0);
  return value;
}
// `numerator` / `divisor` when the divisor passes, else null: a stale figure of another point is never shown.
void SetQuotient(const BGRGraph& graph, int column, double numerator, double divisor, bool passes) {
  // 30 of 120 is stored as 0.25. The caller decides whether the divisor passes, because some
  // shares accept any total but 0 and others only a positive one.
  passes ? SetDouble(graph, column, numerator / divisor) : SetNull(graph, column);
}

// Writes by the type of the value, not of the column, and returns the answer of the control. A
// null value makes the item null.
int WriteValueInto(const BGRGraph& graph, int column, const BGRValue* value) {
  const RPHwnd window = Window(graph);
  if (value == nullptr) return rpSetItemFromText(window, kRow, column, nullptr, 0);
  switch (value->DataType()) {
    case BGRDataType::String: {
      const std::u16string* text = value->GetText();
      // A string value without text becomes an empty string, which is not the same as the null
      // item above.
      const std::u16string copy = text != nullptr ? *text : std::u16string();
      return rpSetItemString(window, kRow, column, Host(copy));
    }
    case BGRDataType::Number: {
      double number = 0.0;
      value->GetDouble(number);
      return rpSetItemDouble(window, kRow, column, &number);
    }
    // DateTime, Date and Time values are all written as a full moment.
    default: {
      runtime::DateTime moment;
      value->GetDateTime(moment);
      const RPDateTime host = ToHost(moment);
      return rpSetItemDateTime(window, kRow, column, &host);
    }
  }
}

// True when a live anchor window exists or could be created. A new anchor is built for kind 0,
// which has all columns, but its row holds none of the figures loaded earlier; bgrLoadAnchorGraph
// has to run again for the totals.
bool EnsureAnchor(BGRGraph& graph) {
  if (graph.anchorWindow != 0 && rpwIsWindow(Window(graph)) != 0) return true;
  return bgrCreateExpressionAnchor(graph, 0) == 0;
}

// The display expression text of a kind's text object, or null when there is no text object.
const BGRText* KindText(BGRGraph& graph, int kind) {
  return graph.TextObject(kind);
}

// Asks the control to take `request`; true when it did.
bool Modify(const BGRGraph& graph, const std::u16string& request) {
  // The control answers null for success and otherwise an error text, which has to be freed here.
  RPChar* error = rpModify(Window(graph), Host(request));
  if (error == nullptr) return true;
  rpStgFree(error);
  return false;
}

// Builds the definition in a fixed order: the opening pieces, one entry for each wanted column, a
// middle piece, then nine computed fields. The const_cast is there only because TextObject is
// reached through a non-const graph; the texts are just read.
std::u16string SyntaxWithExpressions(const BGRGraph& graph, int kind, bool placeholders) {
  BGRGraph& mutableGraph = const_cast<BGRGraph&>(graph);
  std::u16string syntax;
  for (std::uint16_t id = sid::kGraphAnchorSyntax3101; id <= sid::kGraphAnchorSyntax3110; ++id) syntax += Text(id);
  for (int column = 1; column <= kColumnCount; ++column) {
    if (!bgrAnchorColumnWanted(graph, kind, column)) continue;
    const std::u16string name = ColumnName(column);
    syntax += Text(sid::kGraphAnchorSyntax3120) + ColumnTypeText(graph, column) + Text(sid::kGraphAnchorSyntax3121) +
              name + Text(sid::kGraphAnchorSyntax3122) + name + Text(sid::kGraphAnchorSyntax3123);
  }
  syntax += Text(sid::kGraphAnchorSyntax3111);
  // All nine fields are written, even for a kind without a text object, so that the lookup by name
  // in bgrCreateExpressionAnchor finds each of them.
  for (int k = 1; k <= 9; ++k) {
    const BGRText* text = KindText(mutableGraph, k);
    const std::u16string format = text != nullptr ? text->format : std::u16string();
    std::u16string expression = text != nullptr ? text->displayExpression : std::u16string();
    // The limit applies before escaping, so the escaped text can come out longer than 8192
    // characters.
    if (expression.size() > 8192) expression.resize(8192);
    // An expression that names a column this anchor lacks does not compile: such an anchor starts from empty
    // texts and takes each expression afterwards, one by one.
    const std::u16string written = placeholders ? u"~\"~\"" : runtime::EscapeSyntaxText(expression);
    syntax += Text(sid::kGraphAnchorSyntax3201) + Text(sid::kGraphAnchorSyntax3202) +
              runtime::EscapeSyntaxText(format) + Text(sid::kGraphAnchorSyntax3208) + written +
              Text(sid::kGraphAnchorSyntax3209) + ComputeName(k) + u" " + Text(sid::kGraphAnchorSyntax3203) +
              Text(sid::kGraphAnchorSyntax3204);
  }
  return syntax;
}

// Compiles `syntax` into an object with the script context of the control behind the graph's window.
RPObject Compile(const BGRGraph& graph, const std::u16string& syntax) {
  // Stays null when the window has no instance or the instance no script; the definition is then
  // compiled without a script context.
  RPScriptContext* script = nullptr;
  if (RPInstance* owner = rpWindowInstance(platform::Hwnd::FromParam(graph.window));
      owner != nullptr && owner->script != nullptr) {
    script = static_cast<RPScriptContext*>(owner->script->HostFace());
  }
  std::array<RPChar, 512> error{};  // a buffer of its own keeps a refused definition out of a message box
  // Null means the definition was refused. Otherwise the object belongs to the caller, who
  // releases it with rpFree.
  return rpCompile(Host(syntax), error.data(), error.size(), script);
}

}  // namespace

// Tells which data columns the anchor of a display kind carries. Kind 0, the value text and the
// pie label get all 20; a series text gets the eight common ones and four series ones, 12
// together; a kind not named in the switch gets the common eight.
bool bgrAnchorColumnWanted(const BGRGraph& graph, int kind, int column) {
  constexpr std::array kAlways = {1, 2, 3, 4, 8, 16, 17, 18};
  constexpr std::array kSeriesColumns = {5, 9, 14, 19};
  constexpr std::array kCategoryColumns = {6, 10, 15, 20};
  const auto in = [column](const auto& set) { return std::find(set.begin(), set.end(), column) != set.end(); };
  // Tested first, since kind 0 would otherwise accept any number, such as 21.
  if (column < 1 || column > kColumnCount) return false;
  if (in(kAlways)) return true;
  switch (kind) {
    case 0:
    case bgr_display_kind::kValueText:
    case bgr_display_kind::kPie:
      return true;
    case bgr_display_kind::kSeriesText:
      return in(kSeriesColumns);
    case bgr_display_kind::kCategoryText:
      return in(kCategoryColumns);
    case bgr_display_kind::kLegend:
      return graph.IsPie() ? in(kCategoryColumns) : in(kSeriesColumns);
    default:
      return false;
  }
}

std::u16string bgrBuildAnchorSyntax(const BGRGraph& graph, int kind) {
  return SyntaxWithExpressions(graph, kind, false);
}

// Can be called when there is no anchor. The graph's fields are cleared before the window goes, so
// code that runs during its destruction finds no anchor, and the object is freed only after the
// window built on it.
void bgrDestroyAnchorControl(BGRGraph& graph) {
  const RPHwnd window = Window(graph);
  void* object = graph.anchorObject;
  graph.anchorWindow = 0;
  graph.anchorObject = nullptr;
  if (window != 0 && rpwIsWindow(window) != 0) rpwDestroyWindow(window);
  if (object != nullptr) rpFree(static_cast<RPObject>(object));
}

// Replaces any anchor the graph has. Returns 0 on success, -1 when the definition does not compile
// or the window cannot be made, and -2 when the row cannot be inserted.
int bgrCreateExpressionAnchor(BGRGraph& graph, int kind) {
  bgrDestroyAnchorControl(graph);
  RPObject object = Compile(graph, bgrBuildAnchorSyntax(graph, kind));
  const bool retried = object == nullptr;
  // One bad expression is enough to refuse the whole definition, so the second attempt leaves all
  // nine empty.
  if (retried) object = Compile(graph, SyntaxWithExpressions(graph, kind, true));
  if (object == nullptr) return -1;
  const RPHwnd window = rpCreateWindow(Host(kClassName), nullptr, RP_WS_POPUP, 0, 0, 0, 0, 0, 0, nullptr, object);
  if (window == 0) {
    // The graph does not hold the object yet, so bgrDestroyAnchorControl could not free it.
    rpFree(object);
    return -1;
  }
  // Stored before the row is inserted, so that the failure path below can release both. The
  // expression calls further down also need them: EnsureAnchor finds this window and does not
  // start another creation.
  graph.anchorWindow = window;
  graph.anchorObject = object;
  if (rpSendMessage(window, RPM_INSERTROW, 0, 0) != 1) {
    bgrDestroyAnchorControl(graph);
    return -2;
  }
  for (int k = 1; k <= 9; ++k) {
    // Looked up by name because the number of a computed field depends on how many data columns
    // come before it. Index 0 is not filled.
    graph.anchorComputeColumns[static_cast<std::size_t>(k)] =
        static_cast<std::uint16_t>(rpGetColumnNumber(window, Host(ComputeName(k))));
  }
  if (retried) {
    // A null expression stands for the display expression of the kind's own text object. The
    // results are not checked, so a refused text does not keep the others from being set.
    for (int k = 1; k <= 9; ++k) bgrSetAnchorExpression(graph, k, nullptr);
  }
  graph.anchorReleasable = 1;
  return 0;
}

// Updates the graph title (1) or an axis title (2 to 4) in an anchor that is already open. Without
// a live window it does nothing and does not create one.
void bgrWriteAnchorTitle(BGRGraph& graph, int column, const std::u16string& text) {
  if (graph.anchorWindow == 0 || rpwIsWindow(Window(graph)) == 0 || column < 1 || column > 4) return;
  rpSetItemString(Window(graph), kRow, column, Host(text));
}

// Has to run before the series, category and point loaders, which read the total from this row for
// their shares. Returns -1 when there is no anchor.
int bgrLoadAnchorGraph(BGRGraph& graph) {
  if (!EnsureAnchor(graph)) return -1;
  const RPHwnd window = Window(graph);
  rpSetItemString(window, kRow, kTitleColumn, Host(graph.TitleText()));
  // The order fixes the columns: index 0, the series axis, goes to column 2 and the value axis to
  // column 4. An axis without a title writes an empty text, which replaces the earlier one.
  const std::array axes = {graph.seriesAxis.get(), graph.categoryAxis.get(), graph.valueAxis.get()};
  for (std::size_t n = 0; n < axes.size(); ++n) {
    const std::u16string* label = axes[n] && axes[n]->title ? axes[n]->title->GetText() : nullptr;
    const std::u16string text = label != nullptr ? *label : std::u16string();
    rpSetItemString(window, kRow, static_cast<int>(n) + 2, Host(text));
  }
  double sum = 0.0;
  for (std::int32_t s = 1; s <= graph.SeriesCount(); ++s) {
    if (const BGRSeries* one = graph.Series(s)) sum += one->Sum();
  }
  SetDouble(graph, kSumForGraph, sum);
  SetDouble(graph, kCategoryCount, graph.categories ? graph.categories->Count() : 0);
  SetDouble(graph, kSeriesCount, graph.SeriesCount());
  SetDouble(graph, kGraphType, SyntaxGraphType(graph.type));
  return 0;
}

// Lets a loop over the points of one series work out its sums once and pass them to each
// bgrSetAnchorDataPoint call.
BGRAnchorSeriesSums bgrAnchorSeriesSums(const BGRSeries& series) {
  return {series.Sum(), series.Shares()};
}

// Returns -1 without an anchor and -2 when there is no series n. If sums is given it must come
// from this same series, since it is used unchecked in place of series->Sum().
int bgrSetAnchorSeries(BGRGraph& graph, std::int32_t n, const BGRAnchorSeriesSums* sums) {
  if (!EnsureAnchor(graph)) return -1;
  const BGRSeries* series = graph.Series(n);
  if (series == nullptr) return -2;
  rpSetItemString(Window(graph), kRow, kSeriesColumn, Host(series->name));
  SetDouble(graph, kSeriesNumber, n);
  const double sum = sums != nullptr ? sums->sum : series->Sum();
  SetDouble(graph, kSumForSeries, sum);
  const double all = ReadDouble(graph, kSumForGraph);
  // Only a total of exactly 0 gives a null share; a negative total still divides.
  SetQuotient(graph, kSeriesPercentOfGraph, sum, all, all != 0.0);
  return 0;
}

// Returns 1 and writes nothing when the category list is empty, -1 without an anchor and -2
// without a list.
int bgrSetAnchorCategory(BGRGraph& graph, std::int32_t n) {
  if (!EnsureAnchor(graph)) return -1;
  if (!graph.categories) return -2;
  if (graph.categories->Count() == 0) return 1;
  WriteValueInto(graph, kCategoryColumn, graph.categories->At(n));
  SetDouble(graph, kCategoryNumber, n);
  double sum = 0.0;
  for (std::int32_t s = 1; s <= graph.SeriesCount(); ++s) {
    // Adds up item n of each series, so the sum runs across the series at one category position.
    if (const BGRSeries* one = graph.Series(s)) sum += one->ItemNumber(n);
  }
  SetDouble(graph, kSumForCategory, sum);
  const double all = ReadDouble(graph, kSumForGraph);
  // Stricter than the series share: the total must be above 0, otherwise the share is null.
  SetQuotient(graph, kCategoryPercentOfGraph, sum, all, all > 0.0);
  return 0;
}

// Loads one point with its series and category, then the shares. Returns -1 without an anchor, -2
// without a category list and -3 when the series does not exist; a missing point is no error and
// leaves null items.
int bgrSetAnchorDataPoint(BGRGraph& graph, std::int32_t seriesNumber, std::int32_t item,
                          const BGRAnchorSeriesSums* sums) {
  if (!EnsureAnchor(graph)) return -1;
  if (!graph.categories) return -2;
  const BGRSeries* series = graph.Series(seriesNumber);
  if (series == nullptr) return -3;
  // Must come before the shares below, as it writes the series sum they read back.
  bgrSetAnchorSeries(graph, seriesNumber, sums);
  const BGRDataItem* point = series->Point(item);
  const bool hasValue = point != nullptr && point->y != nullptr;
  double number = 0.0;
  if (hasValue) {
    WriteValueInto(graph, kValueColumn, point->y.get());
    point->y->GetDouble(number);
  } else {
    // A missing point shows no value and no shares, never those of the point loaded before.
    SetNull(graph, kValueColumn);
  }
  // A scatter point brings its own x value, which goes straight into the category column; in other
  // graphs the item number is the position in the category list.
  if (graph.IsScatter()) {
    WriteValueInto(graph, kCategoryColumn, point != nullptr ? point->x.get() : nullptr);
  } else {
    bgrSetAnchorCategory(graph, item);
  }
  const double all = ReadDouble(graph, kSumForGraph);
  const double ofSeries = ReadDouble(graph, kSumForSeries);
  const double ofCategory = ReadDouble(graph, kSumForCategory);
  SetQuotient(graph, kPercentOfGraph, number, all, hasValue && all != 0.0);
  if (graph.IsPie()) {
    // A pie is cut from its positive values alone, and its labels share that total: they add up to 100 %.
    const BGRSeries::ShareBase shares = sums != nullptr ? sums->shares : series->Shares();
    // With a scale of 1 and a share total of 40, a value of 30 gives 0.75. The total comes from
    // Shares() and not from the sum column, which can include negative values.
    SetQuotient(graph, kPercentOfSeries, number * shares.scale, shares.total, hasValue && shares.total > 0.0);
  } else {
    SetQuotient(graph, kPercentOfSeries, number, ofSeries, hasValue && ofSeries != 0.0);
  }
  SetQuotient(graph, kPercentOfCategory, number, ofCategory, hasValue && ofCategory > 0.0);
  return 0;
}

// Returns 0 when the control takes the text as an expression, 1 when it is set as a constant
// instead, and -1 when both requests fail or there is no anchor.
int bgrSetAnchorExpression(BGRGraph& graph, int kind, const std::u16string* expression) {
  if (!EnsureAnchor(graph)) return -1;
  std::u16string own;
  if (expression == nullptr) {
    const BGRText* text = KindText(graph, kind);
    own = text != nullptr ? text->displayExpression : std::u16string();
    // Points at the local copy, which lives until the function returns.
    expression = &own;
  }
  const std::u16string name = ComputeName(kind);
  const std::u16string escaped = runtime::EscapeSyntaxText(*expression);
  if (Modify(graph, name + u".expression=\"" + escaped + u"\"")) return 0;
  // A text that is no expression is shown as it stands: the expression becomes a quoted text constant, escaped
  // once for the expression and once more for the request.
  const std::u16string constant = u"\"" + escaped + u"\"";
  // A text such as Total sales fails as an expression and is then sent as the constant "Total
  // sales".
  if (Modify(graph, name + u".expression=\"" + runtime::EscapeSyntaxText(constant) + u"\"")) return 1;
  return -1;
}

// A null format stands for the one of the kind's text object. The answer of the control is not
// passed on: 0 means that the request was made.
int bgrSetAnchorFormat(BGRGraph& graph, int kind, const std::u16string* format) {
  if (!EnsureAnchor(graph)) return -1;
  std::u16string own;
  if (format == nullptr) {
    const BGRText* text = KindText(graph, kind);
    own = text != nullptr ? text->format : std::u16string();
    format = &own;
  }
  Modify(graph, ComputeName(kind) + u".format=\"" + runtime::EscapeSyntaxText(*format) + u"\"");
  return 0;
}

// Reads one item as a new graph value that shares the given text object. Each refusal has its own
// code: -1 for the graph, -2 for the window, -3 for the target, -4 for an item type not handled
// here and -8 for a failed string read. On failure the target is left as it was.
int bgrReadComputedValue(BGRGraph* graph, std::shared_ptr<BGRText> text, std::uint64_t window, std::int32_t row,
                         std::uint16_t column, std::unique_ptr<BGRValue>* out) {
  if (graph == nullptr) return -1;
  const auto control = static_cast<RPHwnd>(window);
  if (control == 0 || rpwIsWindow(control) == 0) return -2;
  if (out == nullptr) return -3;
  // A caller without a text gets a default one, so the values made below do not start with a null
  // text.
  if (!text) text = std::make_shared<BGRText>();
  // Computed fields are typed by their item type: the column type of a computed field is 0.
  switch (rpGetItemType(control, column)) {
    case RP_TYPE_CHAR:
    case RP_TYPE_TIMESTAMP: {
      std::array<RPChar, kTextCapacity> buffer{};
      // Only a negative answer is a failure; a length of 0 gives an empty string value.
      if (rpGetItemString(control, row, column, buffer.data(), kTextCapacity, 0, 0) < 0) return -8;
      *out = std::make_unique<BGRStringValue>(std::move(text),
                                              std::u16string_view(reinterpret_cast<const char16_t*>(buffer.data())));
      return 0;
    }
    case RP_TYPE_NUMBER:
    case RP_TYPE_DECIMAL:
    case RP_TYPE_REAL:
    case RP_TYPE_LONG:
    case RP_TYPE_ULONG: {
      double number = 0.0;
      rpGetItemDouble(control, row, column, &number, 0, 0);
      *out = std::make_unique<BGRNumberValue>(std::move(text), number);
      return 0;
    }
    case RP_TYPE_DATETIME:
    case RP_TYPE_DATE:
    case RP_TYPE_TIME: {
      RPDateTime host{};
      // Both halves start out as absent, so a half that the control does not fill is not mistaken
      // for a real date or time.
      host.year = RP_NO_DATE;
      host.hour = RP_NO_TIME;
      rpGetItemDateTime(control, row, column, &host, 0, 0);
      const runtime::DateTime moment = FromHost(host);
      auto value = std::make_unique<BGRDateTimeValue>(std::move(text), &moment);
      value->UpdateKind();
      *out = std::move(value);
      return 0;
    }
    default:
      return -4;
  }
}

// Fills in only the texts whose expression is empty, so an expression set earlier stays.
void bgrDefaultTextExpressions(BGRGraph& graph) {
  for (int kind = 1; kind <= 9; ++kind) {
    BGRText* text = graph.TextObject(kind);
    if (text == nullptr || !text->displayExpression.empty()) continue;
    const std::u16string expression = DefaultExpression(graph, kind);
    text->SetDisplayExpression(&expression);
  }
}

// Overwrites the expression of each existing text, set or not. The legend gets the series
// expression in pies too, where the default would be the category one.
void bgrResetTextExpressions(BGRGraph& graph) {
  for (int kind = 1; kind <= 9; ++kind) {
    BGRText* text = graph.TextObject(kind);
    if (text == nullptr) continue;
    const std::u16string expression =
        kind == bgr_display_kind::kLegend ? Text(sid::kDefaultExpressionSeries3508) : DefaultExpression(graph, kind);
    text->SetDisplayExpression(&expression);
  }
}

// Finds the box that holds the largest pie label. Width and height grow separately: labels of 40
// by 12 and 30 by 20 give 40 by 20. The row is left on the last series or point loaded, and -1 is
// returned as soon as a label cannot be read.
int bgrMaxPieLabelSize(BGRGraph& graph, int& width, int& height) {
  width = 0;
  height = 0;
  if (!EnsureAnchor(graph)) return -1;
  // Read after EnsureAnchor, because creating the anchor is what fills in these numbers.
  const std::uint16_t column = graph.anchorComputeColumns[bgr_display_kind::kPie];
  const auto read = [&](int& w, int& h) {
    std::unique_ptr<BGRValue> label;
    if (bgrReadComputedValue(&graph, graph.pieLabelText, graph.anchorWindow, kRow, column, &label) != 0) return false;
    bgrMeasureText(*label, w, h);
    return true;
  };
  const auto keep = [&] {
    int w = 0, h = 0;
    if (!read(w, h)) return false;
    width = std::max(width, w);
    height = std::max(height, h);
    return true;
  };
  // With two or more series there is one label for each series; with a single series there is one
  // for each point.
  if (graph.SeriesCount() >= 2) {
    for (std::int32_t s = 1; s <= graph.SeriesCount(); ++s) {
      bgrSetAnchorSeries(graph, s);
      if (!keep()) return -1;
    }
  } else if (const BGRSeries* series = graph.Series(1)) {
    const BGRAnchorSeriesSums sums = bgrAnchorSeriesSums(*series);
    for (std::int32_t i = 1; i <= series->PointCount(); ++i) {
      bgrSetAnchorDataPoint(graph, 1, i, &sums);
      if (!keep()) return -1;
    }
  } else {
    // With no series the label is read only to see whether it can be; both sizes stay 0.
    int w = 0, h = 0;
    if (!read(w, h)) return -1;
  }
  return 0;
}

void BGRAnchorControl::SetSeries(std::int32_t position) {
  bgrSetAnchorSeries(graph_, position);
}

void BGRAnchorControl::SetCategory(std::int32_t position) {
  bgrSetAnchorCategory(graph_, position);
}

int BGRAnchorControl::WriteValue(std::uint16_t column, const BGRValue& value) {
  if (!EnsureAnchor(graph_)) return -1;
  return WriteValueInto(graph_, column, &value);
}

std::uint16_t BGRAnchorControl::ComputeColumn(int displayKind) {
  // The range is tested before the number is used as an index, and 0 stands for no column.
  if (displayKind < 1 || displayKind > 9 || !EnsureAnchor(graph_)) return 0;
  return graph_.anchorComputeColumns[static_cast<std::size_t>(displayKind)];
}

// Null means that no anchor could be had or that the item could not be read. The column should be
// a number that ComputeColumn gave for the current anchor.
std::unique_ptr<BGRValue> BGRAnchorControl::ReadComputed(std::uint16_t column, std::shared_ptr<BGRText> format) {
  std::unique_ptr<BGRValue> value;
  if (!EnsureAnchor(graph_)) return nullptr;
  if (bgrReadComputedValue(&graph_, std::move(format), graph_.anchorWindow, kRow, column, &value) != 0) return nullptr;
  return value;
}

}  // namespace rp
