// The XSL-FO renderer's contract operations and the writing of each kind of object.

#include "engine/xml/xslfo/xslfo_renderer.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/code_table.h"
#include "engine/data/table.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/grid_layout.h"
#include "engine/paint/objects/column_painter.h"
#include "engine/paint/objects/object_text_rules.h"
#include "engine/paint/objects/radio_button_painter.h"
#include "engine/web/client_row_data.h"
#include "engine/web/html_object_parts.h"

namespace rp {
namespace {

using namespace edit_options;

// Space between a mark and its label, thousandths of an inch.
constexpr std::int32_t kMarkGap = 100;

// Returns the converted caption as a new string, for the callers that pass it straight to the
// writer.
std::u16string Caption(std::u16string_view text) {
  std::u16string out;
  rpXslfoEscapeMnemonics(out, text);
  return out;
}

}  // namespace

// Appends to out and does not clear it. A single ampersand marks the access key and is dropped, a
// double one stands for a real ampersand, and every other character is copied: "&Save && close"
// becomes "Save &amp; close". A lone ampersand at the end disappears.
void rpXslfoEscapeMnemonics(std::u16string& out, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c != u'&') {
      out += c;
    } else if (i + 1 < text.size() && text[i + 1] == u'&') {
      out += u"&amp;";
      // Steps over the second ampersand, which would otherwise be read as the start of another
      // mnemonic.
      ++i;
    } else if (text.substr(i).starts_with(u"&nbsp;")) {
      // Only the ampersand is added here; the letters and the semicolon of the entity follow as
      // ordinary characters in the next passes.
      out += u'&';
    }
  }
}

RPXSLFORenderer::RPXSLFORenderer() = default;
RPXSLFORenderer::~RPXSLFORenderer() = default;

// May be called before Begin, when there is no writer yet. The empty string is static because the
// result is a reference and has to outlive the call.
const std::u16string& RPXSLFORenderer::Failure() const {
  static const std::u16string kNone;
  return writer_ != nullptr ? writer_->Failure() : kNone;
}

// A missing attribute counts as 0, as does any attribute before Begin. The layout code relies on
// this and passes optional attributes without testing them.
std::int32_t RPXSLFORenderer::Evaluate(RPAttrValue* attribute) {
  return attribute != nullptr && instance_ != nullptr ? rpEvalNumAttr(*instance_, attribute) : 0;
}

// Moves evaluationRow to the given row for this one evaluation and puts it back. A negative row
// means no particular row, and the attribute is evaluated for the current one.
std::int32_t RPXSLFORenderer::EvaluateAt(RPAttrValue* attribute, std::int32_t row) {
  if (attribute == nullptr || instance_ == nullptr || row < 0) return Evaluate(attribute);
  const std::int32_t saved = std::exchange(instance_->evaluationRow, row);
  const std::int32_t value = Evaluate(attribute);
  instance_->evaluationRow = saved;
  return value;
}

std::int32_t RPXSLFORenderer::ShownRow(RPObjectRecord& object) const {
  // The band is rendered for the instance's current row; a column of a rows-across line shows the row its offset
  // names. The other kinds belong to the band's row (a label's copies carry their own offsets in their
  // expressions), as the painter draws them.
  const std::int32_t row = instance_->evaluationRow;
  if (object.kind != ObjectKind::Column || object.part == nullptr || row < 0) return row;
  return row + object.KindPart<RPColumnPart>().rowInDetail;
}

// Converts only when the definition is measured in pixels; in other units the value comes back
// unchanged. It divides by the screen resolution that the writer saved: 48 pixels at 96 dots are
// 500 thousandths. The product is 64 bits wide against overflow, and the resolution is raised to
// at least 1 so that the division cannot fail.
std::int32_t RPXSLFORenderer::ThousandthsX(std::int32_t value) const {
  if (instance_ == nullptr || instance_->units != Units::Pixels || writer_ == nullptr) return value;
  const std::int64_t dpi = std::max(writer_->SavedScreenDpiX(), 1);
  return static_cast<std::int32_t>(static_cast<std::int64_t>(value) * 1000 / dpi);
}

