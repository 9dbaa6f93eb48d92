#include "engine/graph/graph_save.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/graph/axis.h"
#include "engine/graph/category_list.h"
#include "engine/graph/graph.h"
#include "engine/graph/series.h"
#include "engine/graph/value.h"
#include "platform/window/clipboard.h"
#include "runtime/files/text_encoding.h"
#include "runtime/writers/cell_text.h"
#include "runtime/writers/row_writer.h"

namespace rp {

namespace {

using runtime::CellValue;
using runtime::ColumnKind;
using runtime::DataFormat;
using runtime::WriterColumn;
using runtime::WriterOption;

constexpr std::int32_t kWritten = 1;
constexpr std::int32_t kFailed = -1;
// The longest text of a category or value cell.
constexpr std::int32_t kCellCapacity = 256;

// The writer's format of a save type; the clipboard needs no file, and the PDF of a graph object is no save of
// its data.
std::optional<DataFormat> FormatOfSaveType(std::int32_t type) {
  switch (type) {
    case 1:
      return DataFormat::Excel2;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 15:
    case 16:
    case 17:
      return static_cast<DataFormat>(type);
    default:
      return std::nullopt;
  }
}

ColumnKind KindOfAxis(const BGRAxis& axis) {
  switch (axis.dataType) {
    case BGRDataType::Number:
      return ColumnKind::Number;
    case BGRDataType::DateTime:
      return ColumnKind::DateTime;
    case BGRDataType::Date:
      return ColumnKind::Date;
    case BGRDataType::Time:
      return ColumnKind::Time;
    default:
      return ColumnKind::String;
  }
}

std::u16string TitleOf(const BGRAxis& axis) {
  const std::u16string* text = axis.title ? axis.title->GetText() : nullptr;
  return text ? *text : std::u16string();
}

// One row of the table: the series' key, and the point's category (or x) and y values.
struct SavedRow {
  const std::u16string* key;
  BGRValue* category;
  BGRValue* value;
};

// A cell of a column of `kind`; a text cell takes its room from `room`, which must outlive the write. Nothing
// when the value holds no datum of the kind.
std::optional<CellValue> CellOf(BGRValue& value, ColumnKind kind, std::u16string& room) {
  switch (kind) {
    case ColumnKind::Number: {
      double number = 0;
      if (value.GetDouble(number) != 0) return std::nullopt;
      return CellValue(number);
    }
    case ColumnKind::DateTime:
    case ColumnKind::Date:
    case ColumnKind::Time: {
      runtime::DateTime moment;
      if (value.GetDateTime(moment) != 0) return std::nullopt;
      return CellValue(moment);
    }
    default:
      room = value.ToText(kCellCapacity);
      return CellValue(std::u16string_view(room));
  }
}

// The rows of the graph, series by series and point by point, null points left out. False when a point lacks its
// category or its y value.
bool GatherRows(BGRGraph& graph, std::vector<SavedRow>& rows) {
  const bool scatter = graph.IsScatter();
  for (std::int32_t s = 1; s <= graph.SeriesCount(); ++s) {
    BGRSeries* series = graph.Series(s);
    if (series == nullptr) continue;
    for (std::int32_t p = 1; p <= series->PointCount(); ++p) {
      BGRDataItem* point = series->Point(p);
      if (point == nullptr || point->isNull) continue;
      BGRValue* category = scatter ? point->x.get() : graph.Categories().At(p);
      if (category == nullptr || point->y == nullptr) return false;
      rows.push_back({&series->name, category, point->y.get()});
    }
  }
  return true;
}

}  // namespace

std::int32_t bgrSaveAs(BGRGraph& graph, const std::u16string& fileName, std::int16_t type, std::int16_t headings,
                       std::int16_t encoding, const BGRSaveDialog& askFile) {
  BGRSaveRequest request;
  request.fileName = fileName;
  request.type = type;
  request.writerFlags = headings < 0 ? 1u : 0u;
  request.encoding = encoding;
  if (request.fileName.empty() && request.type != static_cast<std::int32_t>(DataFormat::Clipboard)) {
    if (!askFile || askFile(request) != 0) {
      return kWritten;  // not completed: nothing is written
    }
  }
  const std::optional<DataFormat> format = FormatOfSaveType(request.type);
  if (!format) return kFailed;
  std::vector<SavedRow> rows;
  if (!GatherRows(graph, rows)) return kFailed;

  runtime::WriterSetup setup;
  setup.fileName = runtime::Utf16ToUtf8(request.fileName);
  setup.rowCount = static_cast<std::int64_t>(rows.size());
  setup.columnCount = 3;
  setup.encoding = runtime::TextEncodingFromCode(request.encoding).value_or(runtime::TextEncoding::Utf8);
  if ((request.writerFlags & 1u) != 0) setup.options |= static_cast<std::uint32_t>(WriterOption::HeaderRow);
  if (*format == DataFormat::Text || *format == DataFormat::Csv || *format == DataFormat::Dif ||
      *format == DataFormat::Sql) {
    setup.options |= static_cast<std::uint32_t>(WriterOption::DelimitedText);
  }
  setup.textSink = [](std::u16string text) { return platform::SetClipboardText(text); };
  std::unique_ptr<runtime::RowWriter> writer = runtime::BeginRowWriter(*format, std::move(setup));
  if (!writer) return kFailed;

  // The first column is as wide as the longest series key, also of a series whose points are all null.
  std::size_t widestKey = 0;
  for (std::int32_t s = 1; s <= graph.SeriesCount(); ++s) {
    if (const BGRSeries* series = graph.Series(s)) widestKey = std::max(widestKey, series->name.size());
  }
  const BGRAxis* axes[3] = {graph.seriesAxis.get(), graph.categoryAxis.get(), graph.valueAxis.get()};
  ColumnKind kinds[3] = {ColumnKind::String, KindOfAxis(*axes[1]), KindOfAxis(*axes[2])};
  for (int c = 0; c < 3; ++c) {
    WriterColumn column;
    column.heading = TitleOf(*axes[c]);
    column.kind = kinds[c];
    column.width = c == 0 ? static_cast<int>(widestKey) + 1 : kCellCapacity - 1;
    if (kinds[c] == ColumnKind::Number && (*format == DataFormat::DBase2 || *format == DataFormat::DBase3)) {
      // A dBASE number field keeps a fixed number of places: as many as the column's values need.
      column.places = 0;
      int whole = 0;
      for (const SavedRow& row : rows) {
        double number = 0;
        if ((c == 1 ? row.category : row.value)->GetDouble(number) != 0) continue;
        const runtime::NumberShape shape = runtime::ShapeOfNumber(number);
        column.places = std::max(column.places, shape.places);
        whole = std::max(whole, shape.whole);
      }
      column.numberWidth = whole + (column.places > 0 ? column.places + 1 : 0);
    }
    if (!writer->DefineColumn(std::move(column))) {
      writer->End();
      return kFailed;
    }
  }
  std::u16string room;
  for (const SavedRow& row : rows) {
    if (!writer->PutValue(CellValue(std::u16string_view(*row.key)))) break;
    std::optional<CellValue> category = CellOf(*row.category, kinds[1], room);
    if (!category || !writer->PutValue(*category)) break;
    std::optional<CellValue> value = CellOf(*row.value, kinds[2], room);
    if (!value || !writer->PutValue(*value)) break;
  }
  // A save that stopped short has fewer cells than announced: End refuses it and the target stays as it was.
  return writer->End() ? kWritten : kFailed;
}

}  // namespace rp
