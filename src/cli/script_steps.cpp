/*
 * Turns the text of command-line steps into engine script values, and script values back into
 * text, for reading and setting properties by path and for choosing how script errors go on. A
 * read runs the path through the engine, prints the resulting value and releases it; a write first
 * types the text, then hands the value to the engine. The session keeps the error action and its
 * substitute value between steps, and the registered handler reads both when a script error
 * occurs. Engine failures come back as numbers and are turned into one message that names the
 * path.
 */
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "engine_text.h"
#include "recordpane/messages.h"
#include "recordpane/window.h"
#include "session.h"
#include "step_support.h"
#include "text_convert.h"

namespace recordpane_cli {

namespace {

// A run-time error of a path as the step's message.
std::string PathFailure(const std::string& path, int32_t number, const RPChar* text) {
  // This number gets a fixed explanation of the path syntax and ignores the engine's text; any
  // other number is reported in decimal and hex, such as 10 (0xA).
  if (number == -2) {
    return "\"" + path +
           "\" is no dot path: words of letters, digits, _, $ and #, joined by \".\", each with "
           "unsigned indices in brackets after it when it has any";
  }
  // Eight hex digits and the terminator are the most a 32-bit number needs, so 16 characters
  // suffice.
  char hex[16];
  std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(number));
  std::string message = Utf16ToUtf8(FromUnits(text));
  while (!message.empty() && message.back() == '\n') {
    message.pop_back();
  }
  return path + ": run-time error " + std::to_string(number) + " (0x" + hex + "): " + message;
}

// A date, a time or both in ISO form: the script kind and its record; nothing for another text.
std::optional<RPScriptValue> IsoValue(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  unsigned micro = 0;
  char tail = 0;
  RPScriptValue value{};
  value.value.dateTime.year = RP_NO_DATE;
  value.value.dateTime.hour = RP_NO_TIME;
  std::string rest = text;
  // The length and the two dashes are checked as well because sscanf also accepts shorter fields,
  // such as 2024-3-5. A text that fails here is still tried below as a time alone.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) >= 3 && text.size() >= 10 &&
      text[4] == '-' && text[7] == '-') {
    if (month < 1 || month > 12 || day < 1 || day > 31) {
      return std::nullopt;
    }
    // The record counts years from 1900 and months from 0: 2024-03-05 is stored as 124, 2, 5.
    value.value.dateTime.year = static_cast<int16_t>(year - 1900);
    value.value.dateTime.month = static_cast<uint8_t>(month - 1);
    value.value.dateTime.day = static_cast<uint8_t>(day);
    value.kind = RP_SCRIPT_DATE;
    if (text.size() == 10) {
      return value;
    }
    if (text[10] != ' ' && text[10] != 'T') {
      return std::nullopt;
    }
    // The time starts after the ten characters of the date and its separator. If it doesn't parse,
    // the whole text is rejected, not cut down to its date.
    rest = text.substr(11);
  }
  if (rest.size() >= 8 && rest[2] == ':' && rest[5] == ':' &&
      std::sscanf(rest.c_str(), "%2d:%2d:%2d", &hour, &minute, &second) == 3) {
    if (rest.size() > 8) {
      if (rest[8] != '.' || rest.size() > 15 || std::sscanf(rest.c_str() + 9, "%u", &micro) != 1 ||
          rest.find_first_not_of("0123456789", 9) != std::string::npos) {
        return std::nullopt;
      }
      // The fraction is scaled to six digits by its length: 12:00:00.25 has 11 characters, so 25
      // is multiplied by 10^4 and gives 250000 microseconds.
      micro *= static_cast<unsigned>(std::pow(10, 15 - static_cast<int>(rest.size())));
    }
    if (hour > 23 || minute > 59 || second > 59) {
      return std::nullopt;
    }
    value.value.dateTime.hour = static_cast<uint8_t>(hour);
    value.value.dateTime.minute = static_cast<uint8_t>(minute);
    value.value.dateTime.second = static_cast<uint8_t>(second);
    value.value.dateTime.microseconds = micro;
    // The kind set by the date part decides here between a date with a time and a time alone.
    value.kind = value.kind == RP_SCRIPT_DATE ? RP_SCRIPT_DATETIME : RP_SCRIPT_TIME;
    return value;
  }
  return std::nullopt;
}

// A number in digits: a whole one that fits 32 bits is a long, any other a double.
std::optional<RPScriptValue> NumberValue(const std::string& text) {
  // The character check keeps out words such as inf and nan, which from_chars would read as
  // doubles.
  if (text.empty() || text.find_first_not_of("+-0123456789.eE") != std::string::npos) {
    return std::nullopt;
  }
  RPScriptValue value{};
  const char* end = text.data() + text.size();
  int32_t whole = 0;
  // Both conditions are needed: 12.5 stops at the point with 12 read, and 3000000000 reports an
  // overflow. Both then go on to the double.
  if (const auto parsed = std::from_chars(text.data(), end, whole); parsed.ec == std::errc() && parsed.ptr == end) {
    value.kind = RP_SCRIPT_LONG;
    value.value.whole = whole;
    return value;
  }
  double number = 0;
  if (const auto parsed = std::from_chars(text.data(), end, number); parsed.ec == std::errc() && parsed.ptr == end) {
    value.kind = RP_SCRIPT_DOUBLE;
    value.value.number = number;
    return value;
  }
  return std::nullopt;
}

