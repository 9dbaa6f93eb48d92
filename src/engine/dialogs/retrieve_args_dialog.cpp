/*
 * Asks for a table's retrieval arguments in a dialog whose kArgsRows rows show a slice of a list
 * that may be longer. RetrievalArgumentsDialog builds an RPArgsDlgBlock that the dialog procedure
 * and the subclassed value edits both find through one window property. The block holds the real
 * values: typing writes through to it, and scrolling only refills the controls from firstShown on.
 * Accept checks the texts and stores them if asked, and End gives the edits their own procedures
 * back before closing. The texts are converted for the caller only when the dialog answers 1.
 */
#include "engine/dialogs/retrieve_args_dialog.h"

#include <algorithm>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/data/retrieve_arg_texts.h"
#include "engine/dialogs/dialog_conventions.h"
#include "platform/controls/button_control.h"
#include "platform/controls/controls.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/scroll_bar_control.h"
#include "platform/controls/static_control.h"
#include "platform/draw/picture.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_scroll_bars.h"
#include "platform/window/window_system.h"
#include "runtime/settings/profile.h"
#include "runtime/settings/profile_section.h"
#include "runtime/settings/settings.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::WParam;

// The same name must be used to attach the block, to look it up and to end the dialog.
constexpr std::u16string_view kBlockProperty = u"PARGDLG";
constexpr std::u16string_view kPreviewPrefix = u"Preview - ";
constexpr std::u16string_view kUntitledPreview = u"Preview - (untitled)";
// The edits' notifications to the dialog: one got the focus, one lost it to another value edit; the command
// that removes whichever marker shows.
constexpr unsigned kEditFocused = 7, kEditLeft = 0x401;
// This is a command id, while kEditLeft, with the same value, is a notification code. They travel
// in different halves of wParam, and the dialog procedure takes this one only with code 0 and no
// control handle.
constexpr int kRemoveMarker = 0x401;

int ValueId(int row) {
  return kArgsValueId + kArgsRowStep * row;
}
int NullId(int row) {
  return kArgsNullId + kArgsRowStep * row;
}
// The row of a value edit or "Null" box id; -1 for another id.
int RowOfValue(int id) {
  // Undoes ValueId: an offset of twice kArgsRowStep is row 2, while one more than that belongs to
  // another control of the row and gives -1.
  const int offset = id - kArgsValueId;
  return offset >= 0 && offset % kArgsRowStep == 0 && offset / kArgsRowStep < kArgsRows ? offset / kArgsRowStep : -1;
}
int RowOfNull(int id) {
  const int offset = id - kArgsNullId;
  return offset >= 0 && offset % kArgsRowStep == 0 && offset / kArgsRowStep < kArgsRows ? offset / kArgsRowStep : -1;
}

// The current-row marker (a small black pointer on magenta, which shows as transparent), as a 24-bit bitmap.
std::shared_ptr<const platform::Picture> MarkerPicture() {
  constexpr int kWidth = 8, kHeight = 11, kStride = 24;  // 3 bytes a pixel, rows padded to 4 bytes
  // 54 bytes are the 14-byte file header and the 40-byte info header. With 11 rows of 24 bytes the
  // whole bitmap takes 318 bytes, and header fields not set below stay zero.
  std::vector<std::uint8_t> file(54 + kStride * kHeight, 0);
  // Bitmap headers store numbers with the low byte first, whatever the machine's own order.
  auto put32 = [&](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<std::uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, kWidth);
  put32(22, kHeight);
  file[26] = 1;
  file[28] = 24;
  for (int y = 0; y < kHeight; ++y) {
    // The pointer is five pixels wide on the middle row (y = 5, x from 2 to 6) and loses one pixel
    // for each row away from it, so y = 1 has one and y = 0 has none. It is symmetric, so the
    // bottom-up row order of bitmaps does not matter.
    const int fromMiddle = std::abs(y - kHeight / 2);
    for (int x = 0; x < kWidth; ++x) {
      const bool ink = x >= 2 && x - 2 <= 4 - fromMiddle;
      const std::size_t at = 54 + static_cast<std::size_t>(y * kStride + x * 3);
      file[at] = ink ? 0 : 0xFF;      // blue
      file[at + 1] = 0;               // green
      file[at + 2] = ink ? 0 : 0xFF;  // red
    }
  }
  platform::PictureLoadOptions options;
  options.transparentColour = 0xFF00FF;
  return platform::Picture::LoadBytes(file.data(), file.size(), options);
}

