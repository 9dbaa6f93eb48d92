// The sample of the graph's Text page: the current text's evaluated expression, drawn with the font, colours,
// alignment, rotation and format that the page shows.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/graph/anchor_control.h"
#include "engine/graph/colour_word.h"
#include "engine/graph/graph.h"
#include "engine/graph/painter_tools.h"
#include "engine/graph/text.h"
#include "engine/graph/text_measure.h"
#include "engine/graph/text_output.h"
#include "engine/graph/text_page.h"
#include "platform/controls/button_control.h"
#include "platform/controls/combo_box_control.h"
#include "platform/text/font.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"

namespace rp {

namespace {

using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::WParam;
namespace id = text_page_id;

// Lies above the 24 colour bits, so a mask with 0xFFFFFF drops it; it has to be tested on the
// whole colour word first.
constexpr std::uint32_t kTransparent = 0x20000000;
constexpr std::uint32_t kSilver = 0xC0C0C0;
constexpr std::int32_t kLongestText = 4096;

std::u16string SelectedText(Hwnd page, int controlId) {
  const Hwnd combo = platform::GetDlgItem(page, controlId);
  return platform::ComboBoxText(combo, static_cast<int>(platform::SendMessage(combo, platform::CB_GETCURSEL)));
}

// The colour word of a colour combo's selected item; `fallback` without a selection.
std::uint32_t SelectedColour(Hwnd page, int controlId, std::uint32_t fallback) {
  // CB_GETCURSEL answers a negative number when nothing is selected, and only a real index may go
  // on to CB_GETITEMDATA, whose item data is the colour word itself.
  const LResult at = platform::SendDlgItemMessage(page, controlId, platform::CB_GETCURSEL);
  if (at < 0) return fallback;
  return static_cast<std::uint32_t>(
      platform::SendDlgItemMessage(page, controlId, platform::CB_GETITEMDATA, static_cast<WParam>(at)));
}

bool IsChecked(Hwnd page, int controlId) {
  return platform::SendDlgItemMessage(page, controlId, platform::BM_GETCHECK) == platform::BST_CHECKED;
}

}  // namespace

// Works from live control settings on every call, while the value to be shown is read once and
// kept in the state. Without a text object for the current kind it returns -1 before touching the
// device context.
int bgrDrawTextSample(Hwnd page, BGRTextPageState& state, platform::DeviceContext& dc, int width, int height) {
  BGRGraph* graph = bgrWorkingGraph(state);
  BGRText* kindText = graph != nullptr ? graph->TextObject(state.textKind) : nullptr;
  if (kindText == nullptr) return -1;

  // The font: the record's, with the engine default's precision, quality and pitch, and what the controls show.
  BGRText look(*kindText);
  // The settings go into a copy, so drawing a sample leaves the working graph's own text as it is.
  const BGRLogFont& defaults = bgrGetDefaultFont();
  look.font.outPrecision = defaults.outPrecision;
  look.font.clipPrecision = defaults.clipPrecision;
  look.font.quality = defaults.quality;
  look.font.pitchAndFamily = defaults.pitchAndFamily;
  // Without a selection in the font list the face name of the graph's text stays in force.
  const LResult fontAt = platform::SendDlgItemMessage(page, id::kFont, platform::CB_GETCURSEL);
  if (fontAt >= 0) {
    look.font.faceName = platform::ComboBoxText(platform::GetDlgItem(page, id::kFont), static_cast<int>(fontAt));
  }
  const LResult style = platform::SendDlgItemMessage(page, id::kFontStyle, platform::CB_GETCURSEL);
  // The style list is read by position: 1 is italic, 2 bold and 3 both. Index 3 thus gives weight
  // 700 with italic 1, while no selection (-1) gives 400 upright, the same as index 0.
  look.font.weight = style == 2 || style == 3 ? 700 : 400;
  look.font.italic = style == 1 || style == 3 ? 1 : 0;
  // Heights from the list are negative device units: 12 points at 96 pixels per inch give -16.
  // When the list yields nothing, the record's height is used.
  look.font.height = IsChecked(page, id::kAutosize) ? BGR_GetFontHeight(state.working, state.textKind)
                                                    : bgrHeightListHeight(page).value_or(state.record.font.height);
  look.font.underline = IsChecked(page, id::kUnderline) ? 1 : 0;
  const std::int32_t rotation = bgrRotationOfName(SelectedText(page, id::kRotation));
  platform::FontDescription description = bgrMakeTextFont(look)->Description();
  // A rotation name that is not known comes back as -1 and is drawn level.
  description.escapement = rotation > 0 ? rotation : 0;
  // GDI's compatible graphics mode expects both angles to be equal, so the characters turn
  // together with their line.
  description.orientation = description.escapement;

  std::uint32_t textColour = bgrResolveColor(SelectedColour(page, id::kTextColour, state.record.textColor)) & 0xFFFFFF;
  // The flag is tested before the mask removes it; a transparent background is shown as silver.
  const std::uint32_t backWord = bgrResolveColor(SelectedColour(page, id::kBackColour, state.record.backColor));
  const std::uint32_t background = (backWord & kTransparent) != 0 ? kSilver : backWord & 0xFFFFFF;

  // Where the text stands: by the alignment (an unknown one counts as centre) and the rotation.
  std::int32_t alignment = bgrAlignmentOfName(SelectedText(page, id::kAlignment));
  if (alignment < 0 || alignment > 2) alignment = 1;
  // The sign only tells how the font is chosen; the placing below needs a plain size.
  const int h = std::abs(look.font.height);
  // x is the point that the alignment refers to. In a sample 200 wide it is 5 for left, 100 for
  // centre and 195 for right.
  int x = alignment == 0 ? 5 : alignment == 2 ? width - 5 : width / 2;
  int y = (height - h) / 2;
  unsigned flags = bgrTextAlignFlags(alignment, 0);
  // About half of the 0.7 h that a line of height h covers across and down when it is turned by 45
  // degrees. For h = 20 that is 7.
  const int d = 7 * h / 20;
  const unsigned rightBottom = bgrTextAlignFlags(2, 1);
  // Level text and unknown rotation names match no case and keep the position worked out above.
  switch (rotation) {
    case 900:
      y = height / 2;
      // Text that runs upwards has its top on the left, so x is the left edge of the turned line:
      // 40 for a width of 100 and h = 20.
      x = (width - h) / 2;
      break;
    case 2700:
      y = height / 2;
      // Text that runs downwards has its top on the right, so x is the right edge instead: 60 with
      // the same numbers.
      x = (h + width) / 2;
      break;
    case 450:
      if (alignment == 0) {
        y = height - d - 5;
      } else if (alignment == 1) {
        x -= 7 * h / 10;
        y = height / 2 - d;
      } else {
        y = 5;
        flags = rightBottom;
      }
      break;
    case 3150:
      if (alignment == 0) {
        y = 5;
        flags = rightBottom;
      } else if (alignment == 1) {
        // The line's body falls down and to the left of its top centre. Moving that point right
        // and up by half the extent puts the body in the middle.
        x += d;
        y = height / 2 - d;
      } else {
        y = height - d - 5;
      }
      break;
    default:
      break;
  }

  // The text: the kind's computed column read once, written with the format that the page shows. Without a value
  // the sample stays empty.
  dc.FillSolidRect({0, 0, width, height}, background);
  // The kept value belongs to the text kind it was read for; state.sample must be reset before
  // another kind or expression can show.
  if (!state.sample) {
    const BGRGraph& working = *graph;
    std::unique_ptr<BGRValue> value;
    const auto column = static_cast<std::uint16_t>(
        BGR_GetExpressionComputeColumnNumber(state.working, static_cast<std::int16_t>(state.textKind)));
    bgrReadComputedValue(graph, std::make_shared<BGRText>(*kindText), working.anchorWindow, 1, column, &value);
    // The background is already filled here, and since nothing was stored the next drawing tries
    // the read again.
    if (!value) return -1;
    state.sample = std::move(value);
  }
  // Applied at each drawing, so a changed format shows without reading the value again.
  state.sample->SetDisplayFormat(platform::GetWindowText(platform::GetDlgItem(page, id::kFormat)), true);
  std::int32_t formatColour = 0;
  const std::u16string text = state.sample->ToText(kLongestText, &formatColour);
  const std::uint32_t named = bgrResolveColor(static_cast<std::uint32_t>(formatColour));
  // A colour given by the format wins over the page's text colour. A resolved colour of 0 counts
  // as none, black included.
  if ((named & 0xFFFFFF) != 0) textColour = named & 0xFFFFFF;

  const auto previousFont = dc.SelectFont(platform::Font::Create(description));
  const platform::Colour previousText = dc.SetTextColour(textColour);
  const platform::Colour previousBack = dc.SetBackgroundColour(background);
  const platform::BackgroundMode previousMode = dc.SetBackgroundMode(platform::BackgroundMode::Opaque);
  const unsigned previousAlign = dc.SetTextAlign(flags);
  dc.TextOut({x, y}, text);
  // The device context belongs to the caller, so each setting is put back once the text is out.
  dc.SetTextAlign(previousAlign);
  dc.SetBackgroundMode(previousMode);
  dc.SetBackgroundColour(previousBack);
  dc.SetTextColour(previousText);
  dc.SelectFont(previousFont);
  return 0;
}

// Stands in front of the control's earlier procedure, which is kept in the page state. Without
// that state or a working graph, each message is answered with 0.
LResult BGR_TextSampleWindowProc(Hwnd sample, unsigned message, WParam wParam, LParam lParam) {
  const Hwnd page = platform::GetParent(sample);
  BGRTextPageState* state = bgrPageStateAs<BGRTextPageState>(page);
  if (state == nullptr || bgrWorkingGraph(*state) == nullptr) return 0;
  // The control paints itself first; the sample is drawn over it, within its client area.
  const platform::WindowProc previous = state->previousPreviewProc;
  const LResult answer = previous ? platform::CallWindowProc(previous, sample, message, wParam, lParam)
                                  : platform::DefWindowProc(sample, message, wParam, lParam);
  if (message == platform::WM_PAINT) {
    // GW_CHILD gives the topmost child, so the sample is raised only when it is not there already.
    // SWP_NOREDRAW keeps the move from asking for another paint.
    if (platform::GetWindow(page, platform::GW_CHILD) != sample) {
      platform::SetWindowPos(sample, Hwnd(), 0, 0, 0, 0,
                             platform::SWP_NOMOVE | platform::SWP_NOSIZE | platform::SWP_NOREDRAW);
    }
    // The earlier procedure has already dealt with the paint request, so the drawing takes its own
    // device context, which must be released again.
    if (platform::DeviceContext* dc = platform::GetDC(sample)) {
      const platform::Rect client = platform::GetClientRect(sample);
      bgrDrawTextSample(page, *state, *dc, client.Width(), client.Height());
      platform::ReleaseDC(sample, dc);
    }
  }
  return answer;
}

}  // namespace rp
