/*
 * Finds which column or button object answers a typed character and acts on it. Label parsing sits
 * at the bottom: the matching helpers compare a label's marked character with the key, and the gob
 * test picks the label or accelerator to compare by object kind. The controller's entry point runs
 * that test through a callback over the column objects first and turns to buttons only when no
 * column matched. A column hit moves the current column and may change its check box or radio
 * value, while a button hit performs the button's action. Both paths call out to code after which
 * the controller may no longer exist, so they check for that before using members again.
 */
#include "engine/control/mnemonics.h"

#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/screen_renderer.h"
#include "runtime/text/case_mapping.h"

namespace rp {

int rpRadioButtonOfMnemonic(RPInstance& instance, const RPColumnPart& column, char16_t key) {
  const RPCodeTable* codes = rpColumnCodeTable(instance, column.column);
  if (codes == nullptr) return -1;
  for (std::size_t i = 0; i < codes->entries.size(); ++i) {
    if (rpMatchMnemonic(codes->entries[i].display, key)) return static_cast<int>(i);
  }
  return -1;
}

char16_t rpMnemonicOf(std::u16string_view text) {
  char16_t mnemonic = 0;
  // The bound i + 1 < size() means an "&" at the very end marks nothing, and empty text never
  // enters the loop. For "&&A&b&C" the pair at 0 is skipped, the pair at 3 gives 'b', then the
  // pair at 5 replaces it with 'C'.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') mnemonic = text[i + 1];
    ++i;  // "&&" and "&x" are both consumed whole
  }
  return mnemonic;
}

bool rpMatchMnemonic(std::u16string_view text, char16_t key) {
  const char16_t mnemonic = rpMnemonicOf(text);
  // The zero test keeps a label without a mnemonic from matching a key of 0.
  return mnemonic != 0 && runtime::shUpperChar(mnemonic) == runtime::shUpperChar(key);
}

bool rpGobMatchesMnemonic(RPInstance& instance, RPObjectRecord& object, char16_t key) {
  if (object.part == nullptr) return false;
  if (object.kind == ObjectKind::Button) {
    const RPButtonPart& button = object.KindPart<RPButtonPart>();
    return button.text && rpMatchMnemonic(rpEvalToText(instance, button.text.get()), key);
  }
  if (object.kind == ObjectKind::Column) {
    const RPColumnPart& column = object.KindPart<RPColumnPart>();
    const char16_t accelerator = column.accelerator;
    // A differing accelerator does not end the test; the code-table texts below can still match.
    if (accelerator != 0 && runtime::shUpperChar(accelerator) == runtime::shUpperChar(key)) return true;
    // A check box answers the mnemonic of its first code-table text, radio buttons that of any of theirs.
    if (column.Style() == EditStyle::CheckBox) {
      const RPCodeTable* codes = rpColumnCodeTable(instance, column.column);
      return codes != nullptr && codes->entries.size() >= 2 && rpMatchMnemonic(codes->entries[0].display, key);
    }
    if (column.Style() == EditStyle::RadioButtons) return rpRadioButtonOfMnemonic(instance, column, key) >= 0;
    return false;
  }
  return false;
}

}  // namespace rp

namespace rp {
namespace {

// Carries the key into the gob walk and the matching record back out through the callback's
// untyped argument.
struct MnemonicSearch {
  char16_t key;
  RPObjectRecord* found = nullptr;
};

int FindMnemonic(RPRecordpane& presentation, RPGob& gob, void* argument) {
  auto& search = *static_cast<MnemonicSearch*>(argument);
  RPObjectRecord* record = gob.Record();
  if (record != nullptr && rpGobMatchesMnemonic(presentation.Instance(), *record, search.key)) {
    // A later hit would overwrite this one, so the nonzero return is what reports that a match was
    // found.
    search.found = record;
    return 1;
  }
  return 0;
}

}  // namespace

// Returns true when a column or button answered the character, and false without a primary buffer,
// rows or a match.
bool RPRecordpaneCtrl::ActivateMnemonic(char16_t character) {
  RPInstance& instance = *instance_;
  if (character == 0 || presentation_ == nullptr || !instance.table || !instance.table->primary ||
      instance.table->primary->RowCount() == 0) {
    return false;
  }
  const char16_t key = runtime::shUpperChar(character);
  MnemonicSearch columns{key};
  presentation_->ForEachGobOfKind(&FindMnemonic, &columns, static_cast<int>(ObjectKind::Column));
  if (columns.found != nullptr) {
    const RPColumnPart& column = columns.found->KindPart<RPColumnPart>();
    RPScrollService(instance).Command(ScrollCommand::ToColumn, column.column);
    // The scroll command can end the instance, so liveness is tested by address before any member
    // or the column reference is touched.
    if (!IsLiveInstance(&instance)) return true;
    systemKeyHandled_ = true;
    // A check box that the mnemonic made current toggles too; radio buttons select the first button whose text
    // carries the mnemonic.
    if (instance.table->currentColumn == column.column) {
      RPPaintService* paint = presentation_->PaintService();
      if (paint != nullptr && column.Style() == EditStyle::CheckBox) paint->ToggleCheckBox(-1, -1);
      if (paint != nullptr && column.Style() == EditStyle::RadioButtons) {
        // The search recorded only the object, so the entry is looked up again; it is -1 when the
        // column matched by accelerator alone, and then nothing is selected.
        const int button = rpRadioButtonOfMnemonic(instance, column, key);
        if (button >= 0) paint->SelectRadioButton(-3, button);
      }
    }
    return true;
  }
  MnemonicSearch buttons{key};
  presentation_->ForEachGobOfKind(&FindMnemonic, &buttons, static_cast<int>(ObjectKind::Button));
  if (buttons.found == nullptr) return false;
  leftButtonDown_ = false;
  RPObjectRecord& button = *buttons.found;
  // Taken before the action runs, so the pressed state and the action use the same row.
  const std::int32_t row = instance.table->currentRow;
  // The button becomes the clicked one: it shows the focused look until the next click.
  pressedButton_ = &button;
  pressedButtonRow_ = row;
  pressedButtonShown_ = false;
  const RPButtonPart& part = button.KindPart<RPButtonPart>();
  const std::int32_t action = part.action ? rpEvalNumAttr(instance, part.action.get()) : 0;
  // Copied to a local because the action may destroy this controller; the check afterwards
  // compares only the pointer, and repainting is skipped if the window no longer maps to it.
  const platform::Hwnd window = window_;
  PerformButtonAction(button, action, row, button.band == instance.detail.get(), part.suppressEvents != 0);
  if (rpCtrlFromWindow(window) == this) {
    rpRenderer(instance)->Invalidate(window, nullptr, false);
    rpRenderer(instance)->Update(window);
  }
  return true;
}

}  // namespace rp