std::u16string TypeText(const RPArgsDlgBlock::Argument& argument) {
  using namespace runtime::string_id;
  std::uint16_t id = 0;
  switch (argument.type) {
    case ArgumentType::String:
      id = argument.isList ? kArgumentTypeStringArray : kArgumentTypeString;
      break;
    case ArgumentType::Number:
      id = argument.isList ? kArgumentTypeNumberArray : kArgumentTypeNumber;
      break;
    case ArgumentType::DateTime:
      id = argument.isList ? kArgumentTypeDatetimeArray : kArgumentTypeDatetime;
      break;
    case ArgumentType::Date:
      id = argument.isList ? kArgumentTypeDateArray : kArgumentTypeDate;
      break;
    case ArgumentType::Time:
      id = argument.isList ? kArgumentTypeTimeArray : kArgumentTypeTime;
      break;
    case ArgumentType::Decimal:
      id = argument.isList ? kArgumentTypeDecimalArray : kArgumentTypeDecimal;
      break;
  }
  return rpDialogText(id);
}

// One test decides whether the "Remember" box shows, whether stored texts are loaded and whether
// OK stores or forgets them. The three must agree, or a dialog without the box could change the
// store.
bool RememberShown(const RPArgsDlgBlock& block) {
  return !block.nestedChild && block.title.starts_with(kPreviewPrefix);
}

int LastFirstShown(const RPArgsDlgBlock& block) {
  // The highest value firstShown may take: kArgsRows + 3 arguments give 3, and kArgsRows or fewer
  // give 0.
  return std::max(0, static_cast<int>(block.arguments.size()) - kArgsRows);
}

// Marks one row and clears the others; -1 matches no row and so clears them all. The controls
// receive a bare pointer to the picture, which the block owns, so the block has to outlive the
// dialog.
void SetMarker(Hwnd dialog, RPArgsDlgBlock& block, int row) {
  for (int r = 0; r < kArgsRows; ++r) {
    const Hwnd marker = platform::GetDlgItem(dialog, kArgsMarkerId + kArgsRowStep * r);
    const platform::Picture* picture = r == row ? block.marker.get() : nullptr;
    platform::SendMessage(marker, platform::STM_SETIMAGE, platform::IMAGE_BITMAP, reinterpret_cast<LParam>(picture));
  }
  block.markedRow = row;
}

void ShowRows(Hwnd dialog, RPArgsDlgBlock& block) {
  // Setting an edit's text makes it send EN_CHANGE. Without this flag the dialog procedure would
  // take that for typing and turn a Null argument into an empty text.
  block.updating = true;
  const int count = static_cast<int>(block.arguments.size());
  const Hwnd bar = platform::GetDlgItem(dialog, kArgsScrollBarId);
  if (count > kArgsRows) {
    block.firstShown = std::clamp(block.firstShown, 0, LastFirstShown(block));
    platform::ScrollInfo info;
    info.mask = platform::SIF_RANGE | platform::SIF_POS;
    // The bar's position is the index of the first shown argument, so its range ends at the last
    // useful start and not at the argument count.
    info.max = count - kArgsRows;
    info.pos = block.firstShown;
    platform::SetScrollInfo(bar, platform::SB_CTL, info, true);
    platform::ShowWindow(bar, platform::SW_SHOW);
  } else {
    platform::ShowWindow(bar, platform::SW_HIDE);
    // With the bar hidden the user could not scroll back, so the slice must start at the first
    // argument.
    block.firstShown = 0;
  }
  for (int r = 0; r < kArgsRows; ++r) {
    const int index = block.firstShown + r;
    const bool shown = index < count;
    for (const int id : {kArgsPositionId, kArgsNameId, kArgsTypeId, kArgsValueId, kArgsNullId}) {
      const Hwnd control = platform::GetDlgItem(dialog, id + kArgsRowStep * r);
      platform::ShowWindow(control, shown ? platform::SW_SHOW : platform::SW_HIDE);
    }
    if (!shown) continue;
    const RPArgsDlgBlock::Argument& argument = block.arguments[static_cast<std::size_t>(index)];
    platform::SetWindowText(platform::GetDlgItem(dialog, kArgsPositionId + kArgsRowStep * r),
                            runtime::shNumberText(index + 1));
    platform::SetWindowText(platform::GetDlgItem(dialog, kArgsNameId + kArgsRowStep * r), argument.name);
    platform::SetWindowText(platform::GetDlgItem(dialog, kArgsTypeId + kArgsRowStep * r), TypeText(argument));
    // Null and an empty text look the same in the edit; only the "Null" box tells them apart.
    platform::SetWindowText(platform::GetDlgItem(dialog, ValueId(r)), argument.text.value_or(u""));
    platform::SendDlgItemMessage(dialog, NullId(r), platform::BM_SETCHECK,
                                 argument.text ? platform::BST_UNCHECKED : platform::BST_CHECKED);
  }
  block.updating = false;
}

