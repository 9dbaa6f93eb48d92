#pragma once
// The retrieval arguments dialog ("Specify Retrieval Arguments"): the table's arguments four at a time with their
// position, name and type, an edit and a "Null" box for each value, a scroll bar over the rest, "Remember" (shown
// in the host's preview window only), OK, Cancel, "Cancel All" and Help.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/table_record.h"
#include "platform/controls/dialog.h"

namespace rp {
namespace platform {
class Picture;
}

struct RPInstance;

inline constexpr int kArgsRows = 4;
// Control ids of row r (0 to 3): the ids plus kArgsRowStep * r.
inline constexpr int kArgsMarkerId = 110, kArgsPositionId = 111, kArgsNameId = 112, kArgsTypeId = 113,
                     kArgsValueId = 114, kArgsNullId = 135, kArgsRowStep = 5;
inline constexpr int kArgsScrollBarId = 130, kArgsHelpId = 131, kArgsGroupId = 132, kArgsCancelAllId = 133,
                     kArgsRememberId = 134;
// The answer of "Cancel All".
inline constexpr std::intptr_t kArgsCancelAll = -1;
// The file of remembered values, beside the settings file; one section "RetrieveArg\<title>" per window title.
inline constexpr std::string_view kRememberedArgumentsFile = "retrieve-arguments.ini";

// One run of the dialog: the arguments with the texts typed so far (none: a null value).
struct RPArgsDlgBlock {
  RPInstance* instance = nullptr;
  std::u16string title;
  bool nestedChild = false;
  struct Argument {
    std::u16string name;
    std::optional<std::u16string> text;
    bool isList = false;
    ArgumentType type = ArgumentType::String;
  };
  std::vector<Argument> arguments;
  std::shared_ptr<const platform::Picture> marker;
  int firstShown = 0;     // index of the argument in row 0
  int markedRow = -1;     // the row whose marker shows; -1 none
  bool updating = false;  // the dialog itself writes the edits: their change notifications are ignored
  std::array<platform::WindowProc, kArgsRows> editProcedures;
};

platform::DialogTemplate rpArgsDialogTemplate();
// The block of the instance's table arguments, without values.
RPArgsDlgBlock rpArgsDialogBlock(RPInstance& instance);
// The dialog procedure; WM_INITDIALOG's lParam is the block.
platform::LResult rpSelectArgDlgProc(platform::Hwnd dialog, unsigned message, platform::WParam wParam,
                                     platform::LParam lParam);
// The section of the remembered values of a window title.
std::u16string rpRememberedArgumentsSection(std::u16string_view title);

}  // namespace rp
