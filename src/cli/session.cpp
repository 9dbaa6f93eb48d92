#include "session.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine_text.h"
#include "graph_lists.h"
#include "info_step.h"
#include "page_files.h"
#include "progress.h"
#include "property_names.h"
#include "recordpane/control.h"
#include "recordpane/generation.h"
#include "recordpane/graph.h"
#include "recordpane/import.h"
#include "recordpane/messages.h"
#include "recordpane/update.h"
#include "recordpane/window.h"
#include "result_set_step.h"
#include "step_support.h"
#include "style_fault.h"
#include "text_convert.h"

namespace recordpane_cli {
namespace {

constexpr RPChar kHostClass[] = {'r', 'e', 'c', 'o', 'r', 'd', 'p', 'a', 'n', 'e', '.', 'h', 'o', 's', 't', 0};
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Set by --echo-sql: the statement of every preview event is printed from then on.
bool echoStatements = false;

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
      // The statement as sent, less the blanks that end it.
      std::string statement = Utf16ToUtf8(FromUnits(reinterpret_cast<const RPChar*>(args[2])));
      statement.erase(statement.find_last_not_of(" \t\r\n") + 1);
      Print(statement + "\n");
    }
    return 0;
  }
  return rpwDefWindowProc(window, message, wParam, lParam);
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

// How a database error is shown: on one line, or with the engine's line breaks (the message of a refused update
// is written in lines).
enum class ReasonLines { One, AsWritten };

// The database error of the step that failed, as a text to follow its failure ("the retrieve failed: ..."): the
// one its database-error event reported, else the control's last; empty for none.
std::string DatabaseReason(RPHwnd control, ReasonLines lines = ReasonLines::One) {
  std::string reason = std::move(lastDatabaseError);
  lastDatabaseError.clear();
  const int length = rpGetDBErrorLength(control);
  if (reason.empty() && length > 0) {
    std::vector<RPChar> text(static_cast<std::size_t>(length) + 1, 0);
    rpGetDBError(control, text.data(), static_cast<int32_t>(text.size()));
    reason = Utf16ToUtf8(FromUnits(text.data()));
  }
  // Each run of white space becomes one blank, or a line break where it holds one and the lines are kept.
  std::string shown;
  bool pending = false, pendingBreak = false;
  for (const char c : reason) {
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      pending = true;
      pendingBreak = pendingBreak || (lines == ReasonLines::AsWritten && (c == '\n' || c == '\r'));
      continue;
    }
    if (pending && !shown.empty()) shown += pendingBreak ? '\n' : ' ';
    pending = pendingBreak = false;
    shown += c;
  }
  return shown.empty() ? shown : ": " + shown;
}