// Moves the first shown argument; when it changed, shows the rows again and answers true.
bool ScrollTo(Hwnd dialog, RPArgsDlgBlock& block, int first) {
  first = std::clamp(first, 0, LastFirstShown(block));
  // The comparison follows the clamp, so a step past either end answers false. The arrow keys and
  // OnScroll rely on that to leave the focus where it is.
  if (first == block.firstShown) return false;
  block.firstShown = first;
  ShowRows(dialog, block);
  return true;
}

// Moving the focus also moves the marker, through the edit's WM_SETFOCUS. Selecting the whole text
// lets typing replace the old value.
void FocusRow(Hwnd dialog, int row) {
  const Hwnd edit = platform::GetDlgItem(dialog, ValueId(row));
  platform::SetFocus(edit);
  platform::SendMessage(edit, platform::EM_SETSEL, 0, -1);
}

// Counts the rows in use: kArgsRows for a longer list, fewer when the arguments do not fill the
// dialog.
int ShownRows(const RPArgsDlgBlock& block) {
  return std::min(kArgsRows, static_cast<int>(block.arguments.size()) - block.firstShown);
}

// Values are found by the argument's position, counted from 0, and not by its name. An argument
// without a stored key keeps its Null.
void LoadRemembered(RPArgsDlgBlock& block) {
  const std::optional<runtime::Profile> store =
      runtime::Profile::Load(runtime::PrivateSettingsPath(kRememberedArgumentsFile));
  if (!store) return;
  const std::u16string section = rpRememberedArgumentsSection(block.title);
  if (!store->HasSection(section)) return;
  for (std::size_t i = 0; i < block.arguments.size(); ++i) {
    const std::string key = std::to_string(i);
    if (std::optional<std::u16string> value = store->Find(section, std::u16string(key.begin(), key.end()))) {
      block.arguments[i].text = std::move(*value);
    }
  }
}

// Stores the texts typed (a store that cannot be written is skipped silently), or forgets them.
void StoreRemembered(const RPArgsDlgBlock& block, bool remember) {
  const std::u16string section = rpRememberedArgumentsSection(block.title);
  if (!remember) {
    runtime::shDeletePrivateProfileSection(kRememberedArgumentsFile, section);
    return;
  }
  runtime::ProfileValues values;
  for (std::size_t i = 0; i < block.arguments.size(); ++i) {
    // A Null argument gets no key, which is what lets LoadRemembered tell it from an empty text
    // stored under its number.
    if (!block.arguments[i].text) continue;
    const std::string key = std::to_string(i);
    values.emplace_back(std::u16string(key.begin(), key.end()), *block.arguments[i].text);
  }
  runtime::shWritePrivateProfileSection(kRememberedArgumentsFile, section, values);
}

void RestoreEdits(Hwnd dialog, RPArgsDlgBlock& block) {
  for (int r = 0; r < kArgsRows; ++r) {
    if (block.editProcedures[static_cast<std::size_t>(r)]) {
      platform::SetWindowProc(platform::GetDlgItem(dialog, ValueId(r)),
                              std::move(block.editProcedures[static_cast<std::size_t>(r)]));
      // A move alone need not leave the entry empty. Clearing it makes a second call skip this
      // edit.
      block.editProcedures[static_cast<std::size_t>(r)] = nullptr;
    }
  }
}

// The edits are restored first because ArgEditProcedure depends on the block behind the property;
// once it is not found, messages go to the default procedure and miss the edit's class procedure.
void End(Hwnd dialog, RPArgsDlgBlock& block, std::intptr_t result) {
  RestoreEdits(dialog, block);
  rpEndBuiltInDialog(dialog, kBlockProperty, result);
}