std::int32_t RPXSLFORenderer::ThousandthsY(std::int32_t value) const {
  if (instance_ == nullptr || instance_->units != Units::Pixels || writer_ == nullptr) return value;
  const std::int64_t dpi = std::max(writer_->SavedScreenDpiY(), 1);
  return static_cast<std::int32_t>(static_cast<std::int64_t>(value) * 1000 / dpi);
}

std::int32_t RPXSLFORenderer::BandUnitsToThousandths(std::int32_t units) const {
  // A band is never taller than a window coordinate reaches, as on screen and on the printed page.
  return ThousandthsY(std::min(rpUnitsToPixelsY(*instance_, units), kWindowCoordinateMax));
}

bool RPXSLFORenderer::ShowsDefinitions() const {
  return instance_->state.Has(State::ShowNames);
}

// The question is about the detail band alone, and the answer holds for objects of every band.
// Without a detail band nothing is stretched.
bool RPXSLFORenderer::DetailAutosizes() const {
  return instance_->detail != nullptr && instance_->detail->heightAutosize;
}

// Has to come before the other steps, which use instance_ and writer_ mostly without testing them.
// The instance is kept by pointer and must outlive the rendering. Each call makes a new writer, so
// output of an earlier run is not continued.
void RPXSLFORenderer::Begin(RPInstance& instance) {
  instance_ = &instance;
  presentation_ = instance.presentation.get();
  scratchText_.clear();
  writer_ = std::make_unique<RPXSLFO>(instance, rpIsGridStyle(instance));
}

// The range is half open, and a step covers one line of the detail: 10 rows, three across, give
// lines starting at 0, 3, 6 and 9. An empty table gives an empty range.
void RPXSLFORenderer::GetRowRange(std::int32_t& first, std::int32_t& end, std::int32_t& step) {
  first = 0;
  rowCount_ = rpTableRowCount(*instance_);
  end = rowCount_;
  step = rpRowsAcross(instance_);
}

void RPXSLFORenderer::OpenDocument() {
  writer_->OpenBody();
  // The vertical positions start from zero with each document; a flowY_ left from an earlier one
  // would shift the first picture.
  pageWidth_ = currentY_ = flowY_ = afterExtent_ = 0;
}

void RPXSLFORenderer::SetRow(std::int32_t row, bool /*bandPass*/) {
  // Row 0 of an empty table is no real row. The -1 makes DispatchObject leave out the columns,
  // while texts, lines and computed values are still written.
  currentRow_ = row == 0 && rpTableRowCount(*instance_) == 0 ? -1 : row;
}

void RPXSLFORenderer::CloseDocument(std::u16string* out) {
  if (out != nullptr) writer_->Finish(*out);
}

// Decides whether an object is written at all: first by its kind, then for a button by its action,
// last by its visible attribute. LayoutObject also lays out some kinds refused here, such as
// rectangles and group boxes, but RenderObject writes nothing for them.
bool RPXSLFORenderer::ShouldRender(RPObjectRecord* object) {
  if (object == nullptr || object->part == nullptr) return false;
  switch (object->kind) {
    case ObjectKind::Ellipse:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::TableBlob:
    case ObjectKind::Graph:
    case ObjectKind::Crosstab:
    case ObjectKind::Report:
    case ObjectKind::Ole:
    case ObjectKind::GroupBox:
    case ObjectKind::InkPicture:
      return false;
    case ObjectKind::Button: {
      const std::int32_t action = Evaluate(object->KindPart<RPButtonPart>().action.get());
      // Buttons with action 3 or with an action from 8 to 20 are left out, both ends included; the
      // others go on to the test of visibility.
      if (action == 3 || (action >= 8 && action <= 20)) return false;
      break;
    }
    default:
      break;
  }
  if (object->visible == nullptr) return true;
  // Each object is shown or hidden by the values of the row it shows.
  return EvaluateAt(object->visible.get(), ShownRow(*object)) != 0;
}

