#pragma once
// The retrieval criteria dialog ("Specify Retrieval Criteria"): a grid in query mode with one column per column
// that asks for criteria, a row for the criteria and "Or:" rows below. Its grid is also offered to hosts as a
// property page.

#include <optional>
#include <string>

#include "engine/core/instance_table.h"
#include "platform/controls/dialog.h"

namespace rp {

struct RPInstance;

inline constexpr int kCriteriaFrameId = 110, kCriteriaGridId = 111, kCriteriaHelpId = 112;
// The grid's events that the dialog and the page take over: Tab on the last cell, Shift+Tab on the first, Enter.
inline constexpr unsigned kGridNoNextCell = 2304, kGridNoPriorCell = 2305, kGridEnterPressed = 2308;

// One run of the dialog or one property page.
struct RPCriteriaDlgBlock {
  RPInstance* instance = nullptr;
  std::u16string statement;  // in: the statement to extend; out: with the criteria
  platform::Hwnd grid;
  InstanceHandle gridInstance = 0;  // the grid's own instance, freed with the block
  bool keepData = false;
  std::int32_t generationArgument = 0;
  bool page = false;  // the block of a property page: the font comes from the sheet
  RPCriteriaDlgBlock() = default;
  RPCriteriaDlgBlock(const RPCriteriaDlgBlock&) = delete;
  RPCriteriaDlgBlock& operator=(const RPCriteriaDlgBlock&) = delete;
  // Destroys the grid window and frees its instance.
  ~RPCriteriaDlgBlock();
};

platform::DialogTemplate rpCriteriaDialogTemplate();
// Makes the grid over the frame of `dialog` (a page takes the font of its sheet's OK button): false when the grid
// could not be generated, compiled, shown or set up.
bool rpCriteriaGridCreate(platform::Hwnd dialog, RPCriteriaDlgBlock& block);
// Takes the criteria: the pending edit is accepted, a required column must have a value, the block's statement
// becomes the grid's statement with the criteria and the typed criteria are remembered by the instance. False when
// the dialog should stay open.
bool rpCriteriaApply(platform::Hwnd dialog, RPCriteriaDlgBlock& block);
// The dialog procedure; WM_INITDIALOG's lParam is the block.
platform::LResult rpQryDlgProc(platform::Hwnd dialog, unsigned message, platform::WParam wParam,
                               platform::LParam lParam);

}  // namespace rp
