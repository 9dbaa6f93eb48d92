/*
 * Lets the user edit the paper, orientation and copies of a device mode in a modal dialog.
 * PromptPrinterProperties decides whether to ask at all and hands over to
 * ShowPrinterPropertiesDialog, which runs the printer's template with one lambda as its procedure.
 * The lambda fills the controls from a private copy of the mode and, on a valid OK, reads them
 * back into that copy. The caller's mode is written once, after the dialog has ended with 1.
 */
#include "platform/controls/printer_properties_dialog.h"

#include <algorithm>
#include <string>

#include "platform/controls/button_control.h"
#include "platform/controls/combo_box_control.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/static_control.h"
#include "platform/print/paper.h"
#include "platform/window/beep.h"
#include "platform/window/message_box.h"
#include "platform/window/window_system.h"
#include "runtime/text/text_basics.h"

namespace rp::platform {
namespace {

// The copies typed, or 0 when they are no number from 1 to 9999.
int CopiesOf(std::u16string_view text) {
  // Leading zeros pass ("007" gives 7), and empty text stays at 0, the answer for no valid number.
  int copies = 0;
  for (const char16_t c : text) {
    // The size is tested before the next digit goes in, so the sum never passes 99999 and cannot
    // overflow: "100000" stops at its sixth digit, when copies is already 10000.
    if (c < u'0' || c > u'9' || copies > 9999) {
      return 0;
    }
    copies = copies * 10 + (c - u'0');
  }
  return copies >= 1 && copies <= 9999 ? copies : 0;
}

}  // namespace

DialogTemplate PrinterPropertiesTemplate(const PrinterInfo& printer) {
  DialogTemplate t;
  t.caption = printer.name + u" Properties";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  t.fontFace = u"Tahoma";
  t.rect = {0, 0, 212, 104};
  const std::u16string button(kButtonClassName), label(kStaticClassName);
  // WS_GROUP on Portrait starts the radio group and WS_GROUP on the Copies label ends it, so the
  // two radio buttons have to stay between them. The combo box's height includes its dropped list.
  t.items = {
      {label, u"&Paper:", -1, SS_LEFTNOWORDWRAP, {7, 9, 50, 17}},
      {std::u16string(kComboBoxClassName),
       u"",
       kPrinterPaperId,
       CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
       {52, 7, 205, 110}},
      {button, u"Orientation", -1, BS_GROUPBOX, {7, 25, 205, 62}},
      {button, u"P&ortrait", kPrinterPortraitId, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {15, 36, 110, 46}},
      {button, u"&Landscape", kPrinterLandscapeId, BS_AUTORADIOBUTTON, {15, 48, 110, 58}},
      {label, u"&Copies:", -1, SS_LEFTNOWORDWRAP | WS_GROUP, {7, 70, 50, 78}},
      {std::u16string(kEditClassName),
       u"",
       kPrinterCopiesId,
       WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL,
       {52, 68, 100, 80}},
      {button, u"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, {99, 84, 149, 98}},
      {button, u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, {155, 84, 205, 98}},
  };
  return t;
}

bool ShowPrinterPropertiesDialog(Hwnd owner, const PrinterInfo& printer, DeviceMode& mode) {
  DeviceMode chosen = mode;
  const std::intptr_t answer = DialogBoxIndirectParam(
      PrinterPropertiesTemplate(printer), owner, [&](Hwnd dialog, unsigned message, WParam wParam, LParam) -> LResult {
        if (message == WM_INITDIALOG) {
          const Hwnd papers = GetDlgItem(dialog, kPrinterPaperId);
          for (const std::int16_t code : printer.papers) {
            // A code that FindPaper does not know gets no entry, so a place in the list need not
            // match the place in printer.papers; the code is kept as item data for OK to read
            // back.
            if (const Paper* paper = FindPaper(code)) {
              const std::u16string name(paper->name);
              const LResult at = SendMessage(papers, CB_ADDSTRING, 0, reinterpret_cast<LParam>(name.c_str()));
              SendMessage(papers, CB_SETITEMDATA, static_cast<WParam>(at), code);
              if (code == chosen.paperSize) {
                SendMessage(papers, CB_SETCURSEL, static_cast<WParam>(at));
              }
            }
          }
          const bool landscape = chosen.orientation == Orientation::Landscape;
          SendDlgItemMessage(dialog, landscape ? kPrinterLandscapeId : kPrinterPortraitId, BM_SETCHECK, BST_CHECKED);
          SetWindowText(GetDlgItem(dialog, kPrinterCopiesId), runtime::shNumberText(std::max<int>(1, chosen.copies)));
          return 1;
        }
        if (message == WM_COMMAND && LoWord(wParam) == IDOK) {
          const int copies = CopiesOf(GetWindowText(GetDlgItem(dialog, kPrinterCopiesId)));
          // Returning without EndDialog keeps the dialog open, and nothing has been written to
          // chosen yet. Selecting the whole text lets the next key replace it.
          if (copies == 0) {
            MessageBeep(0);
            SetFocus(GetDlgItem(dialog, kPrinterCopiesId));
            SendDlgItemMessage(dialog, kPrinterCopiesId, EM_SETSEL, 0, -1);
            return 1;
          }
          chosen.copies = static_cast<std::int16_t>(copies);
          const Hwnd papers = GetDlgItem(dialog, kPrinterPaperId);
          const LResult selected = SendMessage(papers, CB_GETCURSEL);
          // With nothing selected, as when the mode's paper is not among those listed, the paper
          // size stays as it was.
          if (selected >= 0) {
            chosen.paperSize =
                static_cast<std::int16_t>(SendMessage(papers, CB_GETITEMDATA, static_cast<WParam>(selected)));
          }
          chosen.orientation = SendDlgItemMessage(dialog, kPrinterLandscapeId, BM_GETCHECK) == BST_CHECKED
                                   ? Orientation::Landscape
                                   : Orientation::Portrait;
          chosen.fields |= device_mode_field::kPaperSize | device_mode_field::kOrientation | device_mode_field::kCopies;
          EndDialog(dialog, 1);
          return 1;
        }
        if (message == WM_COMMAND && LoWord(wParam) == IDCANCEL) {
          EndDialog(dialog, 0);
          return 1;
        }
        return 0;
      });
  // Anything but the OK branch's 1, a failure to run included, leaves mode untouched.
  if (answer != 1) {
    return false;
  }
  mode = chosen;
  return true;
}

bool PromptPrinterProperties(const PrinterInfo& printer, DeviceMode& mode) {
  if (!ArePromptsEnabled()) {
    return true;
  }
  return ShowPrinterPropertiesDialog(GetActiveWindow(), printer, mode);
}

}  // namespace rp::platform