// OK: every list argument needs a value, and every text must read as its argument's type; the dialog stays on the
// first that fails.
void Accept(Hwnd dialog, RPArgsDlgBlock& block) {
  RPInstance& instance = *block.instance;
  for (std::size_t i = 0; i < block.arguments.size(); ++i) {
    const RPArgsDlgBlock::Argument& argument = block.arguments[i];
    RPRetrieveArg definition;
    definition.type = argument.type;
    definition.isList = argument.isList;
    // A Null list is refused here without a conversion. A Null single argument goes to
    // rpArgConvert like any text.
    const bool missing = argument.isList && !argument.text;
    // Only the success of the conversion counts here. Its result is dropped, and
    // RetrievalArgumentsDialog converts the texts again once the dialog has closed.
    if (!missing && rpArgConvert(definition, argument.text, instance.decimalSeparator)) continue;
    const int index = static_cast<int>(i);
    if (index < block.firstShown || index >= block.firstShown + kArgsRows) ScrollTo(dialog, block, index);
    // A missing list value and a text that does not read as its type each say so; the box names the argument
    // by its name or its position.
    const std::u16string message =
        missing
            ? runtime::MessageText(runtime::string_id::kPleaseSupplyArgumentWithAValue, {argument.name}).value_or(u"")
            : runtime::MessageText(runtime::string_id::kRetrieveArgumentDoesNotMatchExpectedType,
                                   {static_cast<std::int32_t>(index + 1)})
                  .value_or(u"");
    // The box has no owner window; MB_TASKMODAL is what disables the thread's top-level windows,
    // this dialog among them, while it is open.
    platform::MessageBox(
        Hwnd(), message,
        !instance.messageTitle.empty() ? instance.messageTitle : rpDialogText(runtime::string_id::kRecordpaneError159),
        platform::MB_TASKMODAL | platform::MB_ICONEXCLAMATION);
    // Messages are handled while the box is open, so the dialog may be gone by the time it
    // returns.
    if (!platform::IsWindow(dialog)) return;
    // The row is worked out after scrolling, since ScrollTo may stop short of the wanted index:
    // for the last argument of a long list firstShown becomes LastFirstShown and the focus goes to
    // row kArgsRows - 1.
    FocusRow(dialog, index - block.firstShown);
    return;
  }
  // A box disabled for the untitled preview keeps its check: the values are kept all the same.
  const bool remember =
      RememberShown(block) &&
      platform::SendDlgItemMessage(dialog, kArgsRememberId, platform::BM_GETCHECK) == platform::BST_CHECKED;
  // Reached only when the loop found no failing argument, so a refused OK changes nothing in the
  // store. A cleared box deletes what was stored for this title.
  if (RememberShown(block)) StoreRemembered(block, remember);
  End(dialog, block, 1);
}