// Whether a number in digits has more significant digits than a double holds (15): it goes as a decimal, so that
// a 64-bit key or a long amount arrives as typed.
bool WiderThanADouble(const std::string& text) {
  if (text.find_first_of("eE") != std::string::npos) {
    return false;
  }
  // Leading zeros aren't significant, so counting starts at the first nonzero digit: 0.0012 counts
  // 2 digits. The point is skipped, and trailing zeros do count.
  const std::size_t first = text.find_first_of("123456789");
  if (first == std::string::npos) {
    return false;
  }
  std::size_t digits = 0;
  for (std::size_t i = first; i < text.size(); ++i) {
    digits += text[i] >= '0' && text[i] <= '9' ? 1 : 0;
  }
  return digits > 15;
}

// Empty parts are kept, so n separators give n + 1 parts and an empty text gives one empty part.
// This keeps columns in their places when a cell is empty.
std::vector<std::string> SplitOn(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t found = text.find(separator, start);
    parts.push_back(text.substr(start, found == std::string::npos ? std::string::npos : found - start));
    if (found == std::string::npos) {
      return parts;
    }
    start = found + 1;
  }
}

}  // namespace

// Types are tried in a fixed order: array, null, number, date or time, then plain text. Single
// quotes around the whole text skip all but the last, so '12' stays a text. The caller owns the
// result and must release it with rpScriptValueFree.
RPScriptValue Session::ScriptValueOf(const std::string& text, std::string& error) {
  RPScriptValue value{RP_SCRIPT_ANY, RP_SCRIPT_FLAG_NULL, {}};
  const bool quoted = text.size() >= 2 && text.front() == '\'' && text.back() == '\'';
  if (!quoted && (text.find('\n') != std::string::npos || text.find('\t') != std::string::npos)) {
    // A line per row, a tab between columns; a single line is one row.
    std::vector<std::string> lines = SplitOn(text, '\n');
    // A line end after the last row adds no empty row.
    if (lines.size() > 1 && lines.back().empty()) {
      lines.pop_back();
    }
    const auto fill = [&](RPScriptValue& array, const std::vector<std::string>& parts) {
      for (std::size_t i = 0; i < parts.size(); ++i) {
        RPScriptValue element = ScriptValueOf(parts[i], error);
        // Script arrays count from 1, so part 0 goes to position 1.
        rpScriptArraySet(script_, &array, static_cast<int32_t>(i + 1), &element);
        rpScriptValueFree(script_, &element);
      }
    };
    // One line becomes a flat array of its columns, not an array holding one row.
    if (lines.size() == 1) {
      const std::vector<std::string> columns = SplitOn(lines[0], '\t');
      rpScriptArrayCreate(script_, static_cast<int32_t>(columns.size()), &value);
      fill(value, columns);
      return value;
    }
    rpScriptArrayCreate(script_, static_cast<int32_t>(lines.size()), &value);
    for (std::size_t r = 0; r < lines.size(); ++r) {
      RPScriptValue row{RP_SCRIPT_ANY, RP_SCRIPT_FLAG_NULL, {}};
      if (lines[r].find('\t') != std::string::npos) {
        const std::vector<std::string> columns = SplitOn(lines[r], '\t');
        rpScriptArrayCreate(script_, static_cast<int32_t>(columns.size()), &row);
        fill(row, columns);
      } else {
        // A line without a tab becomes a single element, so an array can mix rows and single
        // values.
        row = ScriptValueOf(lines[r], error);
      }
      rpScriptArraySet(script_, &value, static_cast<int32_t>(r + 1), &row);
      rpScriptValueFree(script_, &row);
    }
    return value;
  }
  if (!quoted && text == kNull) {
    return value;
  }
  if (!quoted) {
    if (const auto number = NumberValue(text)) {
      // 12345678901234567 has 17 digits and is tried as a decimal; if the engine refuses it, the
      // double is returned after all.
      if (number->kind == RP_SCRIPT_DOUBLE && WiderThanADouble(text)) {
        if (const auto units = Operand(text, error); units && rpScriptDecimal(script_, Units(*units), &value) == 0) {
          return value;
        }
      }
      return *number;
    }
    if (const auto moment = IsoValue(text)) {
      return *moment;
    }
  }
  const auto units = Operand(quoted ? text.substr(1, text.size() - 2) : text, error);
  rpScriptText(script_, units ? Units(*units) : nullptr, &value);
  return value;
}

