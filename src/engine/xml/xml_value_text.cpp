#include "engine/xml/xml_value_text.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_text.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/eval_context.h"
#include "engine/expr/evaluation_fault.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/bitmap_gob.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/group_box_gob.h"
#include "engine/gobs/ink_picture_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/table_blob_gob.h"
#include "engine/gobs/text_gob.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

std::string DatePart(const runtime::DateTime& value) {
  return fmt::format("{:04}-{:02}-{:02}", value.year + 1900, value.month + 1, value.day);
}

std::string TimePart(const runtime::DateTime& value) {
  if (value.microseconds != 0) {
    return fmt::format("{:02}:{:02}:{:02}.{:06}", value.hour, value.minute, value.second, value.microseconds);
  }
  return fmt::format("{:02}:{:02}:{:02}", value.hour, value.minute, value.second);
}

// Upper-case hexadecimal digits, two per byte, high nibble first.
std::u16string HexText(const std::vector<std::uint8_t>& bytes) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0xF]);
  }
  return text;
}

std::u16string ColumnValueText(RPTableRecord& table, int column, std::int32_t row, bool separatorT) {
  if (table.primary == nullptr || row < 1 || row > table.primary->RowCount() || column < 1 ||
      column >= static_cast<int>(table.columns.size())) {
    return {};
  }
  RPItemValue value;
  if (table.primary->GetItem(row - 1, column, value) != ItemAccess::Done || IsNullItem(value)) {
    return {};
  }
  const ColumnType type = table.columns[column].type;
  if (const auto* dateTime = std::get_if<runtime::DateTime>(&value)) {
    switch (type) {
      case ColumnType::Date:
        return rpXmlFormatDate(*dateTime);
      case ColumnType::Time:
        return rpXmlFormatTime(*dateTime);
      default:
        return rpXmlFormatDateTime(*dateTime, separatorT);
    }
  }
  if (const auto* blob = std::get_if<std::shared_ptr<RPBlobValue>>(&value)) {
    const std::optional<std::vector<std::uint8_t>> bytes = *blob != nullptr ? (*blob)->Document() : std::nullopt;
    return bytes ? HexText(*bytes) : std::u16string();
  }
  return rpItemValueToNeutralText(value, type);
}

std::u16string ComputeValueText(RPInstance& instance, RPComputePart& compute, std::int32_t row, bool separatorT) {
  // On a web page the client computes the field: the text is its expression.
  if (instance.state3.Has(State3::GeneratingWeb) && compute.expression != nullptr) {
    std::u16string_view source = compute.expression->source;
    if (const auto tab = source.find(u'\t'); tab != std::u16string_view::npos) source = source.substr(tab + 1);
    return std::u16string(source);
  }
  return rpXmlHolderText(instance, compute.expression.get(), row, separatorT);
}

std::u16string AttributeText(RPInstance& instance, const AttrRef& holder) {
  TextRef text = rpEvalStrAttr(instance, holder.get());
  return std::u16string(text.View());
}

}  // namespace

std::u16string rpXmlHolderText(RPInstance& instance, RPAttrValue* holder, std::int32_t row, bool separatorT) {
  if (holder == nullptr) {
    return {};
  }
  const std::int32_t rows =
      instance.table != nullptr && instance.table->primary != nullptr ? instance.table->primary->RowCount() : 0;
  instance.evaluationRow = std::max(0, std::min(row - 1, rows - 1));
  switch (holder->opcode) {
    case op::kHolderDate:
      return rpXmlFormatDate(rpEvalDateTimeAttr(instance, holder));
    case op::kHolderTime:
      return rpXmlFormatTime(rpEvalDateTimeAttr(instance, holder));
    case op::kHolderDateTime:
      return rpXmlFormatDateTime(rpEvalDateTimeAttr(instance, holder), separatorT);
    case op::kHolderNumber:
    case op::kHolderWhole: {
      // The expression's own value: the holder's would put its constant, 0, in the place of the null number,
      // which is an empty text here as every other null.
      if (holder->flags.Has(ExprNodeFlag::LiteralPlaceholder)) rpNoteUnevaluable(&instance, *holder);
      const double number = rpEvalNumber(holder->expression.get(), rpEvalContextFor(instance));
      if (number == kNullNumber) {
        return {};
      }
      return rpItemValueToNeutralText(RPItemValue{number}, ColumnType::Number);
    }
    default:
      return rpEvalToText(instance, holder);
  }
}