// The value edits' procedure: the rows take Tab, the arrows and the page keys for themselves.
LResult ArgEditProcedure(Hwnd edit, unsigned message, WParam wParam, LParam lParam, int row) {
  const Hwnd dialog = platform::GetParent(edit);
  RPArgsDlgBlock* block = rpDialogBlock<RPArgsDlgBlock>(dialog, kBlockProperty);
  if (block == nullptr) return platform::DefWindowProc(edit, message, wParam, lParam);
  // A copy is taken because a command sent below may end the dialog, and RestoreEdits then empties
  // the block's entry.
  const platform::WindowProc classProcedure = block->editProcedures[static_cast<std::size_t>(row)];
  auto passOn = [&] {
    return classProcedure ? platform::CallWindowProc(classProcedure, edit, message, wParam, lParam)
                          : platform::DefWindowProc(edit, message, wParam, lParam);
  };
  // The parent is compared too, so that an edit of another window with a matching id does not
  // count.
  auto isValueEdit = [&](Hwnd other) {
    return other && other != edit && RowOfValue(platform::GetDlgCtrlID(other)) >= 0 &&
           platform::GetParent(other) == dialog;
  };
  switch (message) {
    case platform::WM_SETFOCUS: {
      const Hwnd from = Hwnd::FromParam(static_cast<std::uintptr_t>(wParam));
      // Coming from another value edit, the marker has already been removed by that edit's
      // WM_KILLFOCUS. From anywhere else it may still show on the row last edited and must go
      // before this row gets it.
      if (!isValueEdit(from)) platform::SendMessage(dialog, platform::WM_COMMAND, kRemoveMarker, 0);
      // The command is sent, not posted, so its handling is over by now and the edit may no longer
      // exist.
      if (!platform::IsWindow(edit)) return 0;
      platform::SendMessage(dialog, platform::WM_COMMAND, platform::MakeWParam(ValueId(row), kEditFocused),
                            static_cast<LParam>(edit.ToParam()));
      if (!platform::IsWindow(edit)) return 0;
      return passOn();
    }
    case platform::WM_KILLFOCUS: {
      const Hwnd to = Hwnd::FromParam(static_cast<std::uintptr_t>(wParam));
      // When the focus goes to a button or another window the marker stays, and still shows which
      // row was being edited.
      if (isValueEdit(to)) {
        platform::SendMessage(dialog, platform::WM_COMMAND, platform::MakeWParam(ValueId(row), kEditLeft),
                              static_cast<LParam>(edit.ToParam()));
        if (!platform::IsWindow(edit)) return 0;
      }
      return passOn();
    }
    case platform::WM_GETDLGCODE:
      // Without this answer the dialog's own keyboard handling would take Tab, Enter, Escape and
      // the arrows before WM_KEYDOWN got here.
      return platform::DLGC_WANTALLKEYS;
    case platform::WM_CHAR:
      // These keys are dealt with as WM_KEYDOWN; the characters they also produce must not reach
      // the edit.
      if (wParam == u'\t' || wParam == u'\r' || wParam == 0x1B) return 0;
      return passOn();
    case platform::WM_KEYUP:
    case platform::WM_KEYDOWN: {
      const bool control = platform::GetKeyState(platform::VK_CONTROL) < 0;
      const bool shift = platform::GetKeyState(platform::VK_SHIFT) < 0;
      const unsigned key = static_cast<unsigned>(wParam);
      // Home and End count only with Ctrl, so alone they still move the caret. Ctrl+Insert and
      // Ctrl+Delete are in the set but have no branch below, so the edit does not see them.
      const bool handled = key == platform::VK_TAB || key == platform::VK_RETURN || key == platform::VK_ESCAPE ||
                           key == platform::VK_PRIOR || key == platform::VK_NEXT || key == platform::VK_UP ||
                           key == platform::VK_DOWN ||
                           (control && (key == platform::VK_HOME || key == platform::VK_END ||
                                        key == platform::VK_INSERT || key == platform::VK_DELETE));
      if (!handled) return passOn();
      // The release of a handled key is swallowed as well, so a press acts once and the edit does
      // not get half of a keystroke.
      if (message == platform::WM_KEYUP) return 0;
      const int shown = ShownRows(*block);
      const int count = static_cast<int>(block->arguments.size());
      if (key == platform::VK_TAB && !shift) {
        if (row + 1 < shown) {
          FocusRow(dialog, row + 1);
        } else if (block->firstShown + kArgsRows < count) {
          // On the last shown row the list moves up by one and the focus stays on the same row,
          // which now shows the next argument. Only after the last argument does Tab leave for the
          // OK button.
          ScrollTo(dialog, *block, block->firstShown + 1);
          FocusRow(dialog, row);
        } else {
          platform::SetFocus(platform::GetDlgItem(dialog, platform::IDOK));
        }
      } else if (key == platform::VK_TAB) {
        if (row > 0) {
          FocusRow(dialog, row - 1);
        } else if (block->firstShown > 0) {
          ScrollTo(dialog, *block, block->firstShown - 1);
          FocusRow(dialog, 0);
        } else {
          // Shift+Tab mirrors this: from the first argument it leaves the rows for the Cancel
          // button.
          platform::SetFocus(platform::GetDlgItem(dialog, platform::IDCANCEL));
        }
      } else if (key == platform::VK_RETURN) {
        // Posted and not sent, so that this procedure has returned before Accept and End replace
        // it on the edit.
        platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
      } else if (key == platform::VK_ESCAPE) {
        platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
      } else if (key == platform::VK_PRIOR || key == platform::VK_NEXT) {
        // Page keys and Ctrl+Home or Ctrl+End take the scroll bar's path, so OnScroll alone
        // decides where the focus lands.
        platform::SendMessage(dialog, platform::WM_VSCROLL,
                              key == platform::VK_PRIOR ? platform::SB_PAGEUP : platform::SB_PAGEDOWN, 0);
      } else if (control && (key == platform::VK_HOME || key == platform::VK_END)) {
        platform::SendMessage(dialog, platform::WM_VSCROLL,
                              key == platform::VK_HOME ? platform::SB_TOP : platform::SB_BOTTOM, 0);
      } else if (key == platform::VK_UP) {
        if (row > 0) {
          FocusRow(dialog, row - 1);
        } else if (ScrollTo(dialog, *block, block->firstShown - 1)) {
          FocusRow(dialog, 0);
        }
      } else if (key == platform::VK_DOWN) {
        if (row + 1 < shown) {
          FocusRow(dialog, row + 1);
        } else if (ScrollTo(dialog, *block, block->firstShown + 1)) {
          FocusRow(dialog, row);
        }
      }
      return 0;
    }
    default:
      return passOn();
  }
}

void Initialise(Hwnd dialog, RPArgsDlgBlock& block) {
  rpHideHelpWithoutFile(*block.instance, dialog, kArgsHelpId);
  const Hwnd remember = platform::GetDlgItem(dialog, kArgsRememberId);
  if (!RememberShown(block)) {
    platform::ShowWindow(remember, platform::SW_HIDE);
  } else {
    // The untitled preview shows the box checked but disabled, so the user cannot turn remembering
    // off there.
    if (block.title == kUntitledPreview) platform::EnableWindow(remember, false);
    // Stored texts must be in the block before ShowRows fills the edits from it.
    LoadRemembered(block);
    platform::SendMessage(remember, platform::BM_SETCHECK, platform::BST_CHECKED);
  }
  for (int r = 0; r < kArgsRows; ++r) {
    const Hwnd edit = platform::GetDlgItem(dialog, ValueId(r));
    // The class procedure is kept for passing messages on and for RestoreEdits. The row is
    // captured by value, so the edit's procedure knows its row without searching.
    block.editProcedures[static_cast<std::size_t>(r)] =
        platform::SetWindowProc(edit, [r](Hwnd window, unsigned message, WParam wParam, LParam lParam) {
          return ArgEditProcedure(window, message, wParam, lParam, r);
        });
  }
  block.firstShown = 0;
  ShowRows(dialog, block);
  if (!block.arguments.empty()) {
    FocusRow(dialog, 0);
    // The marker is also set directly, so the first row is marked without depending on the edit's
    // focus notification.
    SetMarker(dialog, block, 0);
  }
}

