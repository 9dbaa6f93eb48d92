#include <regex>
#include <string>

#include "engine_text.h"
#include "recordpane/messages.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"
#include "session.h"
#include "step_support.h"
#include "text_convert.h"

namespace recordpane_cli {

namespace {

// The message for a failed item operation's code.
std::string ItemFailure(int code, const std::string& row, const std::string& column) {
  switch (code) {
    case -1:
      return "row " + row + " does not exist";
    case -2:
      return "column " + column + " does not exist";
    case -4:
      return "column " + column + " does not take that operation";
    case -5:
      return "the value does not read as the type of column " + column;
    case -6:
      return "the item of row " + row + ", column " + column + " cannot be read";
    default:
      return "the engine answered " + std::to_string(code);
  }
}

// Two digits, or more for a wider number.
std::string Digits(int value, int width) {
  std::string text = std::to_string(value);
  return std::string(text.size() < static_cast<std::size_t>(width) ? width - text.size() : 0, '0') + text;
}

// A date, a time or both in ISO form, with the microseconds after "." when there are any.
std::string IsoText(const RPDateTime& value) {
  std::string text;
  if (value.year != RP_NO_DATE) {
    text = Digits(value.year + 1900, 4) + "-" + Digits(value.month + 1, 2) + "-" + Digits(value.day, 2);
  }
  if (value.hour != RP_NO_TIME) {
    text += (text.empty() ? "" : " ") + Digits(value.hour, 2) + ":" + Digits(value.minute, 2) + ":" +
            Digits(value.second, 2);
    if (value.microseconds != 0) {
      text += "." + Digits(static_cast<int>(value.microseconds), 6);
    }
  }
  return text;
}

// A decimal's text in its shortest form: without the zeros that end its fraction.
std::string ShortestDecimal(std::string text) {
  if (text.find('.') == std::string::npos) {
    return text;
  }
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') {
    text.pop_back();
  }
  return text;
}

// How a value of a column type is written for --set, as a text to follow a refusal; empty for a text column.
std::string ValueForm(int type) {
  switch (type) {
    case RP_TYPE_DATE:
      return ", a date: give it as 2024-01-31 (year, month, day)";
    case RP_TYPE_DATETIME:
    case RP_TYPE_TIMESTAMP:
      return ", a date and time: give it as 2024-01-31 08:05:09, with .123456 after the seconds when there are "
             "microseconds, or as a date alone";
    case RP_TYPE_TIME:
      return ", a time: give it as 08:05:09 (hours 0 to 23), with .123456 after the seconds when there are "
             "microseconds";
    case RP_TYPE_LONG:
    case RP_TYPE_ULONG:
      return ", a whole number: give it in digits, without a fraction";
    case RP_TYPE_NUMBER:
    case RP_TYPE_DECIMAL:
    case RP_TYPE_REAL:
      return ", a number: give it with \".\" before the fraction, such as -1234.5";
    default:
      return {};
  }
}

// The range of a number column, as a text to follow a refusal of a value that has a number's form but lies beyond
// it; empty when the value does not have that form (so the form is what went wrong) or the column is no number.
std::string RangeOf(int type, const std::string& value) {
  static const std::regex kWhole{R"([+-]?[0-9]+)"};
  static const std::regex kNumber{R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)"};
  switch (type) {
    case RP_TYPE_LONG:
      return std::regex_match(value, kWhole) ? ", a whole number from -2147483648 to 2147483647" : "";
    case RP_TYPE_ULONG:
      return std::regex_match(value, kWhole) ? ", a whole number from 0 to 4294967295" : "";
    case RP_TYPE_DECIMAL:
      return std::regex_match(value, kNumber) ? ", a decimal of at most 33 digits, its places among them" : "";
    case RP_TYPE_NUMBER:
      return std::regex_match(value, kNumber) ? ", a number of at most 1.7976931348623157e308 either way" : "";
    case RP_TYPE_REAL:
      return std::regex_match(value, kNumber) ? ", a real of at most 3.4028235e38 either way" : "";
    default:
      return {};
  }
}

// How many characters a text column holds ("char(40)": 40); 0 for a column of another type or no limit.
std::size_t TextLimit(RPHwnd control, int column) {
  std::u16string request = u"#";
  for (const char digit : std::to_string(column)) request += static_cast<char16_t>(digit);
  const std::u16string type = DescribedValue(control, request + u".coltype");
  const std::size_t open = type.find(u'(');
  if (type.rfind(u"char(", 0) != 0 || open == std::u16string::npos) return 0;
  std::size_t limit = 0;
  for (std::size_t at = open + 1; at < type.size() && type[at] >= u'0' && type[at] <= u'9'; ++at) {
    limit = limit * 10 + static_cast<std::size_t>(type[at] - u'0');
  }
  return limit;
}

bool IsDateType(int type) {
  return type == RP_TYPE_DATETIME || type == RP_TYPE_DATE || type == RP_TYPE_TIME;
}

}  // namespace

bool Session::Insert(const std::string& row, std::string& error) {
  if (rpwSendMessage(control_, RPM_INSERTROW, 0, std::stol(row)) <= 0) {
    error = "no row could be inserted before row " + row;
    return false;
  }
  return true;
}

bool Session::Delete(const std::string& row, std::string& error) {
  if (rpwSendMessage(control_, RPM_DELETEROW, 0, std::stol(row)) != 1) {
    error = "row " + row + " could not be deleted";
    return false;
  }
  return true;
}