// Whether a describe answer reports an item that cannot be answered: the engine stops there and appends "!" to the
// answers before it. An answered text can end in "!" too (an evaluated string), so an answer ending in "!" is asked
// once more with an item after it that always has an answer: a request that stopped still ends in "!".
bool DescribeFailed(RPHwnd control, const std::u16string& request, std::u16string_view answer) {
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
// The engine writes line and column numbers in 16 bits: the number of `lines` or `units` that the written one
// stands for, the first from 1 whose low 16 bits equal it; 0 when none does.
long Unwrapped(long written, std::size_t count) {
  constexpr long kWrap = 65536;
  long number = written;
  while (number <= 0) number += kWrap;
  return static_cast<std::size_t>(number) <= count ? number : 0;
}

std::string MarkedLine(const std::u16string& definition, const std::string& message) {
  constexpr std::size_t kShownAround = 60;
  const long writtenLine = NumberAfter(message, "Line ");
  const long writtenColumn = NumberAfter(message, "Column ");
  if (writtenLine == 0 || writtenColumn == 0) return {};
  const long lineNumber =
      Unwrapped(writtenLine, static_cast<std::size_t>(std::count(definition.begin(), definition.end(), u'\n')) + 1);
  if (lineNumber == 0) return {};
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
  const long column = Unwrapped(writtenColumn, line.size() + 1);
  if (column == 0) return {};
  const std::string where =
      lineNumber != writtenLine || column != writtenColumn
          ? "\n  (that is line " + std::to_string(lineNumber) + ", column " + std::to_string(column) + ")"
          : std::string();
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
  return where + "\n  " + shown + "\n  " + mark + "^";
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
      if (generationMessage[0] == 0) {
        error = "no definition could be generated from the statement";
        return false;
      }
      const std::string message = Utf16ToUtf8(FromUnits(generationMessage));
      // A style text that the engine refuses is searched for the item that it refuses.
      const std::string refused =
          message.starts_with("Style string '") ? RefusedStyleItem(transaction_, *sql, *style) : std::string();
      error = "--from-sql: " + (refused.empty() ? std::string() : refused + ": ") + message;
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
    errno = 0;
    std::ifstream file(line.definition, std::ios::binary);
    if (!file) {
      error = "cannot read " + line.definition + ": " + (errno != 0 ? std::strerror(errno) : "it cannot be opened");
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
  // A graph list that names no column would draw empty axes: the definition is refused, as a filter would be.
  return GraphListsCompile(object_, error);
}

namespace {

// A text longer than a line cut to its start: "((((... (10001 characters)".
std::u16string CutText(std::u16string_view text) {
  constexpr std::size_t kShown = 60;
  if (text.size() <= 2 * kShown) return std::u16string(text);
  std::u16string shown = std::u16string(text.substr(0, kShown)) + u"... (";
  for (const char digit : std::to_string(text.size())) shown += static_cast<char16_t>(digit);
  return shown + u" characters)";
}

// The message with each quoted text longer than a line cut to its start.
std::string WithQuotesCut(const std::u16string& message) {
  std::u16string shown;
  std::size_t at = 0;
  while (at < message.size()) {
    const std::size_t open = message.find(u'"', at);
    const std::size_t close = open == std::u16string::npos ? open : message.find(u'"', open + 1);
    if (close == std::u16string::npos) {
      shown += message.substr(at);
      break;
    }
    shown += message.substr(at, open + 1 - at);
    shown += CutText(std::u16string_view(message).substr(open + 1, close - open - 1));
    shown += u'"';
    at = close + 1;
  }
  return Utf16ToUtf8(shown);
}

}  // namespace

bool Session::EvaluatedAll(std::string& error) const {
  const RPChar* fault = control_ != 0 ? rpGetEvaluationFault(control_) : nullptr;
  if (fault == nullptr || *fault == 0) return true;
  error = WithQuotesCut(FromUnits(fault));
  return false;
}

namespace {

// The kinds of file that the pages a describe request asks for publish beside themselves: those of an XHTML page
// or an XML web page; none for another request.
std::span<const std::u16string_view> PageFileKinds(const std::string& request) {
  std::string folded = request;
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::span<const std::u16string_view> kinds;
  std::size_t at = 0;
  while (at < folded.size()) {
    const std::size_t start = folded.find_first_not_of(" \t\r\n", at);
    if (start == std::string::npos) break;
    at = std::min(folded.find_first_of(" \t\r\n", start), folded.size());
    const std::string_view word = std::string_view(folded).substr(start, at - start);
    if (word == "recordpane.data.xmlweb") return kPageFileKinds;
    if (word == "recordpane.data.xhtml") kinds = std::span(kPageFileKinds).first(kXhtmlFileKinds);
  }
  return kinds;
}

}  // namespace

bool Session::Describe(const std::string& request, std::string& error) {
  const auto text = Operand(request, error);
  if (!text) {
    return false;
  }
  // The files of a page go to the folder that the definition (or a modify) names; without one, to a folder of
  // the program's own, not over files of the same names in the current folder. It stays when the program ends:
  // the page printed links its files there.
  std::vector<PointedFiles> pointed;
  const std::span<const std::u16string_view> kinds = PageFileKinds(request);
  const auto describe = [&](const std::u16string& item) { return DescribedValue(control_, item); };
  const bool unnamed = std::any_of(kinds.begin(), kinds.end(), [&](std::u16string_view kind) {
    return describe(u"recordpane." + std::u16string(kind) + u".publishpath").empty();
  });
  if (unnamed) {
    if (pageFolder_.empty()) pageFolder_ = MakePageFolder(error);
    if (pageFolder_.empty()) return false;
    pointed = PointPageFiles(control_, describe, kinds, pageFolder_,
                             Utf8ToUtf16("file://" + pageFolder_.string()).value_or(u""));
    std::fprintf(stderr,
                 "recordpane: warning: the page's files are written to %s (the publishPath of cssgen(, jsgen(, "
                 "xmlgen( and xsltgen( names a folder of your own)\n",
                 pageFolder_.c_str());
  }
  // Whatever the describe answers, the definition gets its own settings back after it.
  struct Restore {
    RPHwnd control;
    const std::vector<PointedFiles>& pointed;
    ~Restore() { RestorePageFiles(control, pointed); }
  } restore{control_, pointed};
  EngineText answer(rpDescribe(control_, Units(*text)));
  if (answer.text == nullptr) {
    error = "the describe could not be run";
    return false;
  }
  // The answer is read where the engine handed it out: a whole page is not copied on its way to the terminal.
  const std::u16string_view answered(
      reinterpret_cast<const char16_t*>(answer.text),
      std::char_traits<char16_t>::length(reinterpret_cast<const char16_t*>(answer.text)));
  if (DescribeFailed(control_, *text, answered)) {
    const std::string unknown = UnknownPropertyNote(control_, *text, RequestKind::Describe);
    error = "an item of \"" + request + "\" cannot be answered" + (unknown.empty() ? "" : ": " + unknown) +
            "; the engine answered: " + Utf16ToUtf8(answered);
    return false;
  }
  ForEachUtf8Piece(answered, Print);
  Print("\n");
  return true;
}

namespace {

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

}  // namespace

bool Session::Modify(const std::string& request, std::string& error) {
  const auto text = Operand(request, error);
  if (!text) {
    return false;
  }
  EngineText refused(rpModify(control_, Units(*text)));
  if (refused.text != nullptr && refused.text[0] != 0) {
    std::string unknown = UnknownPropertyNote(control_, *text, RequestKind::Modify);
    if (unknown.empty()) unknown = GraphListNote(object_, *text);
    error =
        (unknown.empty() ? std::string() : unknown + "; the engine answered: ") + Utf16ToUtf8(FromUnits(refused.text));
    error += MarkedLine(*text, error);
    return false;
  }
  return GraphListsCompile(object_, error);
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
    // A web service is the source of its own definition: a database would not help it.
    const bool needsDatabase =
        transaction_ == nullptr && rows != -9 && DescribedValue(control_, u"recordpane.table.webservice").empty();
    error = rows == -9 ? "the retrieve was refused"
                       : (needsDatabase ? "no database was given (--db TARGET gives one), so the retrieve failed"
                                        : "the retrieve failed") +
                             DatabaseReason(control_);
    // Without a reason from the database the arguments are the likely fault: name what the definition takes.
    std::u16string declared = DescribedValue(control_, u"recordpane.table.arguments");
    if (rows != -9 && error.find(':') == std::string::npos && !declared.empty()) {
      std::replace(declared.begin(), declared.end(), u'\t', u' ');
      std::replace(declared.begin(), declared.end(), u'\n', u',');
      error += " (" + std::to_string(arguments_.size()) +
               " --arg given; the definition takes: " + Utf16ToUtf8(declared) + ")";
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
    const std::string reason = DatabaseReason(control_, ReasonLines::AsWritten);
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
    error = std::string(sort ? "the sort" : "the filter") + " \"" + Utf16ToUtf8(CutText(*units)) +
            "\" does not compile" +
            (reason.empty() ? std::string() : ": " + WithQuotesCut(Utf8ToUtf16(reason).value_or(u"")));
    return false;
  }
  if (rpwSendMessage(control_, applyMessage, 0, 0) < 0) {
    error = sort ? "the rows could not be sorted" : "the rows could not be filtered";
    return false;
  }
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
    error = "the expression \"" + Utf16ToUtf8(CutText(*units)) + "\" does not compile";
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
    error = "cannot write the script file " + path + WriteFailure(path);
    return false;
  }
  return true;
}

bool Session::Snapshot(const std::string& path, std::string& error) {
  const int result = rpPaintToPng(control_, path.c_str());
  if (result != 1) {
    error = "cannot write the snapshot " + path + WriteFailure(path);
    return false;
  }
  return true;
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
  if (step.form->showsProgress) {
    progress.emplace(step.form->name);
  }
  const int32_t before = progress ? rpGetRowCount(object_, RP_BUFFER_PRIMARY) : 0;
  // A step that writes a file keeps it aside until the step has succeeded, a value that could not be evaluated
  // failing it: the earlier file stays whole.
  const StepKind kind = step.form->kind;
  const bool writesFile = kind == StepKind::Print || kind == StepKind::SaveAs || kind == StepKind::SaveText;
  const std::string target = !writesFile                ? std::string()
                             : kind == StepKind::SaveAs ? step.operands[1]
                                                        : step.operands[0];
  if (writesFile) rpDeferSavesOf(target.c_str());
  keepWrittenFile_ = false;
  bool succeeded = step.form->run(*this, step, error);
  if (writesFile) {
    rpDeferSavesOf(nullptr);
    succeeded = succeeded && EvaluatedAll(error);
    if (rpPlaceDeferredSaves(succeeded || keepWrittenFile_ ? 1 : 0) != 1 && succeeded) {
      error = "cannot put the new file in place of " + target + WriteFailure(target);
      succeeded = false;
    }
  }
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

bool Session::Arg(const std::string& value, std::string& error) {
  const auto text = Operand(value, error);
  if (!text) {
    return false;
  }
  arguments_.push_back(*text);
  return true;
}

bool Session::Sort(const std::string& text, std::string& error) {
  return SortOrFilter(RPM_SETSORT, RPM_SORT, text, error);
}

bool Session::Filter(const std::string& text, std::string& error) {
  return SortOrFilter(RPM_SETFILTER, RPM_FILTER, text, error);
}

bool Session::GroupCalc(std::string& error) {
  if (rpGroupCalc(control_) != 0) {
    error = "the groups could not be recalculated";
    return false;
  }
  return true;
}

bool Session::ResultSet(const std::string& buffer, std::string& error) {
  if (!RebuildFromResultSet(control_, object_, buffer, error)) return false;
  // The rebuilt object has no one to answer prompts either.
  EngineText refused(rpModify(control_, Units(std::u16string(u"recordpane.nouserprompt=yes"))));
  return true;
}

bool Session::SendResultSet(const std::string& buffer, std::string& error) {
  return recordpane_cli::SendResultSet(object_, buffer, error);
}

bool Session::Info(std::string& error) {
  std::string lines;
  if (!InfoLines(object_, lines, error)) return false;
  Print(lines);
  return true;
}

bool Session::EchoSql(std::string& /*error*/) {
  echoStatements = true;
  return true;
}

bool Session::PrintToPdf(const std::string& path, std::string& error) {
  // A range the engine would print wrongly or as a blank document stops the run before the file is touched.
  if (error = PageRangeFault(control_); !error.empty()) return false;
  if (rpPrintToPdf(control_, path.c_str()) != 1) {
    error = "cannot print to " + path + WriteFailure(path);
    return false;
  }
  return true;
}

bool Session::PrintOnPaper(std::string& error) {
  if (rpwSendMessage(control_, RPM_PRINT, 0, 0) != 0) {
    error =
        "cannot print on the printer: the queue refused the job or lp is missing "
        "(recordpane.print.filename names a file to print into instead)";
    return false;
  }
  return true;
}

}  // namespace recordpane_cli