// The new start may be out of range here, for instance -1 after SB_LINEUP at the top or a negative
// SB_BOTTOM for a short list; ScrollTo clamps it.
void OnScroll(Hwnd dialog, RPArgsDlgBlock& block, unsigned request, int thumb) {
  const int count = static_cast<int>(block.arguments.size());
  int first = block.firstShown;
  switch (request) {
    case platform::SB_LINEUP:
      first -= 1;
      break;
    case platform::SB_LINEDOWN:
      first += 1;
      break;
    case platform::SB_PAGEUP:
      first -= kArgsRows;
      break;
    case platform::SB_PAGEDOWN:
      first += kArgsRows;
      break;
    case platform::SB_THUMBPOSITION:
    case platform::SB_THUMBTRACK:
      first = thumb;
      break;
    case platform::SB_TOP:
      first = 0;
      break;
    case platform::SB_BOTTOM:
      first = count - kArgsRows;
      break;
    default:
      return;
  }
  if (!ScrollTo(dialog, block, first) || count == 0) return;
  // After a jump to the end the focus goes to the last row in use, after a page, thumb or top
  // request to the first. Line steps leave it alone, so the focused edit then shows a neighbouring
  // argument.
  if (request == platform::SB_BOTTOM) {
    FocusRow(dialog, std::min(count, kArgsRows) - 1);
  } else if (request != platform::SB_LINEUP && request != platform::SB_LINEDOWN) {
    FocusRow(dialog, 0);
  }
}

}  // namespace

std::u16string rpRememberedArgumentsSection(std::u16string_view title) {
  // "]" and line breaks would end the section's name: they are written as "%5D", "%0D" and "%0A" ("%" as "%25").
  std::u16string section = u"RetrieveArg\\";
  for (const char16_t c : title) {
    switch (c) {
      case u'%':
        // Escaping "%" too keeps titles apart: "a]b" becomes "a%5Db", while a title that really
        // reads "a%5Db" becomes "a%255Db".
        section += u"%25";
        break;
      case u']':
        section += u"%5D";
        break;
      case u'\r':
        section += u"%0D";
        break;
      case u'\n':
        section += u"%0A";
        break;
      default:
        section.push_back(c);
    }
  }
  return section;
}

