/*
 * Runs one property page that shows a criteria grid and hands what was typed to the host. The
 * host's record travels with the page window: it is attached at WM_INITDIALOG, locked for each
 * later message and unlocked at the end while the window still stands. The block behind the record
 * is made on the first build and lives until WM_DESTROY, whereas the grid inside it can be
 * replaced earlier. Edits mark the page as changed, and leaving or applying the page sends the
 * criteria through rpCriteriaApply, whose answer decides whether the sheet may go on.
 */
#include "engine/dialogs/criteria_page.h"

#include <memory>

#include "engine/core/help_request.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/dialogs/criteria_dialog.h"
#include "engine/dialogs/dialog_conventions.h"
#include "engine/dialogs/help_viewer.h"
#include "platform/controls/property_sheet.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "recordpane/criteria.h"
#include "recordpane/messages.h"

namespace rp {
namespace {

using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::WParam;

RPCriteriaDlgBlock* BlockOf(const RPCriteriaPageRecord& record) {
  return static_cast<RPCriteriaDlgBlock*>(record.block);
}

// Makes the page's block when it has none, then the grid (again).
void BuildGrid(Hwnd page, RPCriteriaPageRecord& record, RPInstance& instance) {
  // The flags are settled before anything is created, so a PSN_SETACTIVE that arrives during the
  // creation finds the page built and does not build a second grid.
  record.flags = static_cast<std::uint8_t>((record.flags | RP_CRITERIA_PAGE_BUILT) & ~RP_CRITERIA_PAGE_REBUILD);
  // A rebuild keeps the existing block, so the statement, `keepData` and the generation argument
  // stay as they were copied at the first build.
  if (record.block == nullptr) {
    auto* block = new RPCriteriaDlgBlock;
    block->instance = &instance;
    block->statement =
        record.statement != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(record.statement)) : u"";
    block->keepData = record.keepData != 0;
    block->generationArgument = record.generationArgument;
    block->page = true;
    // `initialCriteria` points to a pointer, so both levels are tested. The text replaces the
    // instance's remembered criteria before the grid is created below.
    if (block->keepData && record.initialCriteria != nullptr && *record.initialCriteria != nullptr) {
      instance.rememberedCriteria = std::u16string(reinterpret_cast<const char16_t*>(*record.initialCriteria));
    }
    record.block = block;
  }
  RPCriteriaDlgBlock& block = *BlockOf(record);
  if (platform::IsWindow(block.grid)) platform::DestroyWindow(block.grid);
  // The old grid's object is looked up by its number only after its window is destroyed, because a
  // pointer taken earlier might no longer be valid by then.
  if (RPInstance* old = block.gridInstance != 0 ? ResolveInstance(block.gridInstance) : nullptr) RetireInstance(old);
  block.grid = {};
  block.gridInstance = 0;
  rpCriteriaGridCreate(page, block);
}

// Clears the page's changed mark in the sheet, which is the page's parent; the sheet knows the
// page by the handle in wParam.
void Unchanged(Hwnd page) {
  platform::SendMessage(platform::GetParent(page), platform::PSM_UNCHANGED, static_cast<WParam>(page.ToParam()), 0);
}

// Answers the sheet's notifications. Where the sheet needs a verdict, it is stored in
// DWLP_MSGRESULT and 1 is returned so that the sheet reads it; a plain 0 lets the default happen.
LResult OnNotify(Hwnd page, RPCriteriaPageRecord& record, RPInstance& instance, const platform::NMHDR& header) {
  const Hwnd sheet = platform::GetParent(page);
  switch (header.code) {
    case platform::PSN_SETACTIVE:
      if ((record.flags & RP_CRITERIA_PAGE_BUILT) == 0 || (record.flags & RP_CRITERIA_PAGE_REBUILD) != 0) {
        BuildGrid(page, record, instance);
      }
      if (platform::IsWindow(page) && !platform::shPageIsChanged(page)) Unchanged(page);
      return 0;
    case platform::PSN_KILLACTIVE:
    case platform::PSN_APPLY: {
      RPCriteriaDlgBlock* block = BlockOf(record);
      // Without a block, or while the sheet is hidden, the page lets the sheet go on and does not
      // read the grid.
      if (block == nullptr || !platform::IsWindowVisible(sheet)) return 0;
      const bool changed = platform::shPageIsChanged(page);
      // Nothing is applied twice: an unchanged page is passed over once its criteria are marked as
      // taken, but an unchanged page without that mark still goes through rpCriteriaApply.
      if (!changed && (record.flags & RP_CRITERIA_PAGE_TAKEN) != 0) return 0;
      if (!rpCriteriaApply(page, *block)) {
        // The verdict 1 keeps the page active on PSN_KILLACTIVE and marks the apply as invalid on
        // PSN_APPLY.
        if (platform::IsWindow(page)) platform::SetWindowLongPtr(page, platform::DWLP_MSGRESULT, 1);
        return 1;
      }
      // Only an apply of a changed page calls the host back. Leaving the page takes the criteria
      // but keeps the changed mark, so a later PSN_APPLY still reaches the callback.
      if (header.code == platform::PSN_APPLY && changed) {
        if (record.apply != nullptr) record.apply(&record);
        if (platform::IsWindow(page)) Unchanged(page);
      }
      if (platform::IsWindow(page)) platform::SetWindowLongPtr(page, platform::DWLP_MSGRESULT, 0);
      return 1;
    }
    case platform::PSN_HELP: {
      RPHelpRequest request;
      request.kind = RPHelpRequest::Kind::Context;
      request.context = record.helpContext;
      if (!rpShowHelpTopic(page, instance.helpFile, request)) rpDialogBeep();
      return 1;
    }
    default:
      return 0;
  }
}

// Looks the instance up anew for each message, since the control can go away while the page
// stands. WM_INITDIALOG answers 0, which tells the dialog manager not to set the default focus.
LResult Handle(Hwnd page, unsigned message, WParam wParam, LParam lParam, RPCriteriaPageRecord& record) {
  // A record whose control window went, or holds no object, is not served.
  RPInstance* instance = rpWindowInstance(platform::Hwnd::FromParam(static_cast<std::uintptr_t>(record.control)));
  if (instance == nullptr) return 0;
  switch (message) {
    case platform::WM_INITDIALOG:
      BuildGrid(page, record, *instance);
      if (platform::IsWindow(page)) Unchanged(page);
      return 0;
    case platform::WM_NOTIFY:
      return lParam != 0 ? OnNotify(page, record, *instance, *reinterpret_cast<const platform::NMHDR*>(lParam)) : 0;
    case platform::WM_COMMAND: {
      const Hwnd sheet = platform::GetParent(page);
      if (platform::LoWord(wParam) == kCriteriaGridId) {
        const unsigned code = platform::HiWord(wParam);
        if (code == RP_EVENT_ITEM_CHANGED) {
          platform::SendMessage(sheet, platform::PSM_CHANGED, static_cast<WParam>(page.ToParam()), 0);
        } else if (code == kGridNoNextCell) {
          // Tabbing past the last cell leaves the grid for the sheet's OK button; tabbing back
          // before the first cell goes to Cancel.
          platform::SetFocus(platform::GetDlgItem(sheet, platform::IDOK));
        } else if (code == kGridNoPriorCell) {
          platform::SetFocus(platform::GetDlgItem(sheet, platform::IDCANCEL));
        } else if (code == kGridEnterPressed) {
          // The answer 1 is stored in the grid's own event state, and the grid is resolved by
          // number because it may have been replaced or retired.
          if (RPCriteriaDlgBlock* block = BlockOf(record)) {
            if (RPInstance* grid = ResolveInstance(block->gridInstance)) grid->events.answer = 1;
          }
          // OK is posted and not sent, so the grid finishes its key notification before the sheet
          // can close and destroy it.
          platform::PostMessage(sheet, platform::WM_COMMAND, platform::IDOK, 0);
        }
        return 0;
      }
      return platform::shPageCommand(page, wParam, lParam);
    }
    case platform::WM_CTLCOLORDLG:
    case platform::WM_CTLCOLORSTATIC:
      return rpDialogButtonFace(wParam);
    default:
      return 0;
  }
}

}  // namespace

LResult rpCriteriaPageProc(Hwnd page, unsigned message, WParam wParam, LParam lParam) {
  auto* record = reinterpret_cast<RPCriteriaPageRecord*>(message == platform::WM_INITDIALOG
                                                             ? platform::shPageRecordAttach(page, lParam)
                                                             : platform::shPageRecordLock(page));
  LResult answer = 0;
  if (record != nullptr) {
    // WM_DESTROY is handled here and not in Handle, which returns early when the control is gone;
    // the block would then never be freed.
    if (message == platform::WM_DESTROY) {
      // The block goes with the page: the grid window with it.
      delete BlockOf(*record);
      record->block = nullptr;
      // With the built flag cleared and the block null, the same record can serve a new page,
      // which builds everything afresh.
      record->flags = static_cast<std::uint8_t>(record->flags & ~RP_CRITERIA_PAGE_BUILT);
    } else {
      answer = Handle(page, message, wParam, lParam, *record);
    }
  }
  if (platform::IsWindow(page)) platform::shPageRecordUnlock(page, message);
  return answer;
}

}  // namespace rp
