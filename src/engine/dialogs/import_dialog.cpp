/*
 * Asks for a file to import through the platform's open-file dialog and adds a hook for help and
 * colours. ImportDialog builds the request and runs the dialog, which calls the hook with its
 * messages. The instance travels through the request as a handle, and the hook resolves it when
 * the dialog opens. From then on the hook's own block, attached to the window as a property,
 * carries it until WM_DESTROY.
 */
#include "engine/dialogs/import_dialog.h"

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/dialogs/dialog_conventions.h"
#include "platform/controls/controls.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

constexpr std::u16string_view kBlockProperty = u"PIMPORTDLG";
// The open-file flags: the file must exist, the hook, and 0x400, which asks nothing of the dialog.
constexpr std::uint32_t kImportFlags = 0x1420;

// Created and deleted by the hook. `instance` is null when no request came or its handle did not
// resolve; Help then does nothing.
struct ImportHookBlock {
  RPInstance* instance = nullptr;
};

}  // namespace

platform::FileDialogRequest rpImportDialogRequest(RPInstance& instance) {
  platform::FileDialogRequest request;
  request.owner = rpControlTopLevelParent(instance);
  request.filters = platform::FileFiltersFromText(rpDialogText(runtime::string_id::kImportFileFilter), u'\t');
  request.filterIndex = 0;
  request.title = rpDialogText(runtime::string_id::kSelectImportFile162);
  // The Help button is asked for only when the instance has a help file to show.
  request.flags = kImportFlags | (instance.helpFile.empty() ? 0 : platform::OFN_SHOWHELP);
  request.defaultExtension = u"*.txt";
  // Read back by the hook at WM_INITDIALOG; both sides must treat it as an instance handle, not as
  // a pointer.
  request.customData = static_cast<platform::LParam>(HandleOfInstance(&instance));
  request.hook = &rpImportDlgProc;
  return request;
}

platform::LResult rpImportDlgProc(platform::Hwnd dialog, unsigned message, platform::WParam wParam,
                                  platform::LParam lParam) {
  if (message == platform::WM_INITDIALOG) {
    const auto* request = reinterpret_cast<const platform::FileDialogRequest*>(lParam);
    // On the heap because it must last from this message to WM_DESTROY, across separate calls.
    auto* block = new ImportHookBlock{
        request != nullptr ? ResolveInstance(static_cast<InstanceHandle>(request->customData)) : nullptr};
    rpAttachDialogBlock(dialog, kBlockProperty, block);
    return 0;
  }
  auto* block = rpDialogBlock<ImportHookBlock>(dialog, kBlockProperty);
  if (block == nullptr) return 0;
  // Shared by both routes to help, the CDN_HELP notice and the Help button's command.
  auto help = [&] {
    // The instance may have gone while the dialog ran.
    if (block->instance != nullptr && IsLiveInstance(block->instance)) {
      rpShowDialogHelp(*block->instance, dialog, DialogHelp::ImportFile);
    }
  };
  switch (message) {
    case platform::WM_NOTIFY: {
      const auto* header = reinterpret_cast<const platform::NMHDR*>(lParam);
      if (header != nullptr && header->code == platform::CDN_HELP) help();
      return 0;
    }
    case platform::WM_COMMAND:
      if (platform::LoWord(wParam) == platform::kFileHelpId) help();
      return 0;
    case platform::WM_CTLCOLORDLG:
    case platform::WM_CTLCOLORSTATIC:
      return rpDialogButtonFace(wParam);
    case platform::WM_DESTROY:
      // The property goes first, so that no later message can find a deleted block.
      platform::RemoveProp(dialog, kBlockProperty);
      delete block;
      return 1;
    default:
      return 0;
  }
}

platform::LResult rpPrintFilenameProc(platform::Hwnd dialog, unsigned message, platform::WParam, platform::LParam) {
  // Places the dialog once, as it opens.
  if (message == platform::WM_INITDIALOG) rpPlaceBuiltInDialog(dialog);
  return 0;
}

std::optional<std::u16string> RPRecordpane::ImportDialog() {
  RPInstance& instance = Instance();
  platform::RegisterControlClasses();  // a control never shown has registered only its own classes
  platform::FileDialogRequest request = rpImportDialogRequest(instance);
  // A dialog that was cancelled and one that returned no name are treated alike: there is no file
  // to import.
  if (!platform::GetOpenFileName(request) || request.file.empty()) return std::nullopt;
  return request.file;
}

}  // namespace rp