std::u16string rpXmlFormatDate(const runtime::DateTime& value) {
  return value.HasDate() ? runtime::shWiden(DatePart(value)) : std::u16string();
}

std::u16string rpXmlFormatTime(const runtime::DateTime& value) {
  return value.HasTime() ? runtime::shWiden(TimePart(value)) : std::u16string();
}

std::u16string rpXmlFormatDateTime(const runtime::DateTime& value, bool separatorT) {
  if (!value.HasDate()) {
    return {};
  }
  if (!value.HasTime()) {
    return rpXmlFormatDate(value);
  }
  return runtime::shWiden(DatePart(value) + (separatorT ? "T" : " ") + TimePart(value));
}

bool rpXmlSplitExpressionText(std::u16string_view text, std::u16string* literal, std::u16string* expression) {
  const std::size_t at = text.find(u"~t");
  if (at == std::u16string_view::npos) {
    if (literal != nullptr) *literal = std::u16string(text);
    if (expression != nullptr) expression->clear();
    return false;
  }
  if (literal != nullptr) *literal = std::u16string(text.substr(0, at));
  if (expression != nullptr) *expression = std::u16string(text.substr(at + 2));
  return true;
}

bool rpXmlObjectAdvancesRow(const RPObjectRecord& object) {
  switch (object.kind) {
    case ObjectKind::Column:
    case ObjectKind::Compute:
    case ObjectKind::TableBlob:
    case ObjectKind::Report:
      return true;
    default:
      return false;
  }
}

std::u16string rpXmlColumnValueText(RPInstance& instance, int column, std::int32_t row, bool separatorT) {
  return instance.table != nullptr ? ColumnValueText(*instance.table, column, row, separatorT) : std::u16string();
}

std::u16string rpXmlObjectValueText(RPInstance& instance, RPObjectRecord& object, std::int32_t row, bool separatorT) {
  if (object.part == nullptr) {
    return {};
  }
  switch (object.kind) {
    case ObjectKind::Column:
      return instance.table != nullptr
                 ? ColumnValueText(*instance.table, object.KindPart<RPColumnPart>().column, row, separatorT)
                 : std::u16string();
    case ObjectKind::Compute:
      return ComputeValueText(instance, object.KindPart<RPComputePart>(), row, separatorT);
    case ObjectKind::Text:
      return AttributeText(instance, object.KindPart<RPTextPart>().text);
    case ObjectKind::Bitmap: {
      std::u16string name = AttributeText(instance, object.KindPart<RPBitmapPart>().filename);
      for (char16_t& c : name) {
        if (c == u'\\') c = u'/';
      }
      return name;
    }
    case ObjectKind::TableBlob:
      return instance.table != nullptr
                 ? ColumnValueText(*instance.table, object.KindPart<RPTableBlobPart>().column, row, separatorT)
                 : std::u16string();
    case ObjectKind::InkPicture:
      return instance.table != nullptr
                 ? ColumnValueText(*instance.table, object.KindPart<RPInkPicturePart>().column, row, separatorT)
                 : std::u16string();
    case ObjectKind::Button:
      return AttributeText(instance, object.KindPart<RPButtonPart>().text);
    case ObjectKind::GroupBox:
      return AttributeText(instance, object.KindPart<RPGroupBoxPart>().text);
    default:
      // A nested report writes no text of its own: its rows are generated into the document by its item.
      return {};
  }
}

}  // namespace rp
