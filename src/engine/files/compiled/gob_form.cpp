// Object records in the compiled form: the chain of a band's records, the part every kind shares (bytes 0 to 87)
// and each kind's own part from byte 88 on.

#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/files/compiled/record_forms.h"
#include "engine/gobs/bitmap_gob.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/graph_gob.h"
#include "engine/gobs/group_box_gob.h"
#include "engine/gobs/ink_picture_gob.h"
#include "engine/gobs/line_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/ole_gob.h"
#include "engine/gobs/report_gob.h"
#include "engine/gobs/shape_gob.h"
#include "engine/gobs/table_blob_gob.h"
#include "engine/gobs/text_gob.h"

namespace rp {

namespace {

// Moves the objects of a band between memory and fixed-offset records, mostly with one template
// for both directions: the archive's kReading decides which way a field goes. rpWriteObjectChain
// and rpReadObjectChain walk a band's objects, pass each through CommonPart and then KindPart, and
// keep the links between the records and the band's first and last numbers. KindPart picks the
// layout by object kind. Fonts, links and sub-records go to blocks of their own, referred to by
// number, where 0 means none. Bad counts, links or kinds throw RPFormError.
constexpr std::size_t kFirstObjectAt = 96, kLastObjectAt = 100;
// FontField uses the first 48 bytes, twelve 4-byte attributes; the last 12 bytes of the block are
// not touched by it.
constexpr std::size_t kFontBlockSize = 60;
constexpr std::uint32_t kEditMaskSpin = edit_options::kMaskSpin, kEditMaskCalendar = edit_options::kMaskCalendar;

template <class Archive>
using ArchiveOf = std::remove_reference_t<Archive>;

// ---- Attribute parts ----

template <class Archive>
void FontField(Archive& a, std::size_t at, std::shared_ptr<RPFontRecord>& font) {
  // The order of this array is the stored layout: value i sits at byte 4 * i, so charset is at 0,
  // weight at 28 and escapement at 44. Both directions run the same list, so a change here changes
  // what existing forms mean.
  auto fields = [](auto& block, RPFontRecord& f) {
    AttrRef* values[] = {&f.charset,       &f.face,   &f.family, &f.height,    &f.italic,      &f.pitch,
                         &f.strikethrough, &f.weight, &f.width,  &f.underline, &f.orientation, &f.escapement};
    for (std::size_t i = 0; i < std::size(values); ++i) block.Attr(4 * i, *values[i]);
  };
  if constexpr (Archive::kReading) {
    const std::uint32_t number = a.Number(at);
    font.reset();
    if (number == 0) return;
    RPBinReader& reader = a.Reader();
    // Several objects may name one font block. The first one builds the record and enters it in
    // reader.shared; a later one receives the same record and marks it shared. The lookup has to
    // come before TakeOnce, which claims a block for a single use and would refuse the second
    // object.
    if (const auto known = reader.shared.find(number); known != reader.shared.end()) {
      font = std::static_pointer_cast<RPFontRecord>(known->second);
      font->shared = true;
      return;
    }
    reader.TakeOnce(number);
    RPFieldReader block(reader, number, kFontBlockSize);
    font = std::make_shared<RPFontRecord>();
    fields(block, *font);
    // The block holds attribute values and nothing of a live font, so the record is flagged to be
    // made anew. Entering it in the map under its block number is what lets the next object with
    // that number share it.
    font->recreate = true;
    reader.shared[number] = font;
  } else {
    if (!font) {
      a.Number(at, 0);
      return;
    }
    RPBinWriter& writer = a.Writer();
    // Find gives 0 for a font that has no block yet. The first owner registers and fills one; a
    // further owner of the same record just stores the same number. Two texts with one font
    // therefore cost one 60-byte block, and the reader joins them again.
    std::uint32_t number = writer.Find(font.get());
    if (number == 0) {
      number = writer.Register(font.get(), kFontBlockSize);
      RPFieldWriter block(writer, number);
      fields(block, *font);
    }
    a.Number(at, number);
  }
}

// The background part: the mode and the twelve values, then nine reserved words (88 bytes in the record).
template <class Archive>
void BackgroundPart(Archive& a, std::size_t at, RPGobBackground& b) {
  // The part uses 52 of its 88 bytes: the mode at +0 and the holders from +4 to +48. With `at` =
  // 92 the last value lies at 140, yet the next field of a text-bearing record starts at 92 + 88 =
  // 180.
  a.Attr(at, b.mode);
  const auto brush = rpBrushAndGradientHolders(b);
  for (std::size_t i = 0; i < brush.size(); ++i) a.Attr(at + 4 + 4 * i, *brush[i]);
}

template <class Archive>
void EffectsPart(Archive& a, std::size_t at, RPEffectsPart& e) {
  // Transparency, then blur; blur is stored first.
  a.Attr(at + 4, e.blur);
  a.Attr(at, e.transparency);
}

// The three values take 12 bytes of a 20-byte slot: whatever follows a pen starts 20 bytes on, at
// 108 after 88 in a shape and at 196 after 176 in a line. A read pen is flagged for recreation
// because just its values travel.
template <class Archive>
void PenPart(Archive& a, std::size_t at, RPPenPart& p) {
  a.Attr(at, p.style);
  a.Attr(at + 4, p.width);
  a.Attr(at + 8, p.colour);
  if constexpr (Archive::kReading) p.recreate = true;
}

// Takes 8 bytes of a 16-byte slot; in a shape the brush starts at 108 and the background at 124.
// As with the pen, reading flags the brush to be made anew.
template <class Archive>
void BrushPart(Archive& a, std::size_t at, RPBrushPart& b) {
  a.Attr(at, b.hatch);
  a.Attr(at + 4, b.colour);
  if constexpr (Archive::kReading) b.recreate = true;
}

// The accessible name and description, then the role, at `at`.
template <class Archive, class Part>
void AccessibilityFields(Archive& a, std::size_t at, Part& p) {
  a.Attr(at, p.accessibleName);
  a.Attr(at + 4, p.accessibleDescription);
  a.Int32(at + 8, p.accessibleRole);
}

// The HTML link block: link, target, arguments text, 16-bit count, 2 bytes, then count {name text, value}.
template <class Archive>
void HtmlLinkField(Archive& a, std::size_t at, std::unique_ptr<RPHtmlLink>& link) {
  if constexpr (Archive::kReading) {
    const std::uint32_t number = a.Number(at);
    link.reset();
    if (number == 0) return;
    RPBinReader& reader = a.Reader();
    reader.TakeOnce(number);
    RPFieldReader block(reader, number, 16);
    const std::int16_t count = block.Get16(12);
    // The negative test comes first, because the cast to an unsigned size would turn -1 into a
    // huge number. A link with 2 pairs needs 16 + 8 * 2 = 32 bytes, with names at 16 and 24 and
    // values at 20 and 28. A longer block is accepted.
    if (count < 0 || block.Size() < 16 + 8 * static_cast<std::size_t>(count)) throw RPFormError{};
    link = std::make_unique<RPHtmlLink>();
    block.Attr(0, link->link);
    block.Attr(4, link->target);
    block.Text(8, link->arguments);
    block.Bool16(14, link->hasArguments);
    link->pairs.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < link->pairs.size(); ++i) {
      block.Text(16 + 8 * i, link->pairs[i].first);
      block.Attr(20 + 8 * i, link->pairs[i].second);
    }
  } else {
    if (!link) {
      a.Number(at, 0);
      return;
    }
    // The count is stored as a signed 16-bit number, so 32767 is the largest that survives. One
    // more would be written as a negative count, which the reading branch refuses; the writer
    // gives up here instead.
    if (link->pairs.size() > 32767) throw RPFormError{};
    RPBinWriter& writer = a.Writer();
    const std::uint32_t number = writer.Register(link.get(), 16 + 8 * link->pairs.size());
    RPFieldWriter block(writer, number);
    block.Attr(0, link->link);
    block.Attr(4, link->target);
    block.Text(8, link->arguments);
    auto count = static_cast<std::int16_t>(link->pairs.size());
    block.Int16(12, count);
    block.Bool16(14, link->hasArguments);
    for (std::size_t i = 0; i < link->pairs.size(); ++i) {
      block.Text(16 + 8 * i, link->pairs[i].first);
      block.Attr(20 + 8 * i, link->pairs[i].second);
    }
    a.Number(at, number);
  }
}

// Font, background, colour and effects at 88, 92, 180 and 184: the text-bearing kinds begin so.
template <class Archive, class Part>
void TextBearingHead(Archive& a, Part& p) {
  // The head ends at byte 191: the background runs from 92 to 179, the colour follows at 180 and
  // the two effect words at 184 and 188. This is why the kinds that use it place their own values
  // from 192 on, or from 196 in a group box.
  FontField(a, 88, p.font);
  BackgroundPart(a, 92, p.background);
  a.Attr(180, p.colour);
  EffectsPart(a, 184, p.effects);
}

// ---- Kind parts ----

template <class Archive>
void ColumnStyleRecord(Archive& a, RPColumnPart& p) {
  RPColumnStyleRecords& r = p.styleRecord;
  // The styles share one block number at 256, and nothing in the block tells its layout. Just the
  // edit style does, so ColumnPart has to pass the style word at 232 through the archive before it
  // calls this function; otherwise a reader would choose the branch from the style of a fresh
  // record.
  switch (p.Style()) {
    case EditStyle::Ddrp:
      // The fourth argument is the block size. Three 4-byte texts and two 16-bit numbers use 16 of
      // these 20 bytes.
      rpOwnedField(a, 256, r.ddrp, 20, [](auto& b, RPColumnDdrpRecord& d) {
        b.OptText(0, d.name);
        b.OptText(4, d.displayColumn);
        b.OptText(8, d.dataColumn);
        b.Int16(12, d.percentWidth);
        b.Int16(14, d.lines);
      });
      break;
    case EditStyle::Edit:
      rpOwnedField(a, 256, r.edit, 8, [](auto& b, RPColumnEditRecord& e) {
        b.Attr(0, e.format);
        b.Int32(4, e.focusRectangle);
      });
      break;
    case EditStyle::RichEdit:
      rpOwnedField(a, 256, r.richEdit, 2, [](auto& b, RPColumnRichEditRecord& e) { b.Int16(0, e.focusRectangle); });
      break;
    case EditStyle::InkEdit:
      rpOwnedField(a, 256, r.inkEdit, 16, [](auto& b, RPColumnInkEditRecord& e) {
        b.OptText(0, e.factoid);
        b.Int32(4, e.recognitionTimer);
        b.Int16(8, e.inkMode);
        b.Int16(10, e.zoomFactor);
        b.Int32(12, e.flags);
      });
      break;
    case EditStyle::EditMask:
      rpOwnedField(a, 256, r.editMask, 36, [](auto& b, RPColumnEditMaskRecord& e) {
        b.Attr(0, e.mask);
        b.OptText(4, e.spinRange);
        b.Int16(8, e.focusRectangle);
        b.Int16(10, e.spinIncrement);
        b.Int32(12, e.textColour);
        b.Int32(16, e.titleTextColour);
        b.Int32(20, e.trailingTextColour);
        b.Int32(24, e.backColour);
        b.Int32(28, e.titleBackColour);
        b.Int32(32, e.calendarFlags);
      });
      break;
    case EditStyle::CheckBox:
      rpOwnedField(a, 256, r.checkBox, 16, [](auto& b, RPColumnCheckBoxRecord& c) {
        b.OptText(0, c.text);
        b.OptText(4, c.on);
        b.OptText(8, c.off);
        b.OptText(12, c.other);
      });
      break;
    default:  // drop-down list boxes and radio buttons have no sub-record
      // A writer stores 0 here. A reader leaves the word alone, so a number found in it for such a
      // style is neither followed nor claimed.
      if constexpr (!Archive::kReading) a.Number(256, 0);
      break;
  }
}

template <class Archive>
void ColumnPart(Archive& a, RPColumnPart& p) {
  TextBearingHead(a, p);
  AttrRef* values[] = {&p.x, &p.y, &p.height, &p.width, &p.alignment, &p.border, &p.format, &p.protect};
  // Eight words from 192 to 220, which brings the next field to 224. An extra entry would run into
  // rowInDetail.
  for (std::size_t i = 0; i < std::size(values); ++i) a.Attr(192 + 4 * i, *values[i]);
  a.Int32(224, p.rowInDetail);
  a.Int16(228, p.column);
  a.Int16(230, p.tabSequence);
  a.Int32(232, p.editStyle);
  HtmlLinkField(a, 236, p.htmlLink);
  a.Attr(240, p.valueIsHtml);
  a.Attr(244, p.appendedHtml);
  a.OptText(252, p.editName);
  ColumnStyleRecord(a, p);
  a.Int16(260, p.limit);
  std::int16_t noEntry = -1;  // the control's column table is made with the window
  // A form is written with -1 here. On reading, the stored number lands in the local and is
  // dropped, so no value in this place can reach the column.
  a.Int16(262, noEntry);
  a.Int16(264, p.imeMode);
  a.Int16(270, p.accelerator);
  a.Flags(276, p.columnFlags);
  AccessibilityFields(a, 280, p);
  // Only an ink-edit column stores its ink block; any other stores 0, and reads back without one.
  if (p.HasStyle(EditStyle::InkEdit)) {
    rpOwnedField(a, 292, p.ink, 20, [](auto& b, RPColumnInk& ink) {
      b.Int32(0, ink.colour);
      b.Int32(4, ink.height);
      b.Int32(8, ink.width);
      b.Int16(12, ink.penTip);
      b.Int16(14, ink.transparency);
      b.Int16(16, ink.rasterOperation);
      b.Int16(18, ink.flags);
    });
  } else if constexpr (!Archive::kReading) {
    a.Number(292, 0);
  }
  if constexpr (Archive::kReading) {
    // After reading, an edit mask has at most one of the two options: when a form carries both
    // bits, spin wins and the calendar bit is cleared. The other bits of the style word stay as
    // they were.
    if (p.HasStyle(EditStyle::EditMask) && (p.editStyle & kEditMaskSpin) != 0) p.editStyle &= ~kEditMaskCalendar;
    // The test can be made this early because rpBinReadInstance takes the column count from the
    // table block before it reads the bands; the table itself follows later.
    a.Reader().CheckColumn(p.column, 1);
  }
}

template <class Archive>
void TextPart(Archive& a, RPTextPart& p) {
  TextBearingHead(a, p);
  // The order of the common values differs between kinds: here alignment and border come before
  // the position, while a column and a compute put them behind the size. Making the arrays look
  // alike would move stored fields.
  AttrRef* values[] = {&p.alignment, &p.border, &p.x, &p.y, &p.height, &p.width, &p.text};
  for (std::size_t i = 0; i < std::size(values); ++i) a.Attr(192 + 4 * i, *values[i]);
  HtmlLinkField(a, 220, p.htmlLink);
  a.Attr(224, p.valueIsHtml);
  a.Attr(228, p.appendedHtml);
  AccessibilityFields(a, 232, p);
}

template <class Archive>
void ComputePart(Archive& a, RPComputePart& p) {
  TextBearingHead(a, p);
  // Eight words from 192 to 220, with the expression at 212. The words at 236 and the two bytes at
  // 246 are not used by this part, so the offsets further down do not follow on without gaps.
  AttrRef* values[] = {&p.x, &p.y, &p.height, &p.width, &p.format, &p.expression, &p.alignment, &p.border};
  for (std::size_t i = 0; i < std::size(values); ++i) a.Attr(192 + 4 * i, *values[i]);
  HtmlLinkField(a, 224, p.htmlLink);
  a.Attr(228, p.valueIsHtml);
  a.Attr(232, p.appendedHtml);
  a.Int16(240, p.sequence);
  a.Bool16(242, p.crosstabRepeat);
  a.Bool16(244, p.lineRemove);
  a.Bool16(248, p.multiline);
  AccessibilityFields(a, 252, p);
}

template <class Archive>
void ButtonPart(Archive& a, RPButtonPart& p) {
  TextBearingHead(a, p);
  // Thirteen words from 192 to 240; the page is the last. They end just before the picture word at
  // 244, so the array has no room to grow.
  AttrRef* values[] = {&p.action, &p.border, &p.vTextAlign, &p.hTextAlign,        &p.fileName, &p.x,   &p.y,
                       &p.height, &p.width,  &p.text,       &p.transparentColour, &p.rotation, &p.page};
  for (std::size_t i = 0; i < std::size(values); ++i) a.Attr(192 + 4 * i, *values[i]);
  // 244 is the loaded picture: stored as 0.
  bool defaultPicture = p.defaultPicture != 0, suppressEvents = p.suppressEvents != 0, enabled = p.enabled != 0;
  // The three switches are numbers in memory but single bits of one 16-bit word here. They pass
  // through bools, so a non-zero value is stored as a set bit and comes back as exactly 1. With
  // the default picture and enabled on and events not suppressed, the bits are 0x0080 + 0x0020 =
  // 0x00A0.
  a.Bit16(248, 0x0080, defaultPicture);
  a.Bit16(248, 0x0040, suppressEvents);
  a.Bit16(248, 0x0020, enabled);
  if constexpr (Archive::kReading) {
    p.defaultPicture = defaultPicture ? 1 : 0;
    p.suppressEvents = suppressEvents ? 1 : 0;
    p.enabled = enabled ? 1 : 0;
  }
  AccessibilityFields(a, 256, p);
}

template <class Archive>
void BitmapPart(Archive& a, RPBitmapPart& p) {
  // Nine words from 88 to 120. A bitmap has no text-bearing head, so its values begin right after
  // the common part.
  AttrRef* values[] = {&p.filename, &p.x,      &p.y,      &p.height,           &p.width,
                       &p.stretch,  &p.invert, &p.border, &p.transparentColour};
  for (std::size_t i = 0; i < std::size(values); ++i) a.Attr(88 + 4 * i, *values[i]);
  EffectsPart(a, 124, p.effects);
  a.Attr(132, p.rotation);
  a.Attr(136, p.page);
  // 140 is the loaded picture: stored as 0.
  HtmlLinkField(a, 144, p.htmlLink);
  a.Attr(148, p.appendedHtml);
  AccessibilityFields(a, 152, p);
}

template <class Archive>
void GroupBoxPart(Archive& a, RPGroupBoxPart& p) {
  TextBearingHead(a, p);
  // The word at 192, between the head and these values, is left alone. The accessible name and
  // description are part of the array, at 220 and 224, which puts the role at 228: the same run of
  // three that AccessibilityFields would make.
  AttrRef* values[] = {
      &p.border, &p.x, &p.y, &p.height, &p.width, &p.text, &p.accessibleName, &p.accessibleDescription};
  for (std::size_t i = 0; i < std::size(values); ++i) a.Attr(196 + 4 * i, *values[i]);
  a.Int32(228, p.accessibleRole);
}

template <class Archive>
void LinePart(Archive& a, RPLinePart& p) {
  BackgroundPart(a, 88, p.background);
  PenPart(a, 176, p.pen);
  a.Attr(196, p.x1);
  a.Attr(200, p.y1);
  a.Attr(204, p.x2);
  a.Attr(208, p.y2);
}

template <class Archive>
void ShapePart(Archive& a, RPShapePart& p, bool rounded) {
  PenPart(a, 88, p.pen);
  BrushPart(a, 108, p.brush);
  BackgroundPart(a, 124, p.background);
  // The three parts before it fix the offset: 88 + 20 for the pen, + 16 for the brush, + 88 for
  // the background gives 212.
  AttrRef* values[] = {&p.x, &p.y, &p.height, &p.width};
  for (std::size_t i = 0; i < std::size(values); ++i) a.Attr(212 + 4 * i, *values[i]);
  if (rounded) {  // only the rounded rectangle's record has room for them
    a.Attr(228, p.ellipseHeight);
    a.Attr(232, p.ellipseWidth);
  }
}

// Position, size, database table and key clause at 88 to 108: the kinds that show a blob column begin so.
template <class Archive, class Part>
void BlobHead(Archive& a, Part& p) {
  a.Attr(88, p.x);
  a.Attr(92, p.y);
  a.Attr(96, p.height);
  a.Attr(100, p.width);
  a.Text(104, p.table);
  a.Text(108, p.keyClause);
}

template <class Archive>
void TableBlobPart(Archive& a, RPTableBlobPart& p) {
  BlobHead(a, p);
  a.Attr(112, p.templateFile);
  a.Attr(116, p.oleClass);
  a.Attr(120, p.clientName);
  a.Attr(124, p.border);
  a.Int16(128, p.column);
  if constexpr (Archive::kReading) a.Reader().CheckColumn(p.column);
  AccessibilityFields(a, 132, p);
}

template <class Archive>
void InkPicturePart(Archive& a, RPInkPicturePart& p) {
  BlobHead(a, p);
  a.Attr(112, p.backImage);
  a.Attr(116, p.border);
  a.Int16(120, p.column);
  if constexpr (Archive::kReading) a.Reader().CheckColumn(p.column);
  a.Int32(124, p.autoErase);
  a.Int32(128, p.backColour);
  a.Int16(132, p.collectionMode);
  a.Int16(134, p.editMode);
  // Two runs of 32-bit numbers frame the pointer and two 16-bit modes: these seven fill 136 to
  // 160, and the five ink values below fill 172 to 188, right before the pen tip at 192.
  std::int32_t* numbers[] = {&p.dynamicRendering, &p.enabled, &p.eraserWidth, &p.highContrastInk,
                             &p.inkEnabled,       &p.marginX, &p.marginY};
  for (std::size_t i = 0; i < std::size(numbers); ++i) a.Int32(136 + 4 * i, *numbers[i]);
  a.Attr(164, p.pointer);
  a.Int16(168, p.eraserMode);
  a.Int16(170, p.pictureSizeMode);
  std::int32_t* ink[] = {&p.antialiased, &p.ignorePressure, &p.inkColour, &p.inkHeight, &p.inkWidth};
  for (std::size_t i = 0; i < std::size(ink); ++i) a.Int32(172 + 4 * i, *ink[i]);
  a.Int16(192, p.penTip);
  a.Int16(194, p.transparency);
  AccessibilityFields(a, 204, p);
}

template <class Archive>
void CrosstabPart(Archive& a, RPCrosstabPart& p) {
  a.Attr(88, p.columns);
  a.Attr(92, p.rows);
  a.Attr(96, p.values);
  a.Text(100, p.sourceNames);
  a.Int32(104, p.nestBefore);
  a.Int32(108, p.nestAfter);
  a.Byte(112, p.crosstabOnly);
  a.Byte(113, p.dynamic);
  AccessibilityFields(a, 116, p);
}

// A display part of a graph: 21 words, of which 12 to 14 hold no attribute.
template <class Archive>
void GraphDispPart(Archive& a, std::size_t at, RPGraphDispPart& d) {
  AttrRef* first[] = {&d.charset,       &d.face,   &d.family, &d.height,    &d.italic,      &d.pitch,
                      &d.strikethrough, &d.weight, &d.width,  &d.underline, &d.orientation, &d.escapement};
  // The first twelve words fill bytes 0 to 44 in the same order as a font block. Words 12 to 14
  // (48 to 56) are stepped over, and the other six fill 60 to 80. That makes 84 bytes, the step
  // GraphPart takes per display part.
  for (std::size_t i = 0; i < std::size(first); ++i) a.Attr(at + 4 * i, *first[i]);
  AttrRef* rest[] = {&d.backColour, &d.textColour, &d.alignment, &d.format, &d.autosize, &d.displayExpression};
  for (std::size_t i = 0; i < std::size(rest); ++i) a.Attr(at + 60 + 4 * i, *rest[i]);
}

template <class Archive>
void GraphPart(Archive& a, RPGraphPart& p) {
  AttrRef* head[] = {
      &p.graphType,    &p.x,        &p.y,          &p.height,   &p.width,        &p.colour, &p.backColour,
      &p.shadeColour,  &p.series,   &p.seriesSort, &p.category, &p.categorySort, &p.values, &p.title,
      &p.plotNullData, &p.render3d, &p.border};
  // From here the offset is counted rather than written out. The 17 head words take it from 88 to
  // 156, then come the axis values, seven single words, the display parts at 84 bytes each and six
  // closing words. A value added to any of these arrays moves everything behind it.
  std::size_t at = 88;
  for (AttrRef* value : head) {
    a.Attr(at, *value);
    at += 4;
  }
  for (RPGraphAxis* axis : {&p.categoryAxis, &p.seriesAxis, &p.valuesAxis}) {
    for (AttrRef& value : axis->values) {
      a.Attr(at, value);
      at += 4;
    }
  }
  for (AttrRef* value :
       {&p.perspective, &p.rotation, &p.elevation, &p.depth, &p.spacing, &p.overlapPercent, &p.legend}) {
    a.Attr(at, *value);
    at += 4;
  }
  for (RPGraphDispPart& display : p.display) {
    GraphDispPart(a, at, display);
    at += 84;
  }
  a.Int32(at, p.firstAggregate);
  a.Int32(at + 4, p.endAggregate);
  a.Int32(at + 8, p.range);
  a.Attr(at + 12, p.accessibleName);
  a.Attr(at + 16, p.accessibleDescription);
  a.Int32(at + 20, p.accessibleRole);
}

template <class Archive>
void OlePart(Archive& a, RPOlePart& p) {
  a.Attr(88, p.x);
  a.Attr(92, p.y);
  a.Attr(96, p.height);
  a.Attr(100, p.width);
  a.Attr(104, p.border);
  a.Attr(108, p.groupBy);
  a.Attr(112, p.target);
  // 116 stored data, 120 self, 124 instance: run time, stored as 0.
  a.Int32(128, p.activation);
  a.Int32(132, p.displayType);
  a.Int32(136, p.contentsAllowed);
  a.Int32(140, p.linkUpdateOptions);
  a.Int32(144, p.binaryIndex);
  a.Int32(148, p.dragTarget);  // a reserved word
  // The slice of the object aggregate list that the targets took: first (unsigned) and end, 16 bits each. Images
  // written before the targets bound their aggregates hold zeros here, an empty slice.
  std::uint16_t firstAggregate = static_cast<std::uint16_t>(p.firstAggregate);
  std::int16_t endAggregate = static_cast<std::int16_t>(p.endAggregate);
  a.Int16(152, firstAggregate);
  a.Int16(154, endAggregate);
  if constexpr (Archive::kReading) {
    p.firstAggregate = firstAggregate;
    // An end of 0 or below is taken as an empty slice that ends where it starts: first 3 and end 0
    // read back as 3 and 3, first 3 and end 5 stay as they are. The end is thus not left at 0
    // below a larger first.
    p.endAggregate = endAggregate > 0 ? static_cast<std::uint32_t>(endAggregate) : firstAggregate;
  }
  // 156 server-object count and 160 table: run time, stored as 0.
  a.Int16(164, p.range);
  // Works on a copy, so that a write leaves the passing states Releasing and Painting out of the
  // stored word without clearing them in the object being written.
  FlagWord<OleState, std::uint16_t> stored = p.state;
  stored.Clear(OleState::Releasing);
  stored.Clear(OleState::Painting);
  a.Flags(166, stored);
  if constexpr (Archive::kReading) p.state = stored;
  a.Text(168, p.clientName);
  a.Int16(176, p.type);
  AccessibilityFields(a, 180, p);
}

// The OLE object's stored data: block `binaryindex` of the data blocks {32-bit length; bytes} that travel beside
// the form. Every length is checked against what is left; a bad length or index refuses the form.
void LoadOleData(RPBinReader& reader, RPOlePart& p) {
  // Old data is dropped first, so the early return leaves the object without any. An index of 0 or
  // below names no data, and a form that came without companion data is accepted: the object is
  // then just empty.
  p.storedData.clear();
  if (p.binaryIndex <= 0 || reader.companion.empty()) return;
  std::string_view data = reader.companion;
  // Indexes count from 1, and each pass steps over one block. With lengths 10 and 5 and index 2,
  // the first pass skips 4 + 10 bytes, the second reads the length at 14 and copies 5 bytes from
  // 18. An index past the last block runs out of data and throws at the length test, which also
  // ends the loop.
  for (std::int32_t i = 1;; ++i) {
    if (data.size() < 4) throw RPFormError{};
    std::uint32_t length = 0;
    std::memcpy(&length, data.data(), 4);
    if (reader.Swap()) length = __builtin_bswap32(length);
    data.remove_prefix(4);
    // Checked before the copy and before the skip, since both trust the length. A length equal to
    // what is left is valid: it is the last block.
    if (length > data.size()) throw RPFormError{};
    if (i == p.binaryIndex) {
      p.storedData.assign(data.begin(), data.begin() + length);
      return;
    }
    data.remove_prefix(length);
  }
}

template <class Archive>
void ReportPart(Archive& a, RPReportPart& p) {
  a.Attr(88, p.x);
  a.Attr(92, p.y);
  a.Attr(96, p.height);
  a.Attr(100, p.width);
  a.Attr(104, p.border);
  a.Text(108, p.criteria);
  a.Text(112, p.dataObject);
  std::int32_t creatingRow = 0;  // run time
  a.Int32(116, creatingRow);
  // The nest arguments: a 16-bit count in the first word, then the arguments.
  if constexpr (Archive::kReading) {
    // The list is optional, and having none differs from having an empty one. None is stored as
    // number 0; an empty one gets a 4-byte block with count 0 and comes back as a present list of
    // size 0. Three arguments need 4 + 4 * 3 = 16 bytes.
    p.nestArguments.reset();
    if (const std::uint32_t number = a.Number(120)) {
      a.Reader().TakeOnce(number);
      RPFieldReader list(a.Reader(), number, 4);
      const std::int16_t count = list.Get16(0);
      if (count < 0 || list.Size() < 4 + 4 * static_cast<std::size_t>(count)) throw RPFormError{};
      p.nestArguments.emplace(static_cast<std::size_t>(count));
      for (std::size_t i = 0; i < p.nestArguments->size(); ++i) list.Attr(4 + 4 * i, (*p.nestArguments)[i]);
    }
  } else {
    if (p.nestArguments) {
      if (p.nestArguments->size() > 32767) throw RPFormError{};
      const std::uint32_t number = a.Writer().Register(&*p.nestArguments, 4 + 4 * p.nestArguments->size());
      RPFieldWriter list(a.Writer(), number);
      auto count = static_cast<std::int16_t>(p.nestArguments->size());
      list.Int16(0, count);
      for (std::size_t i = 0; i < p.nestArguments->size(); ++i) list.Attr(4 + 4 * i, (*p.nestArguments)[i]);
      a.Number(120, number);
    } else {
      a.Number(120, 0);
    }
  }
  a.Int16(124, p.nestedNumber);
  bool newPage = p.newPage != 0, trailFooter = p.trailFooter != 0, showBackground = p.showBackground != 0;
  // The three switches share the 16-bit word at 126 and go through bools as in ButtonPart: any
  // non-zero number becomes 1 after a round trip.
  a.Bit16(126, 0x8000, newPage);
  a.Bit16(126, 0x4000, trailFooter);
  a.Bit16(126, 0x2000, showBackground);
  if constexpr (Archive::kReading) {
    p.newPage = newPage ? 1 : 0;
    p.trailFooter = trailFooter ? 1 : 0;
    p.showBackground = showBackground ? 1 : 0;
  }
  AccessibilityFields(a, 128, p);
}

template <class Archive>
void KindPart(Archive& a, RPObjectRecord& record) {
  // Each case returns, so a kind that is not listed falls out of the switch and reaches the throw
  // below. A new object kind needs a case here as well as a table entry that gives its record
  // size.
  switch (record.kind) {
    case ObjectKind::Bitmap:
      return BitmapPart(a, record.KindPart<RPBitmapPart>());
    case ObjectKind::Column:
      return ColumnPart(a, record.KindPart<RPColumnPart>());
    case ObjectKind::Compute:
      return ComputePart(a, record.KindPart<RPComputePart>());
    case ObjectKind::Ellipse:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
      return ShapePart(a, record.KindPart<RPShapePart>(), record.kind == ObjectKind::RoundRectangle);
    case ObjectKind::Line:
      return LinePart(a, record.KindPart<RPLinePart>());
    case ObjectKind::Text:
      return TextPart(a, record.KindPart<RPTextPart>());
    case ObjectKind::TableBlob:
      return TableBlobPart(a, record.KindPart<RPTableBlobPart>());
    case ObjectKind::Graph:
      return GraphPart(a, record.KindPart<RPGraphPart>());
    case ObjectKind::Crosstab:
      return CrosstabPart(a, record.KindPart<RPCrosstabPart>());
    case ObjectKind::Report:
      return ReportPart(a, record.KindPart<RPReportPart>());
    case ObjectKind::Ole:
      OlePart(a, record.KindPart<RPOlePart>());
      // Has to follow OlePart, which has just read the binaryIndex that selects the data block.
      if constexpr (Archive::kReading) LoadOleData(a.Reader(), record.KindPart<RPOlePart>());
      return;
    case ObjectKind::Button:
      return ButtonPart(a, record.KindPart<RPButtonPart>());
    case ObjectKind::GroupBox:
      return GroupBoxPart(a, record.KindPart<RPGroupBoxPart>());
    case ObjectKind::InkPicture:
      return InkPicturePart(a, record.KindPart<RPInkPicturePart>());
  }
  throw RPFormError{};
}

// The part every kind shares: name, visible, band, tag, pointer, kind, flags and the tooltip attributes.
template <class Archive>
void CommonPart(Archive& a, RPObjectRecord& record) {
  // The chain functions, not this one, handle the numbers at 0 (next), 4 (previous) and 16 (band).
  // The thirteen tooltip words start at 36 and end at 87, so the kind part can begin at 88.
  a.Text(8, record.name);
  a.Attr(12, record.visible);
  a.Attr(20, record.tag);
  a.Attr(24, record.pointer);
  a.Int16(32, record.kind);
  a.Flags(34, record.flags);
  RPTooltipPart& t = record.tooltip;
  AttrRef* tooltip[] = {&t.enabled, &t.tip,      &t.title,        &t.isBubble,     &t.textColor,    &t.backColor,
                        &t.icon,    &t.maxWidth, &t.transparency, &t.delayVisible, &t.delayInitial, &t.hasCloseButton,
                        &t.position};
  for (std::size_t i = 0; i < std::size(tooltip); ++i) a.Attr(36 + 4 * i, *tooltip[i]);
}

// The record length depends on the kind alone and comes from the same table the reader asks, so
// both sides agree on it. A kind without a table cannot be written.
std::size_t RecordSize(ObjectKind kind) {
  const GobKindTable* table = rpGobKindTable(kind);
  if (table == nullptr) throw RPFormError{};
  return static_cast<std::size_t>(table->recordSize);
}

}  // namespace

