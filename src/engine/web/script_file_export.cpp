/*
 * Expands chosen sections of the client script template one after another and writes them as UTF-8
 * through an atomic file. The options select groups of section names and set three switches on the
 * generation arguments, which the tag writer reads through the template arguments. Sections are
 * written as they are expanded, and the target is replaced only by the commit at the end.
 */
#include "engine/web/script_file_export.h"

#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/resources/client_script_template.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/template_args.h"
#include "engine/web/web_gen_args.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/text_encoding.h"

namespace rp {
namespace {

// These tables hold the names by which ExpandSection is asked for sections; their order is the
// order of the text in the file.
constexpr std::u16string_view kCommonSections[] = {
    u"CommonClass", u"RP_ShowCodeTableDisplayValue", u"RP_Between", u"RP_BetweenByFunc", u"RP_In", u"RP_InByFunc"};
constexpr std::u16string_view kDateSections[] = {
    u"DatetimeManagement", u"RP_FormatDate",   u"RP_DaysAfter",    u"RP_SecondsAfter",    u"RP_DatetimeToDate",
    u"RP_DatetimeToTime",  u"RP_RelativeDate", u"RP_RelativeTime", u"RP_DatetimeCompare", u"RP_DateCompare",
    u"RP_TimeCompare",     u"RP_DayNumber",    u"RP_DayName"};
constexpr std::u16string_view kNumberSections[] = {u"NumberManagement", u"RP_FormatNumber", u"RP_Fact", u"RP_Sign",
                                                   u"RP_Truncate"};
constexpr std::u16string_view kStringSections[] = {
    u"StringManagement", u"RP_FormatString", u"RP_LeftTrim", u"RP_RightTrim", u"RP_ConvertLike", u"RP_Fill",
    u"RP_Mid",           u"RP_Replace",      u"RP_Right",    u"RP_Space",     u"RP_WordCap"};

}  // namespace

std::int32_t rpWriteScriptSupportFile(std::string_view path, const RPScriptFileOptions& options) {
  if (path.empty()) return kScriptFileFailed;
  std::optional<runtime::AtomicFile> file = runtime::AtomicFile::Begin(path);
  if (!file) return kScriptFileNotOpened;

  // The sections are expanded without a Recordpane: generation arguments of an empty instance, with every feature
  // that the library carries switched on.
  RPInstance instance;
  // The arguments are built over the local instance, and the template arguments point at them, so
  // the three must stay declared in this order to outlive their users.
  RPHTMLGenArgs genArgs(instance, false, false);
  genArgs.xmlWeb = true;
  genArgs.inputForm = true;
  genArgs.rowFocusIndicator = true;
  genArgs.dynamicEventHook = true;
  genArgs.shareDataRendering = true;
  genArgs.queryModeRendering = true;
  genArgs.clientCallbackable = true;
  genArgs.clientEvents = options.clientEvents == 1;
  genArgs.clientScriptable = options.clientScriptable == 1;
  genArgs.javaScript40 = options.javaScript40 == 1;
  RPHTMLTemplateArgs arguments(&genArgs);

  // The header section is in the list before an option is looked at, so it comes first and is
  // written even when every option is 0.
  std::vector<std::u16string_view> sections{u"CommonClassHeader"};
  const auto add = [&sections](std::int32_t word, const auto& group) {
    if (word != 1) return;
    // One at a time: an optimised range insert here draws a false bounds warning from the compiler.
    for (const std::u16string_view section : group) sections.push_back(section);
  };
  add(options.common, kCommonSections);
  add(options.dateTime, kDateSections);
  add(options.number, kNumberSections);
  add(options.string, kStringSections);

  const std::u16string_view templateText = ClientScriptTemplate();
  std::u16string text;
  for (const std::u16string_view section : sections) {
    text.clear();
    // The object information is set afresh for each section, so that nothing set during one
    // expansion carries over into the next.
    rpInitObjectInfo(arguments, -1, -1, std::nullopt, 0);
    genArgs.tagWriter->ExpandSection(templateText, section, arguments, &text);
    // Leaving here skips the commit, so the sections already written do not replace the target.
    if (!file->Write(runtime::Utf16ToUtf8(text))) return kScriptFileFailed;
  }
  return file->Commit() ? 0 : kScriptFileFailed;
}

}  // namespace rp