// Expects the style and text that the layout of the same object produced. The name is set before
// the dispatch, so that the writer has it when the object's elements are written, and an object
// left out does not change it.
void RPXSLFORenderer::RenderObject(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text) {
  if (!ShouldRender(object)) return;
  writer_->SetObjectName(object->name);
  DispatchObject(object, style, text);
}

void RPXSLFORenderer::DispatchObject(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text) {
  switch (object->kind) {
    case ObjectKind::Bitmap:
      WritePicture(style, text);
      break;
    case ObjectKind::Column:
      if (currentRow_ >= 0) WriteColumn(object, style, text);
      break;
    case ObjectKind::Compute:
      WriteCompute(object, style, text);
      break;
    case ObjectKind::Line:
      WriteLine(style);
      break;
    case ObjectKind::Text:
      WriteTextBlock(style, text, true, RPXSLFOText::Caption);
      break;
    case ObjectKind::Button:
      WriteButton(object, style, text);
      break;
    default:
      break;
  }
}

// Writes one text as a block inside a positioned container. With caption set the text is read for
// mnemonics, otherwise it goes to the writer as it is: "R&D" as data keeps its ampersand, while as
// a caption it would lose it.
void RPXSLFORenderer::WriteTextBlock(RPCellStyle& style, const std::u16string& text, bool caption, RPXSLFOText kind) {
  writer_->OpenBlockContainer(&style);
  // The container draws the border and the background; the block inside draws neither again.
  const std::int16_t border = std::exchange(style.borderKind, std::int16_t{-1});
  const bool transparent = std::exchange(style.transparentBackground, true);
  writer_->Block(caption ? Caption(text) : text, style, 0, kind);
  // The caller's style gets its own values back, since the record may be used again after this
  // object.
  style.borderKind = border;
  style.transparentBackground = transparent;
  writer_->CloseBlockContainer();
}

void RPXSLFORenderer::WriteCompute(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text) {
  // A computed field that calls the bitmap function has a file name as its text, so a picture is
  // written. When definitions are shown the text is the expression's source and must be written as
  // text.
  if (rpWebCallsBitmap(*object) && !ShowsDefinitions()) {
    WritePicture(style, text);
    return;
  }
  WriteTextBlock(style, text, false, RPXSLFOText::Display);
}

// Chooses the form by the column's edit style. Radio buttons and check boxes are drawn with their
// marks; the remaining styles show the display text that LayoutColumn prepared.
void RPXSLFORenderer::WriteColumn(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text) {
  // The document shows values and takes no input. The flag stays set in the style after the call.
  style.readOnly = true;
  RPColumnPart& column = object->KindPart<RPColumnPart>();
  const std::uint32_t flags = rpWebEditStyle(*instance_, column);
  if ((flags & kStyleMask) == kRadioButtons) {
    WriteRadioButtons(object, style, text);
  } else if ((flags & kStyleMask) == kCheckBox) {
    WriteCheckBox(object, style);
  } else {
    WriteTextBlock(style, text, false, RPXSLFOText::Data);
  }
}