int Session::Column(const std::string& name, std::string& error) {
  const auto units = Operand(name, error);
  if (!units) {
    return 0;
  }
  const int column = rpGetColumnNumber(control_, Units(*units));
  if (column <= 0) {
    error = "there is no column " + name;
    return 0;
  }
  return column;
}

bool Session::Set(const Step& step, std::string& error) {
  const std::string& row = step.operands[0];
  const int column = Column(step.operands[1], error);
  const auto value = Operand(step.operands[2], error);
  if (column == 0 || !value) {
    return false;
  }
  const bool null = step.operands[2] == kNull;
  const int code =
      rpSetItemFromText(control_, std::stoi(row), column, null ? nullptr : Units(*value), RP_BUFFER_PRIMARY);
  if (code == -5) {
    const std::size_t limit = TextLimit(control_, column);
    if (limit > 0 && value->size() > limit) {
      error = "\"" + step.operands[2] + "\" is too long for column " + step.operands[1] + ": it holds at most " +
              std::to_string(limit) + " characters, the value has " + std::to_string(value->size());
    } else if (const std::string range = RangeOf(rpGetItemType(control_, column), step.operands[2]); !range.empty()) {
      error = "\"" + step.operands[2] + "\" is beyond the range of column " + step.operands[1] + range;
    } else {
      error = "\"" + step.operands[2] + "\" does not read as the type of column " + step.operands[1] +
              ValueForm(rpGetItemType(control_, column));
    }
    return false;
  }
  if (code != 0) {
    error = ItemFailure(code, row, step.operands[1]);
    return false;
  }
  return true;
}

bool Session::Type(const Step& step, std::string& error) {
  const std::string& row = step.operands[0];
  const int column = Column(step.operands[1], error);
  const auto text = Operand(step.operands[2], error);
  if (column == 0 || !text) {
    return false;
  }
  if (const int code = rpSetCurrentRowCol(control_, std::stoi(row), column); code != 0) {
    error = code == -4 ? "column " + step.operands[1] + " takes no focus"
                       : "the cell of row " + row + ", column " + step.operands[1] + " cannot be made current (" +
                             std::to_string(code) + ")";
    return false;
  }
  if (const int code = rpSetCurrentText(control_, Units(*text)); code != 0) {
    // No current item: the cell was made current, but nothing edits it (a column without tab order, or a
    // presentation that edits no cells).
    error = code == -3 ? "column " + step.operands[1] + " takes no edit text: it has no tab order, or the " +
                             "presentation edits no cells"
                       : "the edit text was refused (" + std::to_string(code) + ")";
    return false;
  }
  // 1 accepted; 0 refused by the column's rules (the item keeps its value); negative: the control failed.
  if (const RPLResult accepted = rpwSendMessage(control_, RPM_ACCEPTTEXT, 0, 0); accepted != 1) {
    error = accepted == 0 ? "the edit text was refused for row " + row + ", column " + step.operands[1]
                          : "the edit text was not accepted (" + std::to_string(accepted) + ")";
    return false;
  }
  return true;
}

bool Session::Get(const Step& step, std::string& error) {
  const std::string& row = step.operands[0];
  const int column = Column(step.operands[1], error);
  if (column == 0) {
    return false;
  }
  const int32_t number = std::stoi(row);
  std::string out;
  int code = 0;
  const int type = rpGetItemType(control_, column);
  if (IsDateType(type)) {
    RPDateTime value{};
    code = rpGetItemDateTime(control_, number, column, &value, RP_BUFFER_PRIMARY, 0);
    out = IsoText(value);
  } else {
    // A number's text is short; a text's is as long as rpGetItemLength says.
    const int32_t length = rpGetItemLength(control_, number, column, RP_BUFFER_PRIMARY, 0);
    std::vector<RPChar> text(static_cast<std::size_t>(std::max<int32_t>(length, 64)) + 1, 0);
    code = rpGetItemStringLong(control_, number, column, text.data(), static_cast<int32_t>(text.size()),
                               RP_BUFFER_PRIMARY, 0);
    // A text is as long as its length says, whatever units it holds (a NUL among them); the other values end at
    // their terminator.
    const std::size_t shown = type == RP_TYPE_CHAR && length > 0 && static_cast<std::size_t>(length) < text.size()
                                  ? static_cast<std::size_t>(length)
                                  : std::u16string_view(reinterpret_cast<const char16_t*>(text.data())).size();
    out = Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), shown));
    if (type == RP_TYPE_DECIMAL) {
      out = ShortestDecimal(std::move(out));
    }
  }
  if (code == -6) {
    out = kNull;
  } else if (code != 0) {
    error = ItemFailure(code, row, step.operands[1]);
    return false;
  }
  // A value that could not be evaluated reads as null: the step fails before it prints that.
  if (!EvaluatedAll(error)) {
    return false;
  }
  Print(out + "\n");
  return true;
}

bool Session::Status(const Step& step, std::string& error) {
  const std::string& row = step.operands[0];
  const int column = step.operands[1] == "0" ? 0 : Column(step.operands[1], error);
  if (column == 0 && step.operands[1] != "0") {
    return false;
  }
  const int status = rpGetItemStatus(control_, std::stoi(row), column, RP_BUFFER_PRIMARY);
  if (status < 0) {
    error = ItemFailure(status, row, step.operands[1]);
    return false;
  }
  Print(std::to_string(status) + "\n");
  return true;
}

}  // namespace recordpane_cli
