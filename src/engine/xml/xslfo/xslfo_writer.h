#pragma once
// RPXSLFO: the markup of an XSL-FO document. The XSL-FO renderer tells it what to draw (block containers, texts,
// pictures, check boxes, radio buttons, lines, page breaks) in style records; it appends the pieces to one of three
// texts (the body flow and the static contents before and after it) and assembles the document at the end. It
// knows nothing of bands or objects.
//
// While a writer lives, the instance's four resolution values are 1000, so that every unit conversion yields
// thousandths of an inch; the writer gives the instance its own values back when it goes.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/web/cell_style.h"
#include "runtime/files/spool_file.h"

namespace rp {

struct RPInstance;

// Where the writer's output goes.
enum class RPXSLFOWriterState : std::int16_t { Before = 1, Body = 2, After = 4 };

// What a text written into the document is, for its escaping.
enum class RPXSLFOText {
  Data,     // a value: every character is written as itself, markup characters escaped
  Display,  // an expression's display text: the page functions' marks become the page-number and page-count elements
  Caption,  // a caption after rpXslfoEscapeMnemonics: its "&amp;" and "&nbsp;" stand, and the page elements pass
};

inline constexpr std::u16string_view kFoPageNumber = u"<fo:page-number/>";
inline constexpr std::u16string_view kFoPageCount = u"<fo:page-count/>";
inline constexpr std::u16string_view kFoFreshPage = u"<fo:freshpage/>";

class RPXSLFO {
 public:
  RPXSLFO(RPInstance& instance, bool gridStyle);
  ~RPXSLFO();
  RPXSLFO(const RPXSLFO&) = delete;
  RPXSLFO& operator=(const RPXSLFO&) = delete;

  // The XML declaration, the root, the page masters (page width and height in thousandths; the footer's extent,
  // 0 for none) and the opening of the page sequence, into `out`.
  void WriteLayout(std::u16string& out, std::int32_t pageWidth, std::int32_t pageHeight, std::int32_t afterExtent);
  void OpenBody();
  void OpenAfter();
  void CloseAfter();
  void OpenBefore();
  void CloseBefore();
  // A block container with the style's box attributes (none without a style). A styled box clips the text that
  // does not fit in it, unless `clip` is false (a line's box, which may have no height, holds only the line).
  void OpenBlockContainer(RPCellStyle* style, bool clip = true);
  void CloseBlockContainer();
  void PageBreak();
  // A picture in the flow; with a frame whose left is set, in a table that places it.
  void Picture(std::u16string_view source, std::int32_t height, std::int32_t width, RPCellStyle* frame);
  void Button(std::u16string_view text, RPCellStyle& style);
  void CheckBox(RPCellStyle& style, bool checked, bool fixedMark, bool scaled);
  void PictureButton(std::u16string_view source, RPCellStyle* frame);
  // As FramedText, with one mask character for each character of the text in its place.
  void MaskedText(std::u16string_view text, RPCellStyle& style);
  // The size of a check mark or radio button, thousandths of an inch.
  static std::int32_t TextHeight(const RPCellStyle& style, bool fixedMark, bool scaled);
  void RadioButton(RPCellStyle& style, bool checked, bool fixedMark, bool scaled);
  // A text in a black frame; FramedTextAlt is the same element for the code-table and drop-down columns.
  void FramedText(std::u16string_view text, RPCellStyle& style);
  void FramedTextAlt(std::u16string_view text, RPCellStyle& style) { FramedText(text, style); }
  void Line(RPCellStyle* style);
  void OpenTableFrame(std::u16string& out, bool bordered, RPCellStyle* style);
  void CloseTableFrame();
  void TableColumn(std::u16string& out, std::int32_t width);
  void OpenTableBody();
  void CloseTableBody();
  void OpenTableRow();
  void CloseTableRow();
  void OpenTableCell(RPCellStyle* style, std::int32_t columnSpan, std::int32_t rowSpan, std::int32_t widthPercent);
  void CloseTableCell();
  void OpenTextBlock(std::int32_t height, bool wrap, RPCellStyle* style);
  void CloseTextBlock();
  void Comment(std::u16string_view text);
  // A block (or inline) with the style's font attributes around the escaped text. `mode` as for Text.
  void Block(std::u16string_view text, RPCellStyle& style, int mode, RPXSLFOText kind);
  void Inline(std::u16string_view text, RPCellStyle& style, int mode, RPXSLFOText kind);
  // The escaped text; mode 1 or 3 puts a line end before it, 2 or 3 after it.
  void Text(std::u16string_view text, int mode, RPXSLFOText kind);
  void Raw(std::u16string_view text);
  void NewLine();
  // A text as a part of an address: the characters that would end or change the part are percent-encoded.
  static void UrlEncode(std::u16string& buffer, std::u16string_view text);
  // A text inside a script's string literal: quotes, backslashes and line ends escaped with a backslash.
  static void ScriptEscape(std::u16string& buffer, std::u16string_view text);
  // The static contents before and after the body, into `out`.
  void AppendStaticContent(std::u16string& out);
  // Ends the flow, the page sequence and the root, and appends the body to `out`.
  void Finish(std::u16string& out);
  // From now on a long body is set aside in a temporary file as it grows (SpillBody), and must be taken back with
  // FinishInto, not Finish.
  void SpillLongBody() { spills_ = true; }
  // Sets the body written so far aside when it has grown long. Where no temporary file takes it, it stays in memory.
  void SpillBody();
  // As Finish, with the body handed to `piece` in order, a piece at a time; a marker of the page functions or of a
  // fresh page always lies whole in one piece. False when the body set aside cannot be read back or `piece`
  // refuses one; the rest is then not handed on.
  bool FinishInto(const std::function<bool(std::u16string_view)>& piece);
  // What ends a page sequence and opens the next: both static contents and a new body flow.
  std::u16string RestartSequenceText() const;