// Rectangles are given as left, top, right, bottom. The order of the items is also the dialog's
// tab order, so moving an entry changes how Tab walks through the buttons and boxes.
platform::DialogTemplate rpArgsDialogTemplate() {
  using platform::DialogItem;
  using platform::Rect;
  const std::u16string button(platform::kButtonClassName), stat(platform::kStaticClassName),
      edit(platform::kEditClassName), bar(platform::kScrollBarClassName);
  platform::DialogTemplate t;
  t.caption = u"Specify Retrieval Arguments";
  t.style =
      platform::WS_POPUP | platform::WS_CAPTION | platform::WS_SYSMENU | platform::DS_MODALFRAME | platform::DS_SETFONT;
  t.rect = {0, 0, 367, 170};
  t.fontFace = u"Tahoma";
  t.pointSize = 8;
  // The columns of a row, in dialog units.
  constexpr int kMarkerX = 10, kPositionX = 20, kNameX = 56, kTypeX = 128, kValueX = 192, kNullX = 264, kBarX = 300,
                kTop = 30, kPitch = 26, kHeight = 12;
  t.items.push_back({button, u"Argument", kArgsGroupId, platform::BS_GROUPBOX, Rect{6, 4, 312, 134}});
  t.items.push_back({stat, u"Position", -1, platform::SS_LEFT, Rect{kPositionX - 8, 16, kNameX - 2, 25}});
  t.items.push_back({stat, u"Name", -1, platform::SS_LEFT, Rect{kNameX, 16, kTypeX - 4, 25}});
  t.items.push_back({stat, u"Type", -1, platform::SS_LEFT, Rect{kTypeX, 16, kValueX - 4, 25}});
  t.items.push_back({stat, u"Value", -1, platform::SS_LEFT, Rect{kValueX, 16, kNullX - 4, 25}});
  for (int r = 0; r < kArgsRows; ++r) {
    // Row 1 starts at 30 + 26 = 56, and its edit reaches down to 68. The ids grow by kArgsRowStep
    // in the same way, which RowOfValue and RowOfNull reverse.
    const int y = kTop + kPitch * r;
    const int step = kArgsRowStep * r;
    t.items.push_back({stat, u"", kArgsMarkerId + step, platform::SS_BITMAP | platform::SS_CENTERIMAGE,
                       Rect{kMarkerX, y, kPositionX, y + kHeight}});
    t.items.push_back({stat, u"", kArgsPositionId + step, platform::SS_RIGHT | platform::SS_NOPREFIX,
                       Rect{kPositionX, y + 2, kNameX - 12, y + kHeight}});
    // SS_NOPREFIX keeps an "&" in an argument's name visible instead of turning it into an
    // underline.
    t.items.push_back({stat, u"", kArgsNameId + step, platform::SS_LEFTNOWORDWRAP | platform::SS_NOPREFIX,
                       Rect{kNameX, y + 2, kTypeX - 4, y + kHeight}});
    t.items.push_back({stat, u"", kArgsTypeId + step, platform::SS_LEFTNOWORDWRAP | platform::SS_NOPREFIX,
                       Rect{kTypeX, y + 2, kValueX - 4, y + kHeight}});
    t.items.push_back({edit, u"", kArgsValueId + step,
                       platform::WS_TABSTOP | platform::WS_BORDER | platform::ES_AUTOHSCROLL,
                       Rect{kValueX, y, kNullX - 6, y + kHeight}});
    t.items.push_back({button, u"Null", kArgsNullId + step, platform::BS_AUTOCHECKBOX | platform::WS_TABSTOP,
                       Rect{kNullX, y + 1, kBarX - 4, y + kHeight - 1}});
  }
  // The bar's lower edge is that of the last row's edit, so both follow when kArgsRows changes.
  t.items.push_back({bar, u"", kArgsScrollBarId, platform::SBS_VERT,
                     Rect{kBarX, kTop, kBarX + 8, kTop + kPitch * (kArgsRows - 1) + kHeight}});
  t.items.push_back({button, u"&Remember retrieval arguments", kArgsRememberId,
                     platform::BS_AUTOCHECKBOX | platform::WS_TABSTOP, Rect{8, 144, 200, 156}});
  t.items.push_back(
      {button, u"OK", platform::IDOK, platform::BS_DEFPUSHBUTTON | platform::WS_TABSTOP, Rect{316, 8, 362, 22}});
  t.items.push_back({button, u"Cancel", platform::IDCANCEL, platform::WS_TABSTOP, Rect{316, 26, 362, 40}});
  t.items.push_back({button, u"Cancel All", kArgsCancelAllId, platform::WS_TABSTOP, Rect{316, 44, 362, 58}});
  t.items.push_back({button, u"&Help", kArgsHelpId, platform::WS_TABSTOP, Rect{316, 62, 362, 76}});
  return t;
}

// The block points to the instance without owning it, so the instance must outlive the dialog.
// Without a table the argument list stays empty.
RPArgsDlgBlock rpArgsDialogBlock(RPInstance& instance) {
  RPArgsDlgBlock block;
  block.instance = &instance;
  block.title = instance.messageTitle;
  block.nestedChild = instance.state2.Has(State2::NestedChildInstance);
  if (instance.table != nullptr) {
    for (const RPRetrieveArg& argument : instance.table->retrieveArgs) {
      // Arguments start as Null, in the table's order; the position ties a text to its argument
      // from here to the final conversion.
      block.arguments.push_back({argument.name, std::nullopt, argument.isList, argument.type});
    }
  }
  block.marker = MarkerPicture();
  return block;
}

