// The script graph functions that move data in and out (import from a file, a text or the clipboard; save-as) and
// those that use the picture (copy it to the clipboard; the part under the pointer).

#include <array>
#include <optional>
#include <string>

#include "engine/api/graph_data_transfer.h"
#include "engine/api/graph_script_call.h"
#include "engine/api/graph_script_functions.h"
#include "platform/controls/file_dialog.h"
#include "platform/window/input.h"
#include "platform/window/window_system.h"
#include "recordpane/control.h"
#include "recordpane/graph.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/string_table.h"

namespace rp {

using runtime::ScriptCall;
using runtime::ScriptType;

namespace {

// The run time's error for a file function called by a script that may not touch files.
constexpr int kFileAccessRefused = 20569;
// The save-as format that writes the graph object as a PDF, and the one written without a file name.
constexpr std::int32_t kPdfFormat = 14, kNoFileFormat = 15;
constexpr std::uint16_t kNotImportable = 0x0080;

enum class ImportSource { File, Text, Clipboard };

// The import kind for a script's file type: none given, or one of the save-as types that name a format.
std::uint16_t ImportKind(ImportSource source, std::optional<std::int32_t> fileType) {
  using namespace import_flag;
  const std::uint16_t from = source == ImportSource::File ? kFile : source == ImportSource::Text ? kText : kClipboard;
  if (!fileType) return source == ImportSource::File ? kByExtension : static_cast<std::uint16_t>(kTab | from);
  switch (*fileType) {
    case 1:
      return kTab | from;
    case 2:
      return kCsv | from;
    case 7:
    case 8:
      return source == ImportSource::File ? static_cast<std::uint16_t>(kDbf | from) : kNotImportable;
    case 15:
      return kXml | from;
    default:
      return kNotImportable;
  }
}

// The leading file type of the import functions: taken when the next argument is of the save-as type. Its null
// flag does not count.
std::optional<std::int32_t> LeadingFileType(GraphScriptCall& c, int& count) {
  if (c.Call().NextType() != ScriptType::SaveAsType) return std::nullopt;
  --count;
  return c.Call().NextLong().value_or(0);
}

// The optional row and column range after the source: start row, end row, start column and a fourth number.
// Reading stops at the first null argument, which counts.
void ReadImportRange(GraphScriptCall& c, int count, RPImportSpec& request) {
  request.startRow = 1;
  request.endRow = -1;
  request.startColumn = -1;
  request.endColumn = -1;
  request.destinationColumn = -1;
  if (count > 0) request.startRow = c.Long();
  if (count > 1 && !c.Null()) request.endRow = c.Long();
  if (count > 2 && !c.Null()) request.startColumn = c.Short();
  if (count > 3 && !c.Null()) request.destinationColumn = c.Short();
}

// Asks the user for the file to import; on a choice the request names it with the kind taken from its extension
// and the whole file.
void ImportFileDialog(GraphScriptCall& c, RPImportSpec& request) {
  platform::FileDialogRequest dialog;
  dialog.owner = platform::Hwnd::FromParam(c.Window());
  dialog.filters = platform::FileFiltersFromText(
      runtime::StringTableText(runtime::string_id::kGraphImportFileFilter).value_or(u""), u'\t');
  dialog.filterIndex = 0;
  dialog.title = std::u16string(runtime::StringTableText(runtime::string_id::kSelectImportFile4551).value_or(u""));
  dialog.flags = platform::OFN_EXTENSIONDIFFERENT | platform::OFN_FILEMUSTEXIST;
  dialog.defaultExtension = u"*.txt";
  if (!platform::GetOpenFileName(dialog)) return;
  request = RPImportSpec{};
  request.source = dialog.file;
  request.flags = import_flag::kByExtension;
  request.startRow = 1;
  request.endRow = 0;
  request.startColumn = 1;
  request.endColumn = 0;
  request.destinationColumn = 1;
}

// The end of an import: a result above 0 drops the chart and repaints.
int ImportResult(GraphScriptCall& c, BGRGraphHandle graph, RPImportSpec& request) {
  const std::int32_t result = rpGraphDataTransfer().import(graph, request);
  if (result > 0) c.Changed(graph);
  return c.ReturnLong(result);
}

int Import(ScriptCall& call, ImportSource source) {
  GraphScriptCall c(call);
  int count = c.Count();
  const std::optional<std::int32_t> fileType = LeadingFileType(c, count);
  RPImportSpec request;
  request.flags = ImportKind(source, fileType);
  std::optional<std::u16string> text;
  if (source == ImportSource::File) {
    text = call.NextString();  // null or empty: the user picks the file
    --count;
  } else if (source == ImportSource::Text) {
    text = c.String();
    --count;
  }
  ReadImportRange(c, count, request);
  const BGRGraphHandle graph = c.StandAloneGraph();
  if (c.Null() || !graph) return c.ReturnLong(-1);
  request.source = text;
  if (source == ImportSource::File && (!text || text->empty())) {
    ImportFileDialog(c, request);
    if (!request.source || request.source->empty()) return c.ReturnLong(-3);
  }
  return ImportResult(c, graph, request);
}

// The save-as format of a script save-as type; a type outside the table gives 2.
std::int32_t SaveFormat(std::int32_t type) {
  static constexpr std::array<std::int16_t, 26> kFormats = {1, 2,  3,  4, 5,  6,  7, 8, 9, 10, 15, 2,  2,
                                                            2, 11, 12, 2, 14, 13, 2, 2, 2, 2,  2,  16, 17};
  return type >= 0 && type < static_cast<std::int32_t>(kFormats.size()) ? kFormats[static_cast<std::size_t>(type)] : 2;
}

std::int16_t EncodingCode(std::int32_t encoding) {
  switch (encoding) {
    case 1:
      return 8;
    case 2:
      return 4;
    case 3:
      return 9;
    default:
      return 2;
  }
}

}  // namespace

RPGraphDataTransfer& rpGraphDataTransfer() {
  static RPGraphDataTransfer transfer{
      [](BGRGraphHandle graph, RPImportSpec& spec) {
        RPImportRequest request{};
        request.source = spec.source ? reinterpret_cast<const RPChar*>(spec.source->c_str()) : nullptr;
        request.type = spec.flags;
        request.startRow = spec.startRow;
        request.endRow = spec.endRow;
        request.startColumn = spec.startColumn;
        request.endColumn = spec.endColumn;
        request.destinationColumn = spec.destinationColumn;
        const std::int32_t result = BGR_Import(graph, &request);
        spec.flags = request.type;  // an import by extension writes the kind it chose back
        return result;
      },
      [](BGRGraphHandle graph, const RPChar* fileName, std::int16_t type, std::int16_t headings,
         std::int16_t encoding) { return BGR_SaveAs(graph, fileName, type, headings, encoding); },
  };
  return transfer;
}

int fngrImportFile(ScriptCall& call) {
  if (call.Restricted()) {
    call.SignalError(kFileAccessRefused, u"ImportFile");
    return 0;
  }
  return Import(call, ImportSource::File);
}

int fngrImportString(ScriptCall& call) {
  return Import(call, ImportSource::Text);
}

int fngrImportClipboard(ScriptCall& call) {
  return Import(call, ImportSource::Clipboard);
}

int fngrSaveAs(ScriptCall& call) {
  if (call.Restricted()) {
    call.SignalError(kFileAccessRefused, u"SaveAs");
    return 0;
  }
  GraphScriptCall c(call);
  const BGRGraphHandle graph = c.FindGraph();
  std::optional<std::u16string> fileName;
  std::int32_t type = 1, headings = 1, encoding = 0;
  if (c.Count() > 1) {
    fileName = c.String();
    type = c.Long();
    headings = c.Long();
    if (c.Count() > 3) encoding = c.Long();
  }
  if (c.Null() || !graph) return c.ReturnShort(-1);
  const std::int32_t format = SaveFormat(type);
  const auto instance = reinterpret_cast<RPObject>(call.Context().TargetInstance(c.Target()));
  if (format == kPdfFormat) {
    if (!c.OnControl() || !c.GraphName()) return c.ReturnShort(-1);
    const std::string path = runtime::Utf16ToUtf8(fileName.value_or(u""));
    return c.ReturnShort(rpGraphSaveAsPdf(instance, GraphText(*c.GraphName()), path.c_str()) >= 0 ? 1 : -1);
  }
  const bool noName = !fileName || fileName->empty();
  if (noName && format != kNoFileFormat && RP_User_Prompts_Are_NOT_Allowed(instance) != 0) {
    return c.ReturnShort(-1);  // no dialog may ask for the file
  }
  const auto typeWord = static_cast<std::int16_t>(format);
  const auto headingsWord = static_cast<std::int16_t>(headings != 0 ? (format | 0x8000) : format);
  const std::int32_t result = rpGraphDataTransfer().saveAs(graph, noName ? nullptr : GraphText(*fileName), typeWord,
                                                           headingsWord, EncodingCode(encoding));
  return c.ReturnShort(result >= 0 ? 1 : -1);
}

int fngrClipboard(ScriptCall& call) {
  GraphScriptCall c(call);
  const BGRGraphHandle graph = c.FindGraph();
  if (c.Null() || !graph) return c.ReturnShort(-1);
  return c.ReturnShort(BGR_Clipboard(graph) >= 0 ? 1 : -1);
}

int fngrObjectAtPointer(ScriptCall& call) {
  GraphScriptCall c(call);
  // The graph under the pointer: the pointer in client coordinates of the target's window, and on a control
  // relative to the named graph object in its first row.
  std::optional<std::u16string> name;
  if (!c.Null() && c.OnControl()) name = c.String();
  BGRGraphHandle graph{};
  BGRPoint point{};
  const platform::Hwnd window = platform::Hwnd::FromParam(c.Window());
  if (!c.Null() && platform::IsWindow(window)) {
    const platform::Point client = platform::ScreenToClient(window, platform::GetCursorPos());
    point = {client.x, client.y};
    if (!c.OnControl()) {
      graph = c.StandAloneGraph();
    } else {
      std::array<std::int32_t, 2> xy = {point.x, point.y};
      if (rpClientToObject(c.Window(), GraphText(*name), xy.data(), 0) >= 0) {
        point = {xy[0], xy[1]};
        graph = c.ControlGraph(*name);
      }
    }
  }
  runtime::ScriptValue* series = c.Reference();
  runtime::ScriptValue* index = c.Reference();
  if (c.Null() || !graph) return c.ReturnClickedObject(0);
  std::int32_t type = 0, seriesNumber = 0, pointNumber = 0;
  BGR_GetClickedObject(graph, point, &type, &seriesNumber, &pointNumber);
  if (series != nullptr) ScriptCall::SetReferenceShort(*series, static_cast<std::int16_t>(seriesNumber));
  if (index != nullptr) ScriptCall::SetReferenceShort(*index, static_cast<std::int16_t>(pointNumber));
  return c.ReturnClickedObject(type);
}

}  // namespace rp