// A two-level array prints as tab-separated rows, but a flat array prints one element per line, so
// 5 and 6 given with a tab between them come back on two lines. A single value without text makes
// this return false with nothing printed; inside an array it prints as the null word.
bool Session::PrintScriptValue(const RPScriptValue& value) {
  const auto textOf = [&](const RPScriptValue& single) -> std::optional<std::string> {
    // The first call only asks for the length; the second fills a buffer with one more place for
    // the terminator.
    const int32_t length = rpScriptValueText(script_, &single, nullptr, 0);
    if (length < 0) {
      return std::nullopt;
    }
    std::vector<RPChar> text(static_cast<std::size_t>(length) + 1, 0);
    rpScriptValueText(script_, &single, text.data(), static_cast<int32_t>(text.size()));
    return Utf16ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), static_cast<std::size_t>(length)));
  };
  if ((value.flags & RP_SCRIPT_FLAG_ARRAY) == 0 || (value.flags & RP_SCRIPT_FLAG_NULL) != 0) {
    const auto text = textOf(value);
    if (!text) {
      return false;
    }
    Print(*text + "\n");
    return true;
  }
  std::string out;
  const int32_t rows = rpScriptArrayLength(script_, &value);
  for (int32_t r = 1; r <= rows; ++r) {
    RPScriptValue row{};
    rpScriptArrayGet(script_, &value, r, &row);
    if ((row.flags & RP_SCRIPT_FLAG_ARRAY) != 0 && (row.flags & RP_SCRIPT_FLAG_NULL) == 0) {
      const int32_t columns = rpScriptArrayLength(script_, &row);
      for (int32_t c = 1; c <= columns; ++c) {
        RPScriptValue item{};
        rpScriptArrayGet(script_, &row, c, &item);
        out += (c == 1 ? "" : "\t") + textOf(item).value_or(std::string(kNull));
        rpScriptValueFree(script_, &item);
      }
    } else {
      out += textOf(row).value_or(std::string(kNull));
    }
    rpScriptValueFree(script_, &row);
    out += "\n";
  }
  Print(out);
  return true;
}

bool Session::Property(const std::string& path, std::string& error) {
  const auto units = Operand(path, error);
  if (!units) {
    return false;
  }
  RPChar message[512] = {0};
  RPScriptValue value{};
  const int32_t number = rpScriptGetPath(script_, root_, Units(*units), &value, message, 512);
  if (number != 0) {
    error = PathFailure(path, number, message);
    return false;
  }
  const bool printed = PrintScriptValue(value);
  // Released before the result is looked at, so that both outcomes free it.
  rpScriptValueFree(script_, &value);
  if (!printed) {
    error = path + " reads a value that has no text";
  }
  return printed;
}

bool Session::SetProperty(const std::string& path, const std::string& text, std::string& error) {
  const auto units = Operand(path, error);
  if (!units) {
    return false;
  }
  RPScriptValue value = ScriptValueOf(text, error);
  RPChar message[512] = {0};
  const int32_t number = rpScriptSetPath(script_, root_, Units(*units), &value, message, 512);
  rpScriptValueFree(script_, &value);
  if (number != 0) {
    error = PathFailure(path, number, message);
    return false;
  }
  return true;
}

// The engine calls this with the session given at registration as user. The return value is
// written only when the action is to go on with a value.
int Session::ScriptErrorHandler(void* user, uint16_t /*number*/, const RPChar* /*text*/, const RPChar* /*text1*/,
                                const RPChar* /*text2*/, const RPChar* /*text3*/, uint16_t /*line*/, int32_t* action,
                                RPScriptValue* returnValue) {
  auto* session = static_cast<Session*>(user);
  *action = session->errorAction_;
  if (session->errorAction_ == RP_SCRIPT_ERROR_GO_ON_WITH_VALUE) {
    *returnValue = session->errorValue_;
  }
  return 1;
}

bool Session::OnScriptError(const Step& step, std::string& error) {
  const std::string& action = step.operands[0];
  if (action != "1" && action != "3") {
    error = "--on-script-error takes 1 (go on with null!) or 3 VALUE (go on with VALUE), not \"" + action + "\"";
    return false;
  }
  // The check above leaves only "1" or "3", so stoi cannot throw.
  errorAction_ = std::stoi(action);
  // The value of an earlier step is released before a new one replaces it, so the step can be
  // repeated.
  rpScriptValueFree(script_, &errorValue_);
  if (errorAction_ == RP_SCRIPT_ERROR_GO_ON_WITH_VALUE) {
    errorValue_ = ScriptValueOf(step.operands[1], error);
  }
  rpScriptHostObjectSetErrorHandler(script_, hostObject_, &Session::ScriptErrorHandler, this);
  return true;
}

}  // namespace recordpane_cli
