#include "engine/graph/graph_import.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/core/scoped_cursor.h"
#include "engine/files/import/import_readers.h"
#include "engine/graph/axis.h"
#include "engine/graph/axis_data_type.h"
#include "engine/graph/graph.h"
#include "engine/graph/series.h"
#include "engine/graph/value.h"

namespace rp {

namespace {

constexpr int kBadField = -2;
constexpr int kUnknownKind = -3;
constexpr int kNotStored = -4;
constexpr int kUnknownExtension = -8;
constexpr char16_t kEndOfFileMark = 26;

// The reader of a type word, or nothing with the code of the refusal. A word chosen by the extension is written
// back into the request and into what the reader is given.
std::unique_ptr<RPImportData> MakeReader(RPImportRequest& request, RPImportSpec& spec, int& failure) {
  const std::uint16_t type = request.type;
  if ((type & (import_flag::kTab | import_flag::kCsv)) != 0) {
    return std::make_unique<RPImportDataTXT>(nullptr, spec);
  }
  if ((type & import_flag::kXml) != 0) {
    return std::make_unique<RPImportDataXML>(nullptr, spec);
  }
  if ((type & import_flag::kDbf) != 0) {
    return std::make_unique<RPImportDataDBF>(nullptr, spec);
  }
  switch (type) {
    case import_flag::kClipboard:
    case import_flag::kText:
    case import_flag::kFile:
      return std::make_unique<RPImportDataTXT>(nullptr, spec);
    case import_flag::kByExtension: {
      // The name itself is opened as it is given; only its last component's extension chooses the reader.
      const std::uint16_t chosen = spec.source ? rpImportKindOfExtension(*spec.source) : 0;
      if (chosen == 0) {
        failure = kUnknownExtension;
        return nullptr;
      }
      request.type = chosen;
      spec.flags = chosen;
      if (chosen == (import_flag::kDbf | import_flag::kFile)) {
        return std::make_unique<RPImportDataDBF>(nullptr, spec);
      }
      if (chosen == (import_flag::kXml | import_flag::kFile)) {
        return std::make_unique<RPImportDataXML>(nullptr, spec);
      }
      return std::make_unique<RPImportDataTXT>(nullptr, spec);
    }
    default:
      failure = kUnknownKind;
      return nullptr;
  }
}

// The value of a field in the data type of an axis, read with the series' value format; null when the text is
// no such value. A date without a time, read for an axis of dates with times, is that date at midnight: it would
// otherwise make the axis one of dates and drop the data read so far.
std::unique_ptr<BGRValue> FieldValue(BGRSeries& series, const std::optional<std::u16string>& text,
                                     BGRDataType axisType) {
  if (!text) {
    return nullptr;
  }
  std::unique_ptr<BGRValue> value = bgrValueFromText(series.labelText, *text, axisType);
  if (value && axisType == BGRDataType::DateTime && value->DataType() == BGRDataType::Date) {
    runtime::DateTime moment;
    value->GetDateTime(moment);
    moment.hour = 0;
    moment.minute = 0;
    moment.second = 0;
    moment.microseconds = 0;
    value->SetDateTime(moment);
  }
  return value;
}

// Reads and stores the rows from the reader's first row on: the rows stored, or the code that ended the import.
int ImportRows(BGRGraph& graph, RPImportData& reader, int& stored) {
  const std::int64_t rows = static_cast<std::int64_t>(reader.EndRow()) - reader.StartRow() + 1;
  std::optional<std::u16string> name, category, number;
  for (std::int64_t row = 0; row < rows; ++row) {
    if (const int code = reader.SkipToStartColumn(); code != 0) {
      return code;
    }
    if (const int code = reader.NextField(&name); code != 0) {
      return code;
    }
    const std::u16string seriesName = name.value_or(std::u16string());
    if (!seriesName.empty() && seriesName.front() == kEndOfFileMark) {
      return 0;
    }
    std::int32_t position = bgrFindSeriesByName(graph, seriesName);
    if (position < 1) {
      position = bgrCreateSeries(graph, seriesName.c_str(), 0);
    }
    BGRSeries* series = position > 0 ? graph.Series(position) : nullptr;
    if (series == nullptr) {
      return kNotStored;
    }
    if (const int code = reader.NextField(&category); code != 0) {
      return code == import_code::kEndOfRow ? kBadField : code;
    }
    if (const int code = reader.NextField(&number); code != 0) {
      return code == import_code::kEndOfRow ? kBadField : code;
    }
    std::unique_ptr<BGRValue> x = FieldValue(*series, category, graph.categoryAxis->dataType);
    std::unique_ptr<BGRValue> y = FieldValue(*series, number, graph.valueAxis->dataType);
    if (!x || !y) {
      return kBadField;
    }
    if (bgrValidItemDataType(graph, 1, static_cast<std::int32_t>(x->DataType())) != 1 ||
        bgrValidItemDataType(graph, 2, static_cast<std::int32_t>(y->DataType())) != 1) {
      return kBadField;
    }
    // An accepted change of an axis' type may have made the graph's data again: the series is found anew.
    series = graph.Series(position);
    if (series == nullptr || series->InsertItemValues(0, x.get(), y.get()) <= 0) {
      return kNotStored;
    }
    ++stored;
    if (const int code = reader.NextRow(); code != 0) {
      return code;
    }
  }
  return 0;
}

}  // namespace

std::int32_t bgrImport(BGRGraph& graph, RPImportRequest& request) {
  RPCursor wait;
  request.destinationColumn = 1;
  request.endColumn = static_cast<std::int16_t>(request.startColumn <= 1 ? 3 : request.startColumn + 2);
  RPImportSpec spec;
  if (request.source != nullptr) {
    spec.source = std::u16string(reinterpret_cast<const char16_t*>(request.source));
  }
  spec.flags = request.type;
  spec.startRow = request.startRow;
  spec.endRow = request.endRow;
  spec.startColumn = request.startColumn;
  spec.endColumn = request.endColumn;
  spec.destinationColumn = request.destinationColumn;
  int failure = 0;
  std::unique_ptr<RPImportData> reader = MakeReader(request, spec, failure);
  if (!reader) {
    return failure;
  }
  if (const int code = reader->Open(); code != 0) {
    return code;
  }
  int stored = 0;
  const int code = ImportRows(graph, *reader, stored);
  reader->Close();
  if (stored > 0) {
    graph.MarkDirty();
  }
  return code == 0 || code == import_code::kEndOfRows ? stored : code;
}

}  // namespace rp