// Writes each entry of the code table as two containers side by side, one for the mark and one for
// the label. The text passed in is not used: the labels come from the table and the selection from
// the item's own value.
void RPXSLFORenderer::WriteRadioButtons(RPObjectRecord* object, RPCellStyle& style, const std::u16string& /*text*/) {
  RPColumnPart& column = object->KindPart<RPColumnPart>();
  const std::uint32_t flags = rpWebEditStyle(*instance_, column);
  const bool leftText = (flags & radio_flags::kLeftText) != 0;
  const bool threeD = (flags & radio_flags::kThreeD) != 0;
  const bool scaled = (flags & radio_flags::kScale) != 0;
  const std::int32_t markSize = RPXSLFO::TextHeight(style, threeD, scaled);
  const RPCodeTable* codes = rpWebCodeTable(*instance_, column);
  // Without entries there is nothing to choose from, and the cell stays empty.
  if (codes == nullptr || codes->entries.empty()) return;
  const auto count = static_cast<std::int32_t>(codes->entries.size());
  // The entry whose data value is the item's is selected, as the painter selects it.
  const std::optional<std::u16string> item = rpColumnItemText(*instance_, column.column, ShownRow(*object));
  // A null item is handed on as no value, which keeps it apart from an empty string.
  const std::int32_t selected =
      rpRadioCurrentIndex(*codes, item ? std::optional<std::u16string_view>(*item) : std::nullopt);
  // A limit below 1 counts as one entry a line.
  const std::int32_t perLine = std::max<std::int32_t>(column.limit, 1);
  // The entry lambda overwrites position and width in style, so the positions below are computed
  // from this copy, and the style is restored from it at the end.
  const RPCellStyle cell = style;
  auto entry = [&](std::int32_t i, std::int32_t left, std::int32_t top, std::int32_t width, bool mark) {
    const RPCodeTableEntry& e = codes->entries[static_cast<std::size_t>(i)];
    style.x = left;
    style.y = top;
    style.width = width;
    writer_->OpenBlockContainer(&style);
    if (mark) {
      writer_->RadioButton(style, i == selected, threeD, scaled);
    } else {
      writer_->Block(Caption(e.display), style, 0, RPXSLFOText::Caption);
    }
    writer_->CloseBlockContainer();
  };
  // Where mark and label of an entry stand: in one line each, or in the painter's grid of columns, filled from top
  // to bottom and then left to right.
  const platform::Rect box{cell.x, cell.y, cell.x + std::max(cell.width, 0), cell.y + std::max(cell.height, 0)};
  const RPRadioGrid grid = rpRadioButtonGrid(count, perLine, box);
  for (std::int32_t i = 0; i < count; ++i) {
    // With one entry a line the tops follow from the mark size plus the gap: a cell at 200 with
    // marks of 150 has its entries at 200, 450 and 700, whatever its height. With more a line, the
    // grid's box replaces position and width.
    std::int32_t left = cell.x, top = cell.y + i * (markSize + kMarkGap), width = cell.width;
    if (perLine > 1) {
      const platform::Rect at = rpRadioButtonBox(grid, i);
      left = at.left;
      top = at.top;
      width = at.Width();
    }
    // Mark and gap take a fixed part and the label the rest: a width of 1000 with marks of 150
    // leaves 750. A narrow cell gives a label of width 0, never a negative one.
    const std::int32_t labelWidth = std::max(width - markSize - kMarkGap, 0);
    if (leftText) {
      entry(i, left, top, labelWidth, false);
      entry(i, left + labelWidth, top, markSize + kMarkGap, true);
    } else {
      entry(i, left, top, markSize + kMarkGap, true);
      entry(i, left + markSize + kMarkGap, top, labelWidth, false);
    }
  }
  style = cell;
}

// Writes label and mark into two neighbouring containers, in the order the text side asks for.
// Unlike WriteRadioButtons it does not restore the style, which is left with the position and
// width of the second container, so the next object needs a layout of its own.
void RPXSLFORenderer::WriteCheckBox(RPObjectRecord* object, RPCellStyle& style) {
  RPColumnPart& column = object->KindPart<RPColumnPart>();
  const std::uint32_t flags = rpWebEditStyle(*instance_, column);
  const bool leftText = (flags & kCheckBoxLeftText) != 0;
  const bool threeD = (flags & kCheckBoxThreeD) != 0;
  const bool scaled = (flags & kCheckBoxScale) != 0;
  const std::int32_t markSize = RPXSLFO::TextHeight(style, threeD, scaled);
  const RPColumnCheckBoxRecord* box = column.styleRecord.checkBox.get();
  const std::u16string label = Caption(box != nullptr && box->text ? *box->text : std::u16string());
  const std::optional<std::u16string> item = rpColumnItemText(*instance_, column.column, ShownRow(*object));
  // Checked only when an on value is defined and the item equals it exactly. A null item or any
  // other value leaves the box unchecked.
  const bool checked = box != nullptr && box->on && item && *item == *box->on;
  const std::int32_t width = style.width;
  // Opened before the width is reduced, so the first container spans the whole cell.
  writer_->OpenBlockContainer(&style);
  std::int32_t offset = 0;
  if (leftText) {
    style.width = std::max(width - markSize - kMarkGap, 0);
    writer_->Block(label, style, 0, RPXSLFOText::Caption);
    offset = style.width;
  } else {
    writer_->CheckBox(style, checked, threeD, scaled);
    offset = markSize + kMarkGap;
  }
  // The second container starts where the first part ends. With a width of 1000 and a mark of 150,
  // a label on the right moves by 250 and gets 750; with the text on the left it is the mark that
  // moves by 750 and gets 250.
  style.x += offset;
  style.width = leftText ? markSize + kMarkGap : std::max(width - offset, 0);
  writer_->CloseBlockContainer();
  writer_->OpenBlockContainer(&style);
  if (leftText) {
    writer_->CheckBox(style, checked, threeD, scaled);
  } else {
    writer_->Block(label, style, 0, RPXSLFOText::Caption);
  }
  writer_->CloseBlockContainer();
  writer_->NewLine();
}

