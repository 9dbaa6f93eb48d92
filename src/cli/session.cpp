#include "session.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "engine_text.h"
#include "info_step.h"
#include "progress.h"
#include "recordpane/accessible.h"
#include "recordpane/control.h"
#include "recordpane/generation.h"
#include "recordpane/graph.h"
#include "recordpane/import.h"
#include "recordpane/messages.h"
#include "recordpane/update.h"
#include "recordpane/window.h"
#include "result_set_step.h"
#include "text_convert.h"

namespace recordpane_cli {
namespace {

constexpr RPChar kHostClass[] = {'r', 'e', 'c', 'o', 'r', 'd', 'p', 'a', 'n', 'e', '.', 'h', 'o', 's', 't', 0};
constexpr RPChar kControlClass[] = {'k', 'f', 'r', 'p', '1', '1', '5', 0};
constexpr int kControlId = 1;
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr size_t kErrorCapacity = 1024;

constexpr std::string_view kNull = "null!";

// Applies one of the program's own settings; whether the definition counts as changed stays as it was, since no
// user asked for the change.
RPChar* ModifyKeepingSyntaxState(RPHwnd control, const std::u16string& request) {
  const EngineText modified(rpDescribe(control, Units(u"recordpane.syntax.modified")));
  RPChar* refused = rpModify(control, Units(request));
  const std::u16string state = modified.text != nullptr ? FromUnits(modified.text) : std::u16string();
  if (state == u"yes" || state == u"no") {
    const EngineText restored(rpModify(control, Units(u"recordpane.syntax.modified=" + state)));
  }
  return refused;
}

// Set by --echo-sql: the statement of every preview event is printed from then on.
bool echoStatements = false;

void Print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

// The control in the host window.
RPHwnd hostedControl = 0;

// The crosstab dialog waits for the host window to be shown; its answer (-1 while it has not run).
bool crosstabDialogWaits = false;
constexpr unsigned kRunCrosstabDialog = RP_WM_USER + 1;
std::int32_t crosstabDialogAnswer = -1;

// The graph object whose property sheet opens over the host window once it is shown (empty: none), and whether
// the control had a graph of that name.
std::u16string graphSheetWaits;
bool graphSheetFound = false;
constexpr unsigned kRunGraphSheet = RP_WM_USER + 2;

// The property sheet of the graph object `name` over `window`; the control is painted again afterwards, whatever
// was applied. False when the control has no graph of that name.
bool RunGraphSheet(RPHwnd window, const std::u16string& name) {
  if (hostedControl == 0) return false;
  const auto graph = reinterpret_cast<BGRGraphHandle>(
      rpwSendMessage(hostedControl, RPM_GETGRAPH, 0, reinterpret_cast<RPLParam>(Units(name))));
  if (graph == nullptr) return false;
  // The host's graph-dialog record: the graph at its place, the rest zero (no axis, no text kind).
  std::array<unsigned char, BGR_DIALOG_REQUEST_SIZE> record{};
  std::memcpy(record.data() + BGR_DIALOG_GRAPH_OFFSET, &graph, sizeof graph);
  BGR_GraphDefDlg(window, record.data());
  rpwInvalidateRect(hostedControl, 1);
  return true;
}

// The text of the last database-error event (its second argument): an update clears the control's own copy
// once the event is over, so the host keeps it to name the reason of the failure.
std::string lastDatabaseError;

// Whether the shown window may close: the text in the editor is accepted first, and the window stays when it is
// refused (the control has said why) or when the user, asked about rows that are changed and not saved, keeps it.
bool MayClose(RPHwnd window) {
  if (hostedControl != 0 && rpwIsWindow(hostedControl)) {
    if (rpwSendMessage(hostedControl, RPM_ACCEPTTEXT, 0, 0) == 0) {
      return false;
    }
    const RPLResult changed =
        rpwSendMessage(hostedControl, RPM_MODIFIEDCOUNT, 0, 0) + rpwSendMessage(hostedControl, RPM_DELETEDCOUNT, 0, 0);
    if (changed > 0) {
      const std::u16string question =
          u"Some rows are changed and not saved. Close the window all the same? The steps after --show still see "
          u"the changes.";
      const std::u16string caption = u"recordpane";
      if (rpwMessageBox(window, Units(question), Units(caption), RP_MB_YESNO | RP_MB_ICONQUESTION | RP_MB_DEFBUTTON2) !=
          RP_IDYES) {
        return false;
      }
    }
  }
  return true;
}

// A request to close the shown window (its close box, or the desktop's). Closed, the window is hidden, not
// destroyed: the steps after --show go on with the rows as they were edited.
void CloseShown(RPHwnd window) {
  // One request at a time: another that comes while the question is open is the same one.
  static bool asking = false;
  if (asking) return;
  asking = true;
  const bool close = MayClose(window);
  asking = false;
  if (close) rpwShowWindow(window, 0);
}

// The parent window of the control: it takes the control's events (WM_COMMAND) and answers none of them, so the
// engine does what it does by itself. It prints the statement of a preview event (its third argument) when asked.
// The focus it is given goes on to the control, so that keys and the wheel reach the rows.
RPLResult HostWindowProc(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam) {
  if (message == RP_WM_CLOSE) {
    CloseShown(window);
    return 0;
  }
  if (message == RP_WM_SHOWWINDOW && wParam != 0 && crosstabDialogWaits) {
    // The dialog opens over the window once the window is on the screen.
    crosstabDialogWaits = false;
    rpwPostMessage(window, kRunCrosstabDialog, 0, 0);
  }
  if (message == RP_WM_SHOWWINDOW && wParam != 0 && !graphSheetWaits.empty()) {
    rpwPostMessage(window, kRunGraphSheet, 0, 0);
  }
  if (message == kRunGraphSheet) {
    const std::u16string name = std::move(graphSheetWaits);
    graphSheetWaits.clear();
    graphSheetFound = RunGraphSheet(window, name);
    // Without such a graph there is nothing to show the window for.
    if (!graphSheetFound) rpwShowWindow(window, 0);
    return 0;
  }
  if (message == kRunCrosstabDialog) {
    // When it ends, so does the window's turn.
    crosstabDialogAnswer = hostedControl != 0 ? rpCrosstabDLG(hostedControl) : 0;
    rpwShowWindow(window, 0);
    return 0;
  }
  if (message == RP_WM_SETFOCUS && hostedControl != 0 && rpwIsWindow(hostedControl) &&
      rpwGetParent(hostedControl) == window) {
    rpwSetFocus(hostedControl);
    return 0;
  }
  // The rows retrieved so far and the page being printed (the first argument of each event), for the progress of a
  // long step.
  constexpr unsigned kPrintingPage = 2324;
  const auto event = message == RP_WM_COMMAND ? static_cast<unsigned>((wParam >> 16) & 0xFFFF) : 0u;
  if (event == RP_EVENT_RETRIEVE_ROW || event == kPrintingPage) {
    if (const intptr_t* args = rpGetNotifyArgs(static_cast<RPHwnd>(lParam), nullptr); args != nullptr) {
      (event == kPrintingPage ? CurrentProgress().page : CurrentProgress().rows) = static_cast<long>(args[0]);
    }
    return 0;
  }
  if (message == RP_WM_COMMAND && ((wParam >> 16) & 0xFFFF) == RP_EVENT_DB_ERROR) {
    const intptr_t* args = rpGetNotifyArgs(static_cast<RPHwnd>(lParam), nullptr);
    if (args != nullptr && args[1] != 0) {
      lastDatabaseError = Utf16ToUtf8(FromUnits(reinterpret_cast<const RPChar*>(args[1])));
    }
    return 0;
  }
  // A web-service error: the operation, its row when there is one, and the service's text.
  if (message == RP_WM_COMMAND && ((wParam >> 16) & 0xFFFF) == RP_EVENT_WS_ERROR) {
    const intptr_t* args = rpGetNotifyArgs(static_cast<RPHwnd>(lParam), nullptr);
    if (args != nullptr && args[0] != 0 && args[5] != 0) {
      const auto text = [&](int i) { return Utf16ToUtf8(FromUnits(reinterpret_cast<const RPChar*>(args[i]))); };
      lastDatabaseError = text(0) + (args[1] > 0 ? " of row " + std::to_string(args[1]) : std::string()) + " (" +
                          text(4) + "): " + text(5);
    }
    return 0;
  }
  if (message == RP_WM_COMMAND && echoStatements && ((wParam >> 16) & 0xFFFF) == RP_EVENT_SQL_PREVIEW) {
    const intptr_t* args = rpGetNotifyArgs(static_cast<RPHwnd>(lParam), nullptr);
    if (args != nullptr && args[2] != 0) {
      Print(Utf16ToUtf8(FromUnits(reinterpret_cast<const RPChar*>(args[2]))) + "\n");
    }
    return 0;
  }
  return rpwDefWindowProc(window, message, wParam, lParam);
}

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

// The reason that the object's last file, sort or filter step left (a refused cell of a save, the line of an
// import, a text that does not compile), or empty.
std::string FileStepReason(RPHwnd control) {
  const RPChar* text = rpGetMessageText(control);
  return text != nullptr ? Utf16ToUtf8(FromUnits(text)) : std::string();
}

// The reason of a failed import's code.
std::string ImportFailure(RPLResult code) {
  switch (code) {
    case -2:
      return "there is no such file";
    case -3:
      return "the rows or fields asked for are not in it";
    case -4:
      return "a field does not fit its column";
    case -5:
    case -7:
    case -10:
      return "it is no dBASE file that can be read";
    case -8:
      return "the extension is none of .txt, .csv, .dbf and .xml";
    case -11:
      return "the XML cannot be read";
    case -12:
      return "the definition's XML import template cannot be used";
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

bool IsDateType(int type) {
  return type == RP_TYPE_DATETIME || type == RP_TYPE_DATE || type == RP_TYPE_TIME;
}

// Collects the rows of --query as lines of tab-separated values.
int CollectRow(void* context, int count, const RPChar* const* values) {
  std::string& out = *static_cast<std::string*>(context);
  for (int i = 0; i < count; ++i) {
    out += (i == 0 ? "" : "\t") + (values[i] == nullptr ? std::string(kNull) : Utf16ToUtf8(FromUnits(values[i])));
  }
  out += "\n";
  return 0;
}

// The file name of a path, without its directory.
std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A report file is named "*.tqr" (any letter case).
bool IsReportFile(const std::string& path) {
  if (path.size() < 4) return false;
  std::string extension = path.substr(path.size() - 4);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".tqr";
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

std::optional<std::u16string> Operand(const std::string& text, std::string& error) {
  auto converted = Utf8ToUtf16(text);
  if (!converted) {
    error = "an operand is not UTF-8: " + text;
  }
  return converted;
}

// The database error of the step that failed, as a text to follow its failure ("the retrieve failed: ..."): the
// one its database-error event reported, else the control's last; empty for none.
std::string DatabaseReason(RPHwnd control) {
  std::string reason = std::move(lastDatabaseError);
  lastDatabaseError.clear();
  const int length = rpGetDBErrorLength(control);
  if (reason.empty() && length > 0) {
    std::vector<RPChar> text(static_cast<std::size_t>(length) + 1, 0);
    rpGetDBError(control, text.data(), static_cast<int32_t>(text.size()));
    reason = Utf16ToUtf8(FromUnits(text.data()));
  }
  // On one line: each run of white space (the engine's line breaks among them) becomes one blank.
  std::string line;
  for (const char c : reason) {
    const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (!blank) {
      line += c;
    } else if (!line.empty() && line.back() != ' ') {
      line += ' ';
    }
  }
  if (!line.empty() && line.back() == ' ') {
    line.pop_back();
  }
  return line.empty() ? line : ": " + line;
}

// Whether a describe answer reports an item that cannot be answered: the engine stops there and appends "!" to the
// answers before it. An answered text can end in "!" too (an evaluated string), so an answer ending in "!" is asked
// once more with an item after it that always has an answer: a request that stopped still ends in "!".
bool DescribeFailed(RPHwnd control, const std::u16string& request, const std::u16string& answer) {
  if (answer.empty() || answer.back() != u'!') {
    return false;
  }
  EngineText again(rpDescribe(control, Units(request + u" recordpane.units")));
  const std::u16string extended = FromUnits(again.text);
  return extended.empty() || extended.back() == u'!';
}

// The number after `word` in a message ("Line 4  Column 36: ..."); 0 when there is none.
long NumberAfter(const std::string& message, std::string_view word) {
  const std::size_t at = message.find(word);
  if (at == std::string::npos) return 0;
  std::size_t start = at + word.size();
  while (start < message.size() && message[start] == ' ') ++start;
  long number = 0;
  const auto [end, fault] = std::from_chars(message.data() + start, message.data() + message.size(), number);
  return fault == std::errc() && end != message.data() + start ? number : 0;
}

// A connection target as a message may show it: the value of every PWD= or PASSWORD= key (case ignored, a braced
// value to its closing brace, "}}" standing for "}") becomes "***".
std::string ShownTarget(const std::string& target) {
  const auto keyAt = [&target](std::size_t at, std::string_view key) {
    if (at + key.size() > target.size() ||
        (at > 0 && target[at - 1] != ';' && target[at - 1] != ':' && target[at - 1] != ' ')) {
      return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
      if (std::toupper(static_cast<unsigned char>(target[at + i])) != key[i]) {
        return false;
      }
    }
    return true;
  };
  std::string shown;
  for (std::size_t at = 0; at < target.size();) {
    std::size_t valueAt = std::string::npos;
    for (std::string_view key : {std::string_view("PWD="), std::string_view("PASSWORD=")}) {
      if (keyAt(at, key)) {
        valueAt = at + key.size();
        shown += target.substr(at, key.size());
        break;
      }
    }
    if (valueAt == std::string::npos) {
      shown.push_back(target[at++]);
      continue;
    }
    at = valueAt;
    if (at < target.size() && target[at] == '{') {
      for (++at; at < target.size(); ++at) {
        if (target[at] == '}') {
          if (at + 1 < target.size() && target[at + 1] == '}') {
            ++at;
          } else {
            ++at;
            break;
          }
        }
      }
    } else {
      while (at < target.size() && target[at] != ';') {
        ++at;
      }
    }
    shown += "***";
  }
  return shown;
}

// Opens the transaction of a --db target. A database file must be there already: opening a missing one would
// leave an empty database in its place. Null, with the reason in `error`, when it cannot be opened.
RPDbTransaction OpenTarget(const std::string& target, const std::u16string& units, std::string& error) {
  std::string end = target.size() >= 4 ? target.substr(target.size() - 4) : std::string();
  std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
  std::error_code ignored;
  if (!target.starts_with("odbc:") && !target.starts_with("file:") && target != ":memory:" && end != ".sql" &&
      !std::filesystem::exists(target, ignored)) {
    error = "cannot open " + ShownTarget(target) + ": there is no database file of that name";
    return nullptr;
  }
  RPChar message[kErrorCapacity] = {0};
  RPDbTransaction opened = rpOpenTransaction(Units(units), message, kErrorCapacity);
  if (opened == nullptr) {
    error = "cannot open " + ShownTarget(target) + ": " + Utf16ToUtf8(FromUnits(message));
  }
  return opened;
}

// The line of the definition that a compile message names, with a mark under its column, on lines of their own
// after the message; empty when the message names no line of the text. A long line is shown around the column.
std::string MarkedLine(const std::u16string& definition, const std::string& message) {
  constexpr std::size_t kShownAround = 60;
  const long lineNumber = NumberAfter(message, "Line ");
  const long column = NumberAfter(message, "Column ");
  if (lineNumber <= 0 || column <= 0) return {};
  std::size_t start = 0;
  for (long line = 1; line < lineNumber; ++line) {
    start = definition.find(u'\n', start);
    if (start == std::u16string::npos) return {};
    ++start;
  }
  std::size_t end = std::min(definition.find(u'\n', start), definition.size());
  if (end > start && definition[end - 1] == u'\r') --end;
  // The column counts the units of the line from 1; one past its end marks the end of the line.
  const std::u16string_view line(definition.data() + start, end - start);
  const std::size_t at = std::min(static_cast<std::size_t>(column - 1), line.size());
  const std::size_t from = at > kShownAround ? at - kShownAround : 0;
  const std::size_t to = std::min(line.size(), at + kShownAround);
  const std::string before = (from > 0 ? "..." : "") + Utf16ToUtf8(line.substr(from, at - from));
  const std::string shown = before + Utf16ToUtf8(line.substr(at, to - at)) + (to < line.size() ? "..." : "");
  // The mark stands under the column: a tab for each tab before it, a blank for each other character.
  std::string mark;
  for (const char c : before) {
    if (c == '\t') {
      mark += '\t';
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      mark += ' ';
    }
  }
  return "\n  " + shown + "\n  " + mark + "^";
}

}  // namespace

Session::~Session() {
  if (accessible_ != nullptr) {
    accessible_->lpVtbl->Release(accessible_);
  }
  rpScriptRootFree(root_);
  rpScriptValueFree(script_, &errorValue_);
  // The object first: its control then lives on without it and is destroyed with its parent.
  if (object_ != nullptr) {
    rpFree(object_);
  }
  if (parent_ != 0) {
    rpwDestroyWindow(parent_);
  }
  if (transaction_ != nullptr) {
    rpCloseTransaction(transaction_);
  }
  rpScriptContextFree(script_);
}

bool Session::Open(const CommandLine& line, std::string& error) {
  script_ = rpScriptContextCreate();
  std::u16string definition;
  RPChar message[kErrorCapacity] = {0};
  if (!line.fromSql.empty()) {
    const auto sql = Operand(line.fromSql, error);
    const auto style = Operand(line.style, error);
    if (!sql || !style) {
      return false;
    }
    const auto target = Operand(line.db, error);
    if (!target) {
      return false;
    }
    // The statement may wait for a database that another connection holds locked: the wait shows on a terminal.
    Progress progress("--from-sql");
    transaction_ = OpenTarget(line.db, *target, error);
    if (transaction_ == nullptr) {
      return false;
    }
    RPChar generationMessage[RP_SYNTAX_ERROR_CAPACITY] = {0};
    EngineText made(
        rpSyntaxFromSQL(nullptr, nullptr, transaction_, Units(*sql), nullptr, Units(*style), generationMessage));
    // A style text that cannot be read whole still gives a definition, made with what was read before the fault:
    // it is not the one asked for, so the run stops with the message.
    if (made.text == nullptr || generationMessage[0] != 0) {
      error = generationMessage[0] != 0 ? Utf16ToUtf8(FromUnits(generationMessage))
                                        : std::string("no definition could be generated from the statement");
      return false;
    }
    definition = FromUnits(made.text);
    progress.End(true);
  } else if (IsReportFile(line.definition)) {
    const auto path = Utf8ToUtf16(line.definition);
    if (!path) {
      error = line.definition + " is no UTF-8 name";
      return false;
    }
    reportFile_ = *path;
    object_ = rpLoadFile(Units(reportFile_), script_);
    if (object_ == nullptr) {
      error = "cannot load the report file " + line.definition;
      return false;
    }
  } else if (line.definition.ends_with(".rpo")) {
    // A compiled entry: loaded from its library, the directory it lies in.
    const std::size_t slash = line.definition.find_last_of('/');
    const std::string entry = line.definition.substr(slash == std::string::npos ? 0 : slash + 1);
    const auto library = Operand(DirectoryOf(line.definition), error);
    const auto name = Operand(entry.substr(0, entry.size() - 4), error);
    if (!library || !name) {
      return false;
    }
    const RPChar* libraries[] = {Units(*library)};
    object_ = rpLoadLibrary(libraries, 1, Units(*name), script_);
    if (object_ == nullptr) {
      error = "cannot load the compiled object " + line.definition;
      return false;
    }
  } else {
    std::error_code failure;
    if (std::filesystem::is_directory(line.definition, failure)) {
      error = line.definition + " is a directory, not a definition file";
      return false;
    }
    std::ifstream file(line.definition, std::ios::binary);
    if (!file) {
      error = "cannot read " + line.definition;
      return false;
    }
    std::string bytes;
    try {
      bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
      error = "cannot read " + line.definition;
      return false;
    }
    auto decoded = DecodeDefinition(bytes);
    if (!decoded) {
      error = line.definition + " is neither UTF-8 nor UTF-16";
      return false;
    }
    definition = std::move(*decoded);
  }

  if (object_ == nullptr) {
    object_ = rpCompile(Units(definition), message, kErrorCapacity, script_);
  }
  if (object_ == nullptr) {
    error = message[0] != 0 ? Utf16ToUtf8(FromUnits(message)) : "the definition does not compile";
    error += MarkedLine(definition, error);
    return false;
  }
  const auto libraries = Utf8ToUtf16(line.definition.empty() ? std::string(".") : DirectoryOf(line.definition));
  if (libraries) {
    libraryFolder_ = *libraries;
    rpSetLibrary(object_, Units(libraryFolder_));
  }
  rpwRegisterClass(kHostClass, &HostWindowProc);
  // The window is titled with the definition's file name, so that a person (or a window tool) can tell it.
  const std::string shownName = line.definition.empty() ? std::string("recordpane") : BaseNameOf(line.definition);
  const std::u16string title = Utf8ToUtf16(shownName).value_or(u"recordpane");
  // An overlapped top-level window (style 0, without a frame of the engine's own): shown, it is a window of the
  // desktop, which frames it, gives it the keyboard and closes it.
  parent_ = rpwCreateWindow(0, kHostClass, Units(title), 0, 0, 0, kWidth, kHeight, 0, 0, 0);
  if (parent_ == 0) {
    error = "cannot create the host window";
    return false;
  }
  // An object served as an XML web page is a data store, as on a web server: its pages may then page on the client
  // and answer callbacks.
  bool dataStore = false;
  for (const Step& step : line.steps) {
    dataStore = dataStore || (step.form->kind == StepKind::Serve && step.operands[0] == "xmlweb");
  }
  control_ = rpCreateWindow(kControlClass, nullptr, RP_WS_CHILD | RP_WS_VISIBLE | (dataStore ? RP_STYLE_WINDOWLESS : 0),
                            0, 0, kWidth, kHeight, parent_, kControlId, nullptr, object_);
  if (control_ == 0) {
    error = "cannot create the control window";
    return false;
  }
  hostedControl = control_;
  // The script's object of the control is named after the definition file.
  hostObject_ = rpScriptHostObjectCreate(script_);
  rpScriptHostObjectSetText(script_, hostObject_, 16, Units(title));
  controlText_ = title;
  root_ = rpCreateObjectStorage(control_, hostObject_, script_);
  if (root_ == nullptr) {
    error = "cannot give the control its script object";
    return false;
  }
  // The run has no one to answer prompts.
  const std::u16string quiet = u"recordpane.nouserprompt=yes";
  EngineText refused(ModifyKeepingSyntaxState(control_, quiet));
  if (refused.text != nullptr) {
    error = "cannot turn prompts off: " + Utf16ToUtf8(FromUnits(refused.text));
    return false;
  }
  // The pages the program saves show their graphs, as pictures beside them.
  const std::u16string graphs = u"recordpane.htmlgen.rendergraph=yes";
  EngineText graphsRefused(ModifyKeepingSyntaxState(control_, graphs));
  if (graphsRefused.text != nullptr) {
    error = "cannot let pages show their graphs: " + Utf16ToUtf8(FromUnits(graphsRefused.text));
    return false;
  }
  // A report file brings its rows along.
  if (!reportFile_.empty() && rpLoadDataFromFile(object_, Units(reportFile_)) != 0) {
    error = "cannot load the rows of the report file " + line.definition;
    return false;
  }
  if (transaction_ != nullptr && rpSetTransaction(object_, transaction_) != 1) {
    error = "the generated definition has no table to retrieve into";
    return false;
  }
  return true;
}

bool Session::EvaluatedAll(std::string& error) const {
  const RPChar* fault = control_ != 0 ? rpGetEvaluationFault(control_) : nullptr;
  if (fault == nullptr || *fault == 0) return true;
  error = Utf16ToUtf8(FromUnits(fault));
  return false;
}

bool Session::Describe(const std::string& request, std::string& error) {
  const auto text = Operand(request, error);
  if (!text) {
    return false;
  }
  EngineText answer(rpDescribe(control_, Units(*text)));
  if (answer.text == nullptr) {
    error = "the describe could not be run";
    return false;
  }
  const std::u16string answered = FromUnits(answer.text);
  if (DescribeFailed(control_, *text, answered)) {
    error = "an item of \"" + request + "\" cannot be answered; the engine answered: " + Utf16ToUtf8(answered);
    return false;
  }
  Print(Utf16ToUtf8(answered));
  Print("\n");
  return true;
}

namespace {

// The answer of a describe request of an attribute, without the quotes of a text; empty for none.
std::u16string DescribedValue(RPHwnd control, const std::u16string& request) {
  EngineText answer(rpDescribe(control, Units(request)));
  std::u16string value = FromUnits(answer.text);
  if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') {
    value = value.substr(1, value.size() - 2);
  }
  return value == u"?" || value == u"!" ? std::u16string() : value;
}

// Why the page range set for printing cannot be printed, empty when it can: a range is page numbers from 1 and
// spans of two ascending numbers joined by "-", separated by commas ("1-3,5"); empty means every page. The engine
// would print what it read before a fault, or a blank document for a span that holds no page.
std::string PageRangeFault(RPHwnd control) {
  const std::string range = Utf16ToUtf8(DescribedValue(control, u"recordpane.print.page.range"));
  std::size_t at = 0;
  const auto blanks = [&] {
    while (at < range.size() && (range[at] == ' ' || range[at] == '\t')) ++at;
  };
  const auto number = [&](long& value) {
    blanks();
    const char* end = range.data() + range.size();
    const auto [stop, fault] = std::from_chars(range.data() + at, end, value);
    if (fault != std::errc() || stop == range.data() + at) return false;
    at = static_cast<std::size_t>(stop - range.data());
    return true;
  };
  blanks();
  if (at == range.size()) return {};
  const std::string said = "the page range '" + range + "' ";
  const std::string malformed = said + "is not valid: give pages and spans such as 1-3,5";
  for (;;) {
    long from = 0, to = 0;
    if (!number(from)) return malformed;
    to = from;
    blanks();
    if (at < range.size() && range[at] == '-') {
      ++at;
      if (!number(to)) return malformed;
      blanks();
    }
    if (from < 1 || to < from) return said + "holds no page: pages count from 1 and a span goes up";
    if (at == range.size()) return {};
    if (range[at] != ',') return malformed;
    ++at;
  }
}

// Why a file cannot be written at `path`, as far as its folder tells; empty when nothing there explains it.
std::string UnwritableReason(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path target(path);
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  if (path.empty()) return ": no file name was given";
  if (std::filesystem::is_directory(target, ignored)) return ": it is a folder";
  if (!std::filesystem::is_directory(folder, ignored)) return ": the folder " + folder.string() + " does not exist";
  return {};
}

// Why the engine could not write `path`: what its folder tells, else the system's reason for the file that failed
// ("No space left on device", and that file when it is another); empty when nothing explains it.
std::string WriteFailure(const std::string& path) {
  if (std::string reason = UnwritableReason(path); !reason.empty()) return reason;
  std::string said(static_cast<std::size_t>(std::max(rpGetLastFileError(nullptr, 0), 0)), '\0');
  if (!said.empty()) {
    rpGetLastFileError(said.data(), static_cast<int>(said.size()) + 1);
    const std::string own = ": " + path;
    if (said.ends_with(own)) said.erase(said.size() - own.size());
    return ": " + said;
  }
  return {};
}

// The child objects the object of a control names, each once, in object order: the data objects of its nested
// reports and the drop-down Recordpanes of its columns.
std::vector<std::u16string> ChildNames(RPHwnd control) {
  std::vector<std::u16string> names;
  const std::u16string objects = DescribedValue(control, u"recordpane.objects");
  std::size_t start = 0;
  while (start < objects.size()) {
    std::size_t end = objects.find(u'\t', start);
    if (end == std::u16string::npos) {
      end = objects.size();
    }
    const std::u16string object = objects.substr(start, end - start);
    start = end + 1;
    const std::u16string type = DescribedValue(control, object + u".type");
    std::u16string child;
    if (type == u"report") {
      child = DescribedValue(control, object + u".dataobject");
    } else if (type == u"column") {
      child = DescribedValue(control, object + u".ddrp.name");
    }
    if (!child.empty() && std::find(names.begin(), names.end(), child) == names.end()) {
      names.push_back(child);
    }
  }
  return names;
}

}  // namespace

bool Session::SaveLibrary(const std::string& library, const std::string& entry, std::string& error) {
  const auto libraryName = Operand(library, error);
  const auto entryName = Operand(entry, error);
  if (!libraryName || !entryName) {
    return false;
  }
  if (rpSaveLibrary(object_, Units(*libraryName), Units(*entryName)) != 1) {
    error = "cannot write entry " + entry + " of library " + library;
    return false;
  }
  std::vector<std::u16string> written = {*entryName};
  return SaveChildEntries(control_, *libraryName, written, 0, error);
}

bool Session::SaveChildEntries(RPHwnd control, const std::u16string& library, std::vector<std::u16string>& written,
                               int depth, std::string& error) {
  // Deeper than this a definition nests itself; the engine stops there too.
  constexpr int kDepthLimit = 16;
  if (depth >= kDepthLimit) {
    return true;
  }
  for (const std::u16string& name : ChildNames(control)) {
    if (std::find(written.begin(), written.end(), name) != written.end()) {
      continue;
    }
    written.push_back(name);
    // Found where the object finds it: in the report file it came from, else in its folder. A child that is not
    // found is not shown by the object either.
    RPObject child = reportFile_.empty() ? nullptr : rpLoadRP(object_, Units(name));
    if (child == nullptr) {
      const RPChar* libraries[] = {Units(libraryFolder_)};
      child = rpLoadLibrary(libraries, 1, Units(name), nullptr);
    }
    if (child == nullptr) {
      continue;
    }
    const bool saved = rpSaveLibrary(child, Units(library), Units(name)) == 1;
    const RPHwnd childControl =
        saved ? rpCreateWindow(kControlClass, nullptr, RP_WS_CHILD, 0, 0, 0, 0, parent_, kControlId + 1, nullptr, child)
              : 0;
    const bool below = childControl != 0 && SaveChildEntries(childControl, library, written, depth + 1, error);
    rpFree(child);
    if (childControl != 0) {
      rpwDestroyWindow(childControl);
    }
    if (!saved) {
      error = "cannot write entry " + Utf16ToUtf8(name) + " of library " + Utf16ToUtf8(library);
      return false;
    }
    if (!below) {
      if (error.empty()) {
        error = "cannot describe the child object " + Utf16ToUtf8(name);
      }
      return false;
    }
  }
  return true;
}

bool Session::Modify(const std::string& request, std::string& error) {
  const auto text = Operand(request, error);
  if (!text) {
    return false;
  }
  EngineText refused(rpModify(control_, Units(*text)));
  if (refused.text != nullptr && refused.text[0] != 0) {
    error = Utf16ToUtf8(FromUnits(refused.text));
    return false;
  }
  return true;
}

bool Session::Import(const std::string& path, std::string& error) {
  const auto name = Operand(path, error);
  if (!name) {
    return false;
  }
  // The kind comes from the extension: .txt and .csv text, .dbf dBASE, .xml XML.
  RPImportRequest request = {Units(*name), RP_IMPORT_BY_EXTENSION, 1, 0, 1, 0, 1};
  const RPLResult imported = rpwSendMessage(control_, RPM_IMPORTFILE, 0, reinterpret_cast<RPLParam>(&request));
  if (imported < 0) {
    const std::string reason = FileStepReason(control_);
    error = "cannot import " + path + ": " + (reason.empty() ? ImportFailure(imported) : reason);
    return false;
  }
  return true;
}

bool Session::OpenDatabase(const std::string& target, std::string& error) {
  const auto text = Operand(target, error);
  if (!text) {
    return false;
  }
  RPDbTransaction opened = OpenTarget(target, *text, error);
  if (opened == nullptr) {
    return false;
  }
  if (transaction_ != nullptr) {
    rpCloseTransaction(transaction_);
  }
  transaction_ = opened;
  if (rpSetTransaction(object_, transaction_) != 1) {
    error = "the definition has no table to retrieve into";
    return false;
  }
  return true;
}

bool Session::Retrieve(std::string& error) {
  lastDatabaseError.clear();
  std::vector<RPRetrieveArgument> arguments;
  for (const std::u16string& text : arguments_) {
    arguments.push_back(RPRetrieveArgument{RP_ARG_TEXT, Units(text), 0});
  }
  const int32_t rows =
      rpRetrieveRows(object_, 0, arguments.empty() ? nullptr : arguments.data(), static_cast<int>(arguments.size()));
  if (rows < 0) {
    error = rows == -9 ? "the retrieve was refused" : "the retrieve failed" + DatabaseReason(control_);
    // Without a reason from the database the arguments are the likely fault: name what the definition takes.
    std::u16string declared = DescribedValue(control_, u"recordpane.table.arguments");
    if (rows != -9 && error.find(':') == std::string::npos && !declared.empty()) {
      std::replace(declared.begin(), declared.end(), u'\t', u' ');
      std::replace(declared.begin(), declared.end(), u'\n', u',');
      error += " (" + std::to_string(arguments_.size()) +
               " --arg given; the definition takes: " + Utf16ToUtf8(declared) + ")";
    }
    if (rows != -9 && transaction_ == nullptr) {
      error += " (no database was given: --db TARGET gives one)";
    }
    return false;
  }
  return true;
}

bool Session::Count(std::string& error) {
  std::string out;
  for (const int buffer : {RP_BUFFER_PRIMARY, RP_BUFFER_DELETED, RP_BUFFER_FILTERED}) {
    const int32_t rows = rpGetRowCount(object_, buffer);
    if (rows < 0) {
      error = "the definition has no table to count";
      return false;
    }
    out += (out.empty() ? "" : " ") + std::to_string(rows);
  }
  Print(out + "\n");
  return true;
}

bool Session::Update(std::string& error) {
  lastDatabaseError.clear();
  const int32_t result = rpUpdateRows(object_, 0);
  if (result != 0) {
    if (transaction_ != nullptr) {
      rpRollbackTransaction(transaction_);
    }
    const std::string reason = DatabaseReason(control_);
    error = "the update failed" + (reason.empty() ? std::string("; nothing of it was kept") : reason);
    return false;
  }
  if (transaction_ != nullptr && rpCommitTransaction(transaction_) != 1) {
    rpRollbackTransaction(transaction_);
    error = "the commit failed; the update was rolled back";
    return false;
  }
  return true;
}

bool Session::SortOrFilter(unsigned setMessage, unsigned applyMessage, const std::string& text, std::string& error) {
  const auto units = Operand(text, error);
  if (!units) {
    return false;
  }
  const bool sort = setMessage == RPM_SETSORT;
  if (rpwSendMessage(control_, setMessage, 0, reinterpret_cast<RPLParam>(Units(*units))) < 0) {
    const std::string reason = FileStepReason(control_);
    error = std::string(sort ? "the sort" : "the filter") + " \"" + text + "\" does not compile" +
            (reason.empty() ? std::string() : ": " + reason);
    return false;
  }
  if (rpwSendMessage(control_, applyMessage, 0, 0) < 0) {
    error = sort ? "the rows could not be sorted" : "the rows could not be filtered";
    return false;
  }
  return true;
}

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
    error = "\"" + step.operands[2] + "\" does not read as the type of column " + step.operands[1] +
            ValueForm(rpGetItemType(control_, column));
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

namespace {

// A run-time error of a path as the step's message.
std::string PathFailure(const std::string& path, int32_t number, const RPChar* text) {
  if (number == -2) {
    return "\"" + path +
           "\" is no dot path: words of letters, digits, _, $ and #, joined by \".\", each with "
           "unsigned indices in brackets after it when it has any";
  }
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
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) >= 3 && text.size() >= 10 &&
      text[4] == '-' && text[7] == '-') {
    if (month < 1 || month > 12 || day < 1 || day > 31) {
      return std::nullopt;
    }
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
    rest = text.substr(11);
  }
  if (rest.size() >= 8 && rest[2] == ':' && rest[5] == ':' &&
      std::sscanf(rest.c_str(), "%2d:%2d:%2d", &hour, &minute, &second) == 3) {
    if (rest.size() > 8) {
      if (rest[8] != '.' || rest.size() > 15 || std::sscanf(rest.c_str() + 9, "%u", &micro) != 1 ||
          rest.find_first_not_of("0123456789", 9) != std::string::npos) {
        return std::nullopt;
      }
      micro *= static_cast<unsigned>(std::pow(10, 15 - static_cast<int>(rest.size())));
    }
    if (hour > 23 || minute > 59 || second > 59) {
      return std::nullopt;
    }
    value.value.dateTime.hour = static_cast<uint8_t>(hour);
    value.value.dateTime.minute = static_cast<uint8_t>(minute);
    value.value.dateTime.second = static_cast<uint8_t>(second);
    value.value.dateTime.microseconds = micro;
    value.kind = value.kind == RP_SCRIPT_DATE ? RP_SCRIPT_DATETIME : RP_SCRIPT_TIME;
    return value;
  }
  return std::nullopt;
}

// A number in digits: a whole one that fits 32 bits is a long, any other a double.
std::optional<RPScriptValue> NumberValue(const std::string& text) {
  if (text.empty() || text.find_first_not_of("+-0123456789.eE") != std::string::npos) {
    return std::nullopt;
  }
  RPScriptValue value{};
  const char* end = text.data() + text.size();
  int32_t whole = 0;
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

RPScriptValue Session::ScriptValueOf(const std::string& text, std::string& error) {
  RPScriptValue value{RP_SCRIPT_ANY, RP_SCRIPT_FLAG_NULL, {}};
  const bool quoted = text.size() >= 2 && text.front() == '\'' && text.back() == '\'';
  if (!quoted && (text.find('\n') != std::string::npos || text.find('\t') != std::string::npos)) {
    // A line per row, a tab between columns; a single line is one row.
    std::vector<std::string> lines = SplitOn(text, '\n');
    if (lines.size() > 1 && lines.back().empty()) {
      lines.pop_back();
    }
    const auto fill = [&](RPScriptValue& array, const std::vector<std::string>& parts) {
      for (std::size_t i = 0; i < parts.size(); ++i) {
        RPScriptValue element = ScriptValueOf(parts[i], error);
        rpScriptArraySet(script_, &array, static_cast<int32_t>(i + 1), &element);
        rpScriptValueFree(script_, &element);
      }
    };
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

bool Session::PrintScriptValue(const RPScriptValue& value) {
  const auto textOf = [&](const RPScriptValue& single) -> std::optional<std::string> {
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
  rpScriptValueFree(script_, &value);
  if (!printed) {
    error = path + " reads a value that has no text";
  }
  return printed;
}

IKF_RP_Accessible* Session::Accessible(std::string& error) {
  if (accessible_ == nullptr) {
    controlData_ = RPControlData{static_cast<intptr_t>(hostObject_), Units(controlText_), script_, nullptr};
    rpwSetProp(control_, Units(u"CTLDATA"), reinterpret_cast<intptr_t>(&controlData_));
    if (KF_CreateRecordpaneAccessible(control_, &accessible_) != RP_S_OK || accessible_ == nullptr) {
      accessible_ = nullptr;
      error = "the control has no accessible object";
      return nullptr;
    }
    controlData_.accessible = accessible_;
  }
  return accessible_;
}

namespace {

// A text the accessible object handed out, as UTF-8; freed.
std::string TakeAccessibleText(RPChar* text) {
  if (text == nullptr) {
    return {};
  }
  const auto* units = reinterpret_cast<const char16_t*>(text);
  std::string result = Utf16ToUtf8(std::u16string_view(units, std::char_traits<char16_t>::length(units)));
  rpStgFree(text);
  return result;
}

RPVariant ChildVariant(int32_t id) {
  RPVariant child{};
  child.vt = RP_VT_I4;
  child.value.lVal = id;
  return child;
}

}  // namespace

bool Session::Accessibility(std::string& error) {
  IKF_RP_Accessible* control = Accessible(error);
  if (control == nullptr) {
    return false;
  }
  int32_t count = 0;
  if (control->lpVtbl->get_accChildCount(control, &count) != RP_S_OK) {
    error = "the accessible object does not count its children";
    return false;
  }
  for (int32_t id = 1; id <= count; ++id) {
    const RPVariant child = ChildVariant(id);
    RPVariant role{}, state{};
    RPChar* text = nullptr;
    control->lpVtbl->get_accRole(control, child, &role);
    control->lpVtbl->get_accState(control, child, &state);
    control->lpVtbl->get_accName(control, child, &text);
    const std::string name = TakeAccessibleText(text);
    text = nullptr;
    control->lpVtbl->get_accValue(control, child, &text);
    const std::string value = TakeAccessibleText(text);
    text = nullptr;
    control->lpVtbl->get_accDefaultAction(control, child, &text);
    const std::string action = TakeAccessibleText(text);
    int32_t left = 0, top = 0, width = 0, height = 0;
    const bool placed = control->lpVtbl->accLocation(control, &left, &top, &width, &height, child) == RP_S_OK;
    // A child without a role (a crosstab's definition) leaves its field empty.
    const std::string roleText = role.vt == RP_VT_I4 ? std::to_string(role.value.lVal) : std::string();
    std::printf("%d\t%s\t%s\t%s\t0x%X\t", id, roleText.c_str(), name.c_str(), value.c_str(),
                state.vt == RP_VT_I4 ? static_cast<unsigned>(state.value.lVal) : 0u);
    if (placed) {
      std::printf("%d,%d,%d,%d", left, top, width, height);
    }
    std::printf("\t%s\n", action.c_str());
  }
  return true;
}

bool Session::AccessibleAction(const std::string& id, std::string& error) {
  IKF_RP_Accessible* control = Accessible(error);
  if (control == nullptr) {
    return false;
  }
  char* end = nullptr;
  const long number = std::strtol(id.c_str(), &end, 10);
  if (id.empty() || *end != '\0' || number < 1 || number > INT32_MAX) {
    error = "--accessible-action needs a child id from 1, not \"" + id + "\"";
    return false;
  }
  const RPHResult result = control->lpVtbl->accDoDefaultAction(control, ChildVariant(static_cast<int32_t>(number)));
  if (result != RP_S_OK) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
    error = "the accessible child " + id + " performs no default action (" + code + ")";
    return false;
  }
  return true;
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
  errorAction_ = std::stoi(action);
  rpScriptValueFree(script_, &errorValue_);
  if (errorAction_ == RP_SCRIPT_ERROR_GO_ON_WITH_VALUE) {
    errorValue_ = ScriptValueOf(step.operands[1], error);
  }
  rpScriptHostObjectSetErrorHandler(script_, hostObject_, &Session::ScriptErrorHandler, this);
  return true;
}

bool Session::Find(const std::string& expression, std::string& error) {
  const auto units = Operand(expression, error);
  if (!units) {
    return false;
  }
  const auto rows = static_cast<int32_t>(rpwSendMessage(control_, RPM_ROWCOUNT, 0, 0));
  const int32_t found = rpFind(control_, Units(*units), 1, rows);
  if (found < 0) {
    error = "the expression \"" + expression + "\" does not compile";
    return false;
  }
  Print(std::to_string(found) + "\n");
  return true;
}

bool Session::Query(const std::string& sql, std::string& error) {
  const auto units = Operand(sql, error);
  if (!units) {
    return false;
  }
  if (transaction_ == nullptr) {
    error = "no database is open (--db)";
    return false;
  }
  std::string out;
  RPChar message[kErrorCapacity] = {0};
  if (rpQueryTransaction(transaction_, Units(*units), &CollectRow, &out, message, kErrorCapacity) < 0) {
    error = Utf16ToUtf8(FromUnits(message));
    return false;
  }
  Print(out);
  return true;
}

bool Session::GenJS(const std::string& path, std::string& error) {
  const auto name = Operand(path, error);
  if (!name) {
    return false;
  }
  const RPGenJSOptions everything{1, 1, 1, 1, 1, 1, 1};
  if (rpGenJSFile(Units(*name), &everything) != 0) {
    error = "cannot write the script file " + path;
    return false;
  }
  return true;
}

bool Session::Snapshot(const std::string& path, std::string& error) {
  const int result = rpPaintToPng(control_, path.c_str());
  if (result != 1) {
    error = "cannot write the snapshot " + path;
    return false;
  }
  return true;
}

namespace {

// The save type of a --save-as operand: a name, or a number (negative: with a header row). The named types save a
// header row; nothing for an unknown name.
std::optional<int> SaveTypeOf(const std::string& operand) {
  for (const SaveTypeName& named : SaveTypeNames()) {
    if (operand == named.name) {
      return named.withHeader ? -named.type : named.type;
    }
  }
  int number = 0;
  const auto [end, failure] = std::from_chars(operand.data(), operand.data() + operand.size(), number);
  if (failure != std::errc() || end != operand.data() + operand.size()) {
    return std::nullopt;
  }
  return number;
}

constexpr int kHtmlTableType = 14;
constexpr int kHtmlPageType = 16;

// The pictures of the graphs that a saved page shows, written beside the page: "<page>_<graph>.png", and
// "<page>_<graph>_<n>.png" for the graph's n-th picture where the page draws it more than once (a graph in the
// detail band). The page refers to each by its file name.
class GraphPictures {
 public:
  explicit GraphPictures(const std::filesystem::path& page)
      : folder_(page.parent_path()), stem_(page.stem().string()) {}

  static int32_t Write(intptr_t context, const unsigned char* png, int64_t length, const RPChar* objectName,
                       int32_t /*row*/, RPChar* source, int32_t capacity) {
    auto& pictures = *reinterpret_cast<GraphPictures*>(context);
    return pictures.Write(std::string_view(reinterpret_cast<const char*>(png), static_cast<std::size_t>(length)),
                          Utf16ToUtf8(FromUnits(objectName)), source, capacity)
               ? 1
               : 0;
  }

  // The first picture that could not be written; empty when all were.
  const std::string& Failure() const { return failure_; }

 private:
  bool Write(std::string_view png, const std::string& objectName, RPChar* source, int32_t capacity) {
    // The name keeps the graph's letters and digits; anything else in it, a path separator above all, is a "_".
    std::string graph;
    for (const char c : objectName) graph += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
    const int n = ++pictures_[graph];
    const std::string name = stem_ + "_" + graph + (n > 1 ? "_" + std::to_string(n) : "") + ".png";
    const std::filesystem::path file = folder_ / name;
    const std::filesystem::path partial = folder_ / (name + ".part");
    bool written = false;
    {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      written = out.write(png.data(), static_cast<std::streamsize>(png.size())) && out.flush();
    }
    std::error_code renamed;
    if (written) std::filesystem::rename(partial, file, renamed);
    if (!written || renamed) {
      std::filesystem::remove(partial, renamed);
      if (failure_.empty()) failure_ = "cannot write the graph picture " + file.string();
      return false;
    }
    // The source is the file's name as a relative address: bytes other than letters, digits and "-._~" are
    // percent-escaped.
    std::u16string address;
    for (const unsigned char c : name) {
      if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
        address += static_cast<char16_t>(c);
      } else {
        constexpr char kHex[] = "0123456789ABCDEF";
        address += u'%';
        address += static_cast<char16_t>(kHex[c >> 4]);
        address += static_cast<char16_t>(kHex[c & 0xF]);
      }
    }
    if (capacity <= 0 || address.size() >= static_cast<std::size_t>(capacity)) return false;
    std::copy(address.begin(), address.end(), source);
    source[address.size()] = 0;
    return true;
  }

  std::filesystem::path folder_;
  std::string stem_;
  std::map<std::string, int> pictures_;
  std::string failure_;
};

}  // namespace

bool Session::SaveAs(const std::string& type, const std::string& path, std::string& error) {
  const std::optional<int> saveType = SaveTypeOf(type);
  if (!saveType) {
    error = "unknown save type " + type;
    return false;
  }
  // The control's save message takes every type; its block holds a name of 255 characters.
  RPSaveAsBlock block{};
  const std::optional<std::u16string> name = Utf8ToUtf16(path);
  if (!name || name->size() >= std::size(block.fileName)) {
    error = "the file name cannot be used: " + path;
    return false;
  }
  std::copy(name->begin(), name->end(), block.fileName);
  block.type = *saveType;
  block.encoding = encoding_;
  // A page's graphs are pictures beside it, for as long as the page is made; a page sent into a pipe or a device
  // has no place beside it.
  std::error_code unknown;
  const std::filesystem::file_status target = std::filesystem::status(path, unknown);
  const bool page = (*saveType == kHtmlTableType || *saveType == kHtmlPageType) &&
                    (!std::filesystem::exists(target) || std::filesystem::is_regular_file(target));
  GraphPictures pictures{std::filesystem::path(path)};
  if (page) rpSetGraphImageCallback(control_, &GraphPictures::Write, reinterpret_cast<intptr_t>(&pictures));
  const auto saved =
      static_cast<std::int32_t>(rpwSendMessage(control_, RPM_SAVEAS, 0, reinterpret_cast<RPLParam>(&block)));
  if (page) rpSetGraphImageCallback(control_, nullptr, 0);
  if (saved < 0) {
    // A refused cell is the engine's reason; a file the system refused is the system's.
    const std::string reason = FileStepReason(control_);
    error = "cannot save the rows as " + type + " into " + path + (reason.empty() ? WriteFailure(path) : ": " + reason);
    return false;
  }
  if (!pictures.Failure().empty()) {
    error = pictures.Failure();
    return false;
  }
  return true;
}

namespace {

// A separator, quote or line-end operand: "\t", "\r", "\n" and "\\" stand for tab, carriage return, line feed
// and a backslash.
std::string Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[i + 1];
      const char meant = next == 't' ? '\t' : next == 'r' ? '\r' : next == 'n' ? '\n' : next == '\\' ? '\\' : 0;
      if (meant != 0) {
        out.push_back(meant);
        ++i;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

bool Session::SaveText(const std::vector<std::string>& operands, std::string& error) {
  const std::string& keep = operands[4];
  if (keep != "yes" && keep != "no") {
    error = "--save-text takes yes or no to keep line breaks, not " + keep;
    return false;
  }
  std::array<std::u16string, 4> texts;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::optional<std::u16string> text = Utf8ToUtf16(i == 0 ? operands[i] : Unescaped(operands[i]));
    if (!text) {
      error = "the text cannot be used: " + operands[i];
      return false;
    }
    texts[i] = *text;
  }
  auto host = [](const std::u16string& t) { return reinterpret_cast<const RPChar*>(t.c_str()); };
  if (rpSaveAsFormattedText(control_, host(texts[0]), host(texts[1]), host(texts[2]), host(texts[3]), keep == "yes",
                            encoding_) != 1) {
    // A character the encoding cannot hold is the engine's reason; a file the system refused is the system's.
    const std::string reason = FileStepReason(control_);
    error = "cannot write the laid-out text into " + operands[0] +
            (reason.empty() ? WriteFailure(operands[0]) : ": " + reason);
    return false;
  }
  return true;
}

bool Session::Encoding(const std::string& name, std::string& error) {
  static constexpr std::pair<std::string_view, int> kEncodings[] = {
      {"utf-8", 4}, {"utf-16le", 8}, {"utf-16be", 9}, {"cp1252", 2}};
  std::string folded = name;
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [known, code] : kEncodings) {
    if (folded == known) {
      encoding_ = code;
      return true;
    }
  }
  error = "unknown encoding " + name + ": utf-8, utf-16le, utf-16be or cp1252";
  return false;
}

bool Session::Show(std::string& error) {
  return RunShown(error);
}

bool Session::CrosstabDialog(std::string& error) {
  crosstabDialogWaits = true;
  crosstabDialogAnswer = -1;
  const bool shown = RunShown(error);
  crosstabDialogWaits = false;
  if (!shown) return false;
  if (crosstabDialogAnswer == 1) {
    error = "the crosstab definition could not be applied";
    return false;
  }
  return true;
}

bool Session::GraphProperties(const std::string& name, std::string& error) {
  const auto units = Operand(name, error);
  if (!units) return false;
  if (units->empty()) {
    error = "the graph object's name is empty";
    return false;
  }
  graphSheetWaits = *units;
  graphSheetFound = false;
  const bool shown = RunShown(error);
  graphSheetWaits.clear();
  if (!shown) return false;
  if (!graphSheetFound) {
    error = "the control has no graph object named " + name;
    return false;
  }
  return true;
}

bool Session::RunShown(std::string& error) {
  constexpr uint32_t kScrollBars = 0x00300000u;  // WS_HSCROLL and WS_VSCROLL
  const std::u16string prompts = u"recordpane.nouserprompt=no";
  EngineText refused(ModifyKeepingSyntaxState(control_, prompts));
  if (refused.text != nullptr && refused.text[0] != 0) {
    error = "cannot turn prompts on: " + Utf16ToUtf8(FromUnits(refused.text));
    return false;
  }
  if (rpStyleChange(control_, RP_WS_CHILD | RP_WS_VISIBLE | kScrollBars) != 0) {
    error = "cannot give the control its scroll bars";
    return false;
  }
  switch (rpwRunShown(parent_)) {
    case 1:
      // Closed, the window is hidden and the control goes on with the rows as edited; with nobody to answer
      // prompts again.
      if (!rpwIsWindow(parent_) || !rpwIsWindow(control_)) {
        parent_ = 0;
        control_ = 0;
        error = "the window was destroyed";
        return false;
      }
      if (EngineText off(rpModify(control_, Units(std::u16string(u"recordpane.nouserprompt=yes")))); off.text) {
        error = "cannot turn prompts off: " + Utf16ToUtf8(FromUnits(off.text));
        return false;
      }
      return true;
    case -1:
      error = "no display to open the window on: DISPLAY (X11) or WAYLAND_DISPLAY names none that can be opened";
      return false;
    default:
      error = "the host window is gone";
      return false;
  }
}

bool Session::Run(const Step& step, std::string& error) {
  // The long steps show their progress on a terminal.
  std::optional<Progress> progress;
  switch (step.form->kind) {
    case StepKind::Retrieve:
    case StepKind::Import:
    case StepKind::SaveAs:
    case StepKind::SaveText:
    case StepKind::Print:
    case StepKind::PrintPaper:
    case StepKind::Update:
    case StepKind::Query:
      progress.emplace(step.form->name);
      break;
    default:
      break;
  }
  const int32_t before = progress ? rpGetRowCount(object_, RP_BUFFER_PRIMARY) : 0;
  const bool succeeded = RunStep(step, error);
  if (progress) {
    // A retrieve tells the rows it brought, an import the rows it added.
    std::optional<std::int64_t> rows;
    if (step.form->kind == StepKind::Retrieve || step.form->kind == StepKind::Import) {
      rows = rpGetRowCount(object_, RP_BUFFER_PRIMARY) - (step.form->kind == StepKind::Import ? before : 0);
    }
    progress->End(succeeded, rows);
  }
  return succeeded;
}

bool Session::RunStep(const Step& step, std::string& error) {
  switch (step.form->kind) {
    case StepKind::Db:
      return OpenDatabase(step.operands[0], error);
    case StepKind::Arg: {
      const auto text = Operand(step.operands[0], error);
      if (!text) {
        return false;
      }
      arguments_.push_back(*text);
      return true;
    }
    case StepKind::Retrieve:
      return Retrieve(error);
    case StepKind::Describe:
      return Describe(step.operands[0], error);
    case StepKind::Modify:
      return Modify(step.operands[0], error);
    case StepKind::Count:
      return Count(error);
    case StepKind::ResultSet: {
      if (!RebuildFromResultSet(control_, object_, step.operands[0], error)) return false;
      // The rebuilt object has no one to answer prompts either.
      EngineText refused(rpModify(control_, Units(std::u16string(u"recordpane.nouserprompt=yes"))));
      return true;
    }
    case StepKind::SendResultSet:
      return SendResultSet(object_, step.operands[0], error);
    case StepKind::Info: {
      std::string lines;
      if (!InfoLines(object_, lines, error)) return false;
      Print(lines);
      return true;
    }
    case StepKind::Update:
      return Update(error);
    case StepKind::Sort:
      return SortOrFilter(RPM_SETSORT, RPM_SORT, step.operands[0], error);
    case StepKind::Filter:
      return SortOrFilter(RPM_SETFILTER, RPM_FILTER, step.operands[0], error);
    case StepKind::GroupCalc:
      if (rpGroupCalc(control_) != 0) {
        error = "the groups could not be recalculated";
        return false;
      }
      return true;
    case StepKind::Property:
      return Property(step.operands[0], error);
    case StepKind::SetProperty:
      return SetProperty(step.operands[0], step.operands[1], error);
    case StepKind::OnScriptError:
      return OnScriptError(step, error);
    case StepKind::Accessibility:
      return Accessibility(error);
    case StepKind::AccessibleAction:
      return AccessibleAction(step.operands[0], error);
    case StepKind::Insert:
      return Insert(step.operands[0], error);
    case StepKind::Delete:
      return Delete(step.operands[0], error);
    case StepKind::Set:
      return Set(step, error);
    case StepKind::Type:
      return Type(step, error);
    case StepKind::Get:
      return Get(step, error);
    case StepKind::Status:
      return Status(step, error);
    case StepKind::Find:
      return Find(step.operands[0], error);
    case StepKind::EchoSql:
      echoStatements = true;
      return true;
    case StepKind::Query:
      return Query(step.operands[0], error);
    case StepKind::Snapshot:
      return Snapshot(step.operands[0], error);
    case StepKind::GenJS:
      return GenJS(step.operands[0], error);
    case StepKind::SaveLibrary:
      return SaveLibrary(step.operands[0], step.operands[1], error);
    case StepKind::Import:
      return Import(step.operands[0], error);
    case StepKind::SaveAs:
      return SaveAs(step.operands[0], step.operands[1], error);
    case StepKind::SaveText:
      return SaveText(step.operands, error);
    case StepKind::Encoding:
      return Encoding(step.operands[0], error);
    case StepKind::Show:
      return Show(error);
    case StepKind::CrosstabDialog:
      return CrosstabDialog(error);
    case StepKind::GraphProperties:
      return GraphProperties(step.operands[0], error);
    case StepKind::Serve:
      return Serve(step.operands[0], step.operands[1], error);
    case StepKind::Print:
      // A range the engine would print wrongly or as a blank document stops the run before the file is touched.
      if (error = PageRangeFault(control_); !error.empty()) return false;
      if (rpPrintToPdf(control_, step.operands[0].c_str()) != 1) {
        error = "cannot print to " + step.operands[0] + WriteFailure(step.operands[0]);
        return false;
      }
      return true;
    case StepKind::PrintPaper:
      if (rpwSendMessage(control_, RPM_PRINT, 0, 0) != 0) {
        error =
            "cannot print on the printer: the queue refused the job or lp is missing "
            "(recordpane.print.filename names a file to print into instead)";
        return false;
      }
      return true;
    default:
      // Every kind of step is handled above; a step added to the table without a case here is refused.
      error = std::string(step.form->name) + " is not supported";
      return false;
  }
}

}  // namespace recordpane_cli