// Links the records in both directions while writing them. With two objects in blocks 5 and 9, the
// band gets 5 as first and 9 as last, record 5 gets 9 as next, and record 9 gets 5 as previous.
// `previous` moves on just for objects that are written, so a skipped one leaves no hole in the
// chain.
void rpWriteObjectChain(RPFieldWriter& band, RPBandRecord& record) {
  RPBinWriter& writer = band.Writer();
  std::uint32_t previous = 0;
  for (const auto& object : record.objects) {
    // Label copies are made again from their sources when the object is shown; a source keeps its own visibility.
    if (object->flags.Has(ObjectFlag::LabelCopy)) continue;
    // Registering gives the object its number, which rpObjectRefField looks up later. An object
    // that was passed over above has none.
    const std::uint32_t number = writer.Register(object.get(), RecordSize(object->kind));
    RPFieldWriter a(writer, number);
    if (previous == 0) {
      band.Number(kFirstObjectAt, number);
    } else {
      RPFieldWriter(writer, previous).Number(0, number);
    }
    a.Number(4, previous);
    a.Number(16, band.Number());
    // The visible attribute in the record may stand for what is shown at the moment. Where the
    // presentation holds the object's own value, that one takes its place while CommonPart runs,
    // and the shown value is put back afterwards, so writing does not change the display.
    AttrRef* own = writer.instance != nullptr && writer.instance->presentation
                       ? writer.instance->presentation->OwnVisibility(*object)
                       : nullptr;
    if (own != nullptr) {
      AttrRef shown = object->visible;
      object->visible = *own;
      CommonPart(a, *object);
      object->visible = std::move(shown);
    } else {
      CommonPart(a, *object);
    }
    KindPart(a, *object);
    previous = number;
  }
  // Stored even for a band without objects, where it is 0. The reader compares it with the last
  // record it reached.
  band.Number(kLastObjectAt, previous);
}