void RPXSLFORenderer::WritePicture(RPCellStyle& style, const std::u16string& fileName) {
  // Pictures stand in the flow: each is placed below what the flow holds before it.
  style.y -= flowY_;
  // The height goes before the width in this call.
  writer_->Picture(fileName, style.height, style.width, &style);
  flowY_ += style.y + style.height;
  // In grid styles the flow is moved 40 further after each picture, which the next picture's
  // distance takes into account.
  if (rpIsGridStyle(*instance_)) flowY_ += 40;
}

// Takes the first form that applies: the standard picture of the action, the button's own picture
// file, or a button with its caption. Action 4 with the default picture gives PageNext.gif; an
// action without a name here skips that form even when the default picture is asked for.
void RPXSLFORenderer::WriteButton(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text) {
  RPButtonPart& button = object->KindPart<RPButtonPart>();
  const std::int32_t action = Evaluate(button.action.get());
  const char16_t* name = nullptr;
  switch (action) {
    case 1:
    case 2:
      name = u"Retrieve";
      break;
    case 4:
      name = u"PageNext";
      break;
    case 5:
      name = u"PagePrior";
      break;
    case 6:
      name = u"PageFirst";
      break;
    case 7:
      name = u"PageLast";
      break;
    default:
      break;
  }
  const std::u16string fileName =
      button.fileName != nullptr ? std::u16string(rpEvalStrAttr(*instance_, button.fileName.get()).View()) : u"";
  if (name != nullptr && button.defaultPicture != 0) {
    writer_->PictureButton(std::u16string(name) + u".gif", &style);
  } else if (!fileName.empty()) {
    writer_->PictureButton(fileName, &style);
  } else {
    writer_->Button(Caption(text), style);
  }
}

void RPXSLFORenderer::WriteLine(RPCellStyle& style) {
  // Keeps the container from filling the line's rectangle with a background. The flag is not put
  // back, so it stays set in the caller's style.
  style.transparentBackground = true;
  writer_->OpenBlockContainer(&style, false);
  writer_->Line(&style);
  writer_->CloseBlockContainer();
}

}  // namespace rp