  // The name of the object being written, for the message of a character no document can hold.
  void SetObjectName(std::u16string_view name) { objectName_ = name; }
  // Why the document cannot be written: the first character of the data that XML cannot hold; empty when none.
  const std::u16string& Failure() const { return failure_; }

  // The screen resolution the instance had before the writer set its own (pixels per inch).
  std::int32_t SavedScreenDpiX() const { return savedResolution_[1]; }
  std::int32_t SavedScreenDpiY() const { return savedResolution_[0]; }
  // Whether the page masters declare a region after the body: its static content is written only then.
  bool DeclaresAfterRegion() const { return afterDeclared_; }

  // A length in thousandths of an inch as the document writes it ("8.500in", "-.100in").
  static std::u16string Inches(std::int32_t thousandths);
  // A stored or resolved colour: "silver" for one with flag bits, else "#rrggbb".
  static std::u16string Colour(std::int32_t colour);

 private:
  std::u16string& Current();
  void Escape(std::u16string& out, std::u16string_view text, int mode, RPXSLFOText kind);
  void Element(std::u16string_view tag, std::u16string_view text, RPCellStyle& style, int mode, RPXSLFOText kind);
  void BackgroundPart(std::u16string& out, const RPCellStyle& style);
  void BorderPart(std::u16string& out, const RPCellStyle& style, bool forFont);
  void BoxAttributes(std::u16string& out, RPCellStyle& style, bool withBackground = true);
  void FontAttributes(std::u16string& out, const RPCellStyle& style);
  void PageMaster(std::u16string& out, std::u16string_view name, std::int32_t pageWidth, std::int32_t pageHeight,
                  std::int32_t afterExtent);
  void MarkOpening(std::u16string& out, std::u16string_view size);
  void FramedPicturePrefix(std::u16string& out, std::int32_t width, const RPCellStyle* frame, bool& framed);

  RPInstance& instance_;
  bool gridStyle_;
  std::u16string body_, after_, before_;
  // The start of the body, once it has been set aside.
  std::optional<runtime::SpoolFile> bodySpool_;
  bool spills_ = false;
  RPXSLFOWriterState state_ = RPXSLFOWriterState::Body;
  std::array<std::int16_t, 4> savedResolution_{};
  std::int32_t breakCount_ = 0;
  bool afterDeclared_ = false;
  std::u16string objectName_;
  std::u16string failure_;
};

}  // namespace rp