void rpReadObjectChain(RPFieldReader& band, RPBandRecord& record) {
  RPBinReader& reader = band.Reader();
  std::uint32_t previous = 0;
  for (std::uint32_t number = band.Number(kFirstObjectAt); number != 0;) {
    const RPBinReader::Deeper deeper(reader);
    reader.TakeOnce(number);
    // The record's full size depends on its kind, and the kind is inside the record. This first
    // view asks for just the 88 common bytes; the second one, below, demands the full size for the
    // kind before any kind field is read.
    RPFieldReader head(reader, number, 88);
    const auto kind = static_cast<ObjectKind>(head.Get16(32));
    const GobKindTable* table = rpGobKindTable(kind);
    // A record has to point back to the one read just before it (0 for the first) and to this very
    // band. This refuses a chain that enters another band's records or starts in the middle of
    // one.
    if (table == nullptr || head.Number(4) != previous || head.Number(16) != band.Number()) throw RPFormError{};
    RPFieldReader a(reader, number, static_cast<std::size_t>(table->recordSize));
    auto object = std::make_unique<RPObjectRecord>();
    object->kind = kind;
    // CommonPart and KindPart fill an existing object, so the part that suits the kind has to be
    // made first.
    object->part = table->makePart();
    object->band = &record;
    CommonPart(a, *object);
    KindPart(a, *object);
    // From here on rpObjectRefField can turn this block number into the object. The map holds a
    // plain pointer; the band's list is the owner.
    reader.records[number] = object.get();
    record.objects.push_back(std::move(object));
    previous = number;
    number = a.Number(0);
  }
  // The forward walk must end at the record the band names as its last; for an empty band both
  // numbers are 0.
  if (band.Number(kLastObjectAt) != previous) throw RPFormError{};
}

void rpObjectRefField(RPFieldWriter& a, std::size_t at, RPObjectRecord*& record) {
  // An object that was left out of the chain, such as a label copy, has no block. Its reference is
  // stored as 0 and reads back as null.
  a.Number(at, a.Writer().Find(record));
}

void rpObjectRefField(RPFieldReader& a, std::size_t at, RPObjectRecord*& record) {
  // Resolves just records that were read already, so the bands have to be read before any field
  // that refers to an object. A number of 0 gives null; an unknown number refuses the form rather
  // than leaving a null behind.
  const std::uint32_t number = a.Number(at);
  record = nullptr;
  if (number == 0) return;
  const auto found = a.Reader().records.find(number);
  if (found == a.Reader().records.end()) throw RPFormError{};  // not the block of an object record
  record = found->second;
}

}  // namespace rp