namespace rp {

// Builds the id in a shared buffer, so the reference holds only until the next call. Objects of
// the detail band are written once for each row and get the row number to tell them apart: a
// column "price" in row 5 becomes "price_5". Objects without a name share "no_name".
const std::u16string& RPXSLFORenderer::ElementId(RPObjectRecord* object) {
  idBuffer_ = object != nullptr && !object->name.empty() ? object->name : std::u16string(u"no_name");
  if (object != nullptr && instance_ != nullptr && object->band != nullptr && object->band == instance_->detail.get()) {
    const std::string row = fmt::format("_{}", currentRow_);
    idBuffer_.append(row.begin(), row.end());
  }
  return idBuffer_;
}

// Sorts an object by its band: 0 for the detail, 1 for headers, background and foreground, 2 for
// the footer, 3 for the summary. Any other band, and an object without one, gives 4. Bands are
// told apart by address, so the object must belong to this instance.
std::int32_t RPXSLFORenderer::BandClass(const RPObjectRecord* object) const {
  const RPBandRecord* band = object != nullptr ? object->band : nullptr;
  if (band == nullptr || instance_ == nullptr) return 4;
  const RPInstance& in = *instance_;
  if (band == in.detail.get()) return 0;
  if (band == in.background.get() || band == in.foreground.get()) return 1;
  for (const auto& header : in.headers) {
    if (band == header.get()) return 1;
  }
  if (band == in.footer.get()) return 2;
  if (band == in.summary.get()) return 3;
  return 4;
}

// A read-only column is plain text. Otherwise a code table with entries gives the framed form, and
// an empty or missing one falls back to the ordinary edit field.
void RPXSLFORenderer::WriteCodeTableColumn(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text) {
  if (style.readOnly) {
    WriteTextBlock(style, text, false, RPXSLFOText::Data);
    return;
  }
  const RPCodeTable* codes = rpWebCodeTable(*instance_, object->KindPart<RPColumnPart>());
  if (codes != nullptr && !codes->entries.empty()) {
    writer_->FramedTextAlt(text, style);
  } else {
    WriteEditColumn(object, style, text);
  }
}

void RPXSLFORenderer::WriteChildColumn(RPObjectRecord* /*object*/, RPCellStyle& style, const std::u16string& text) {
  if (style.readOnly) {
    WriteTextBlock(style, text, false, RPXSLFOText::Data);
  } else {
    writer_->FramedTextAlt(text, style);
  }
}

void RPXSLFORenderer::WriteInputBox(RPObjectRecord* /*object*/, RPCellStyle& style, const std::u16string& text) {
  writer_->FramedText(text, style);
}

void RPXSLFORenderer::WriteEditColumn(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text) {
  WriteField(object, style, text, true);
}

void RPXSLFORenderer::WriteEditText(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text) {
  WriteField(object, style, text, false);
}

// Shared by WriteEditColumn and WriteEditText, which differ only in whether a password style is
// honoured. For an object that is no column the flags stay 0, so it is never masked and a tall
// field wraps.
void RPXSLFORenderer::WriteField(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text,
                                 bool maskable) {
  std::uint32_t flags = 0;
  if (object != nullptr && object->kind == ObjectKind::Column && object->part != nullptr) {
    flags = rpWebEditStyle(*instance_, object->KindPart<RPColumnPart>());
  }
  // A password stays hidden in every form the field takes.
  const bool password = maskable && (flags & kStyleMask) == kEdit && (flags & kEditPassword) != 0;
  // Two lines or more of the font: a block that wraps unless the field scrolls sideways.
  if (style.fontHeight > 0 && style.height >= 2 * style.fontHeight) {
    writer_->OpenTextBlock(0, (flags & kEditAutoHScroll) == 0, &style);
    // The text block has no masked form, so the masking is done here; the single-line form below
    // hands the text unmasked to MaskedText.
    writer_->Text(password ? rpMaskPassword(text) : text, 0, RPXSLFOText::Data);
    writer_->CloseTextBlock();
  } else if (password) {
    writer_->MaskedText(text, style);
  } else {
    writer_->FramedText(text, style);
  }
}

void RPXSLFORenderer::WritePictureAlt(RPObjectRecord* /*object*/, RPCellStyle& style, const std::u16string& text) {
  WritePicture(style, text);
}

// Both literal writers leave the quoting to RPClientRowData, so a value is written here just as it
// is in the client's row data.
void RPXSLFORenderer::AppendEscapedLiteral(std::u16string& buffer, std::u16string_view text) {
  RPClientRowData::WriteContextText(buffer, text);
}

void RPXSLFORenderer::AppendValueLiteral(std::u16string& buffer, std::int16_t column, const RPItemValue& value,
                                         const RPTableRecord& table) {
  RPClientRowData::WriteContextItem(buffer, table, column, value);
}

}  // namespace rp