LResult rpSelectArgDlgProc(Hwnd dialog, unsigned message, WParam wParam, LParam lParam) {
  if (message == platform::WM_INITDIALOG) {
    auto* block = reinterpret_cast<RPArgsDlgBlock*>(lParam);
    // The block is attached before Initialise because the edits' procedures look it up as soon as
    // FocusRow gives the first one the focus.
    rpAttachDialogBlock(dialog, kBlockProperty, block);
    Initialise(dialog, *block);
    rpPlaceBuiltInDialog(dialog);
    return 0;  // the focus is placed
  }
  RPArgsDlgBlock* block = rpDialogBlock<RPArgsDlgBlock>(dialog, kBlockProperty);
  // Messages that arrive before WM_INITDIALOG find no block and are left to the default handling.
  if (block == nullptr) return 0;
  switch (message) {
    case platform::WM_CTLCOLORDLG:
    case platform::WM_CTLCOLORSTATIC:
      return rpDialogButtonFace(wParam);
    case platform::WM_VSCROLL:
      // The thumb position travels in 16 bits and is read as a signed number.
      OnScroll(dialog, *block, platform::LoWord(wParam), static_cast<std::int16_t>(platform::HiWord(wParam)));
      return 1;
    case platform::WM_COMMAND: {
      const int id = static_cast<int>(platform::LoWord(wParam));
      const unsigned code = platform::HiWord(wParam);
      if (id == kRemoveMarker && code == 0 && lParam == 0) {
        SetMarker(dialog, *block, -1);
        return 1;
      }
      if (const int row = RowOfValue(id); row >= 0) {
        // An EN_CHANGE counts as typing only while the flag is clear. The text is kept even when
        // empty, so deleting the last character gives an empty text and not Null.
        if (code == platform::EN_CHANGE && !block->updating) {
          const std::size_t index = static_cast<std::size_t>(block->firstShown + row);
          if (index < block->arguments.size()) {
            block->arguments[index].text = platform::GetWindowText(platform::GetDlgItem(dialog, id));
            block->updating = true;
            platform::SendDlgItemMessage(dialog, NullId(row), platform::BM_SETCHECK, platform::BST_UNCHECKED);
            block->updating = false;
          }
        } else if (code == kEditFocused) {
          SetMarker(dialog, *block, row);
        } else if (code == kEditLeft) {
          SetMarker(dialog, *block, -1);
        }
        // The value edits' other notifications stop here as well and never reach the buttons'
        // switch below.
        return 1;
      }
      if (const int row = RowOfNull(id); row >= 0 && code == platform::BN_CLICKED) {
        const std::size_t index = static_cast<std::size_t>(block->firstShown + row);
        if (block->updating || index >= block->arguments.size()) return 1;
        const Hwnd edit = platform::GetDlgItem(dialog, ValueId(row));
        // The box is an automatic one and has already changed when BN_CLICKED arrives, so the
        // state read is the new one.
        if (platform::SendDlgItemMessage(dialog, id, platform::BM_GETCHECK) == platform::BST_CHECKED) {
          block->arguments[index].text.reset();
          // The flag is needed because clearing the edit sends EN_CHANGE, which would store an
          // empty text and uncheck the box again.
          block->updating = true;
          platform::SetWindowText(edit, u"");
          block->updating = false;
        } else {
          // Checking the box emptied the edit, so unchecking it without typing gives an empty
          // text.
          block->arguments[index].text = platform::GetWindowText(edit);
        }
        return 1;
      }
      // BN_CLICKED is 0, so the IDOK and IDCANCEL commands that the edits post for Enter and
      // Escape pass this test like real clicks.
      if (code != platform::BN_CLICKED) return 0;
      switch (id) {
        case platform::IDOK:
          Accept(dialog, *block);
          return 1;
        case platform::IDCANCEL:
          End(dialog, *block, 0);
          return 1;
        case kArgsCancelAllId:
          End(dialog, *block, kArgsCancelAll);
          return 1;
        case kArgsHelpId:
          rpShowDialogHelp(*block->instance, dialog, DialogHelp::RetrieveArgument);
          return 1;
        default:
          return 0;
      }
    }
    default:
      return 0;
  }
}

std::optional<RPRetrieveArgValues> RPRecordpane::RetrievalArgumentsDialog() {
  RPInstance& instance = Instance();
  if (rpDialogPromptsRefused(instance) || instance.table == nullptr) return std::nullopt;
  // A nested report's child asks over its parent's window and gives up the parent's retrieve.
  RPInstance* owner = &instance;
  // Without a linked parent a nested child stays its own owner.
  if (instance.state2.Has(State2::NestedChildInstance) && instance.nestedLink && instance.nestedLink->parent) {
    owner = instance.nestedLink->parent;
  }
  if (!platform::IsWindow(owner->window)) return std::nullopt;
  platform::RegisterControlClasses();  // a control never shown has registered only its own classes
  // The block lives on this stack frame, so it outlasts the dialog that holds a pointer to it, and
  // the texts can still be read after the run.
  RPArgsDlgBlock block = rpArgsDialogBlock(instance);
  const platform::DialogTemplate dialogTemplate = rpArgsDialogTemplate();
  RPDialogRun run{instance, dialogTemplate, &rpSelectArgDlgProc, &block, rpControlTopLevelParent(*owner), false};
  const std::intptr_t answer = rpRunBuiltInDialog(run);
  if (answer == kArgsCancelAll) {
    // The flag is set on the owner, which for a nested child is the parent. Plain Cancel also
    // answers nullopt but leaves the flag alone, and that is how the two can be told apart.
    owner->state3.Set(State3::RetrievePromptCancelled);
    return std::nullopt;
  }
  if (answer != 1) return std::nullopt;
  std::vector<std::optional<std::u16string>> texts;
  // The texts keep the order of the table's retrieveArgs, since they are passed on without names.
  for (const RPArgsDlgBlock::Argument& argument : block.arguments) texts.push_back(argument.text);
  return rpArgsConvertTexts(*instance.table, texts, instance.decimalSeparator);
}

}  // namespace rp
