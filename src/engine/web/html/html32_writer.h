#pragma once
// RPHTML32, the tag writer of HTML pages. The HTML renderers never spell tags: for every element they call one
// virtual operation here, which appends its markup to the page. The writer keeps the page in parts (leading script
// blocks, head, body, tail, trailing script blocks), expands sections of the script template into it, escapes text
// for markup, addresses and script strings, and joins the parts into the caller's buffer once, at the end.
//
// RPHTML32 writes plain HTML 3.2 without styles; RPHTML32WithStyleSheet (CSS classes) and RPHTML40 (HTML 4.0
// elements and CSS positioning) derive from it.
//
// Text arguments are views; a default-constructed view (null data) is "not given" and is skipped where an
// operation writes something only when a text is given. An empty text that is given still counts as given.
// Markup fragments (attributes, events, lead attributes, extra) are written as they stand: the renderers build
// them. Values, titles, alternative texts, names of targets and addresses are escaped here.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/web_host_callbacks.h"
#include "runtime/text/template_expander.h"

namespace rp {

struct RPCellStyle;
class RPPageStream;

// Where script written while a block is open lands.
enum class RPScriptPlacement : std::int32_t { Leading = 0, Inline = 1, Trailing = 2 };

class RPHTML32 {
 public:
  RPHTML32(bool isInternetExplorer, bool isNetscape, bool gridStyle);
  RPHTML32(const RPHTML32&) = delete;
  RPHTML32& operator=(const RPHTML32&) = delete;
  virtual ~RPHTML32();

  // Set by the generation arguments after construction.
  void SetBrowserVersion(std::int32_t version) { browserVersion_ = version; }
  void SetControlsAsKfStyle(bool on) { controlsAsKfStyle_ = on; }
  // The host's output callback, handed over by the page's driver. The HTML writers join their page into the
  // caller's buffer instead of flushing it, so none of them calls it.
  void SetOutputCallback(RPHostTextCallback callback) { outputCallback_ = std::move(callback); }
  const RPHostTextCallback& OutputCallback() const { return outputCallback_; }

  virtual void WriteAnchorBegin(std::u16string_view name, std::u16string_view href, std::u16string_view target,
                                std::u16string_view attributes, std::u16string_view extra);
  virtual void WriteAnchorEnd();
  virtual void WriteLineBreak();
  virtual void WriteDivBegin(std::u16string_view attributes, RPCellStyle* style, std::u16string_view id);
  virtual void WriteDivEnd();
  virtual void WriteFormBegin(std::u16string_view name, std::u16string_view method, std::u16string_view action,
                              std::u16string_view attributes);
  virtual void WriteFormEnd();
  virtual void WriteHorizontalRule(RPCellStyle* style);
  // The hidden frame of the client calendar, into `buffer`; nothing in HTML 3.2.
  virtual void WriteCalendarFrame(std::u16string& buffer, std::u16string_view objectName);
  // "<ILAYER" with a background colour when `colour` is not empty; the renderer closes the layer itself.
  virtual void WriteLayerBegin(std::u16string_view colour);
  virtual void WriteImage(std::u16string_view source, std::u16string_view alternative, std::int32_t height,
                          std::int32_t width, std::u16string_view attributes, RPCellStyle* style, bool noClass);
  virtual void WriteInputButton(std::u16string_view name, std::u16string_view value, std::u16string_view events,
                                RPCellStyle& style, std::u16string_view leadAttributes);
  // Without a tab index none is written.
  virtual void WriteInputCheckbox(std::u16string_view name, std::u16string_view value, bool checked,
                                  std::u16string_view events, std::optional<std::int32_t> tabIndex, bool disabled,
                                  std::u16string_view extra, std::u16string_view leadAttributes,
                                  std::u16string_view disabledEvents, RPCellStyle* style);
  // The value is escaped for the attribute when `htmlEscape` is set, else as a script string.
  virtual void WriteInputHidden(std::u16string_view name, std::u16string_view value, std::u16string_view attributes,
                                RPCellStyle* style, bool htmlEscape, std::u16string_view leadAttributes);
  virtual void WriteInputImage(std::u16string_view name, std::u16string_view source, std::u16string_view alternative,
                               std::u16string_view events, RPCellStyle& style, std::u16string_view leadAttributes);
  virtual void WriteInputPassword(std::u16string_view name, std::int32_t size, std::int32_t maxLength,
                                  std::u16string_view value, std::u16string_view attributes, RPCellStyle* style,
                                  std::u16string_view extra, std::u16string_view leadAttributes);
  virtual void WriteInputRadio(std::u16string_view name, std::u16string_view value, bool checked,
                               std::u16string_view events, std::optional<std::int32_t> tabIndex, bool disabled,
                               std::u16string_view extra, std::u16string_view leadAttributes, RPCellStyle* style,
                               std::u16string_view disabledEvents);
  virtual void WriteInputReset(std::u16string_view name, std::u16string_view value, RPCellStyle* style,
                               std::u16string_view leadAttributes);
  virtual void WriteInputSubmit(std::u16string_view name, std::u16string_view value, RPCellStyle* style,
                                std::u16string_view leadAttributes);
  virtual void WriteInputText(std::u16string_view name, std::int32_t size, std::int32_t maxLength,
                              std::u16string_view value, std::u16string_view attributes, RPCellStyle* style,
                              bool readOnly, std::u16string_view extra, std::u16string_view leadAttributes);
  virtual void WriteOption(std::u16string_view value, bool selected);
  virtual void WriteScriptBegin(std::u16string_view language, std::u16string_view source);
  virtual void WriteScriptEnd();
  virtual void WriteSelectBegin(std::u16string_view name, std::u16string_view attributes, RPCellStyle* style,
                                std::u16string_view extra, std::u16string_view leadAttributes);
  // The button at the right edge of a drop-down column whose cell style is `column`; look code 1 is the XP look,
  // units code 1 pixels (else thousandths of an inch).
  virtual void WriteDropDownArrow(std::u16string_view name, std::u16string_view extraAttributes,
                                  const RPCellStyle& column, std::int32_t lookCode, std::int32_t unitsCode);
  virtual void WriteSelectEnd();
  virtual void WriteSpanBegin(std::u16string_view attributes, RPCellStyle* style, std::u16string_view extra,
                              std::u16string_view id);
  virtual void WriteSpanEnd();
  // Border, spacing, padding and width of -1 write nothing; rules 0 to 4 are ALL, COLS, GROUPS, NONE, ROWS.
  virtual void WriteTableBegin(bool borderFlag, RPCellStyle* style, std::int32_t border, std::int32_t cellSpacing,
                               std::int32_t cellPadding, std::int32_t width, std::int32_t rules,
                               std::u16string_view id);
  virtual void WriteTableEnd();
  virtual void WriteCellBegin(std::u16string_view attributes, RPCellStyle* style, std::int32_t columnSpan,
                              std::int32_t rowSpan, std::int32_t width, bool noWrap);
  virtual void WriteCellEnd();
  virtual void WriteTextAreaBegin(std::u16string_view name, std::int32_t rows, std::int32_t columns, bool wrap,
                                  std::u16string_view attributes, RPCellStyle* style, std::u16string_view extra,
                                  std::u16string_view leadAttributes);
  virtual void WriteTextAreaEnd();
  virtual void WriteHeaderCellBegin(std::u16string_view attributes, RPCellStyle* style, std::int32_t columnSpan,
                                    std::int32_t rowSpan, std::int32_t width);
  virtual void WriteHeaderCellEnd();
  virtual void WriteRowBegin(std::u16string_view attributes, RPCellStyle* style, std::u16string_view id);
  virtual void WriteRowEnd();
  // HTML 3.2 has no button element: an input button, without the image.
  virtual void WriteButton(std::u16string_view name, std::u16string_view title, std::u16string_view imageSource,
                           std::u16string_view events, RPCellStyle& style, std::u16string_view leadAttributes);
  virtual void WriteFieldSetBegin(std::u16string_view attributes, RPCellStyle* style, std::u16string_view id);
  virtual void WriteFieldSetEnd();
  virtual void WriteLegendBegin(std::u16string_view attributes, RPCellStyle* style, std::u16string_view id);
  virtual void WriteLegendEnd();
  virtual void WriteLabelBegin(std::u16string_view forId, std::u16string_view attributes, RPCellStyle* style,
                               std::u16string_view extra, std::u16string_view id);
  virtual void WriteLabelEnd();
  // Switch the instance's conversions to output units and back; nothing in HTML 3.2, whose lengths are pixels.
  virtual void ApplyOutputResolution();
  virtual void RestoreDeviceResolution();

  // Into the current target: the text of the open script block unless script is inline, else the body.
  virtual void WriteComment(std::u16string_view text);
  virtual void WriteEscapedText(std::u16string_view text, bool keepLineBreaks, bool keepSpaces);
  virtual void WriteText(std::u16string_view text);
  virtual void WriteScriptText(std::u16string_view text);
  // Expands one section of the template into `buffer`, or into the current target when it is null. False when the
  // template has no such section.
  virtual bool ExpandSection(std::u16string_view templateText, std::u16string_view section,
                             const runtime::TemplateArguments& arguments, std::u16string* buffer);
  virtual void ExpandTemplate(std::u16string_view templateText, const runtime::TemplateArguments& arguments,
                              std::u16string* buffer);
  virtual void WriteNewLine();

  virtual void AppendUrlEscaped(std::u16string& buffer, std::u16string_view text);
  // For a script string in either kind of quotes, inside a script element or an event attribute's script.
  virtual void AppendScriptEscaped(std::u16string& buffer, std::u16string_view text);
  // Joins the page after what `output` holds: its front (leading script blocks, head), body, tail, trailing script
  // blocks. The parts stay as they are, but for a long body with room for the whole page: it becomes the page and is
  // left empty. Once a page stream took part of the body, what `output` held and the front as they now stand are
  // the page's front, which replaces the one the stream took where they differ, and `output` gets the rest of the
  // page only: what the stream has not taken.
  void WriteDocument(std::u16string& output);
  // A colour word as CSS text; HTML 3.2 writes no colours and gives the empty text.
  virtual void FormatColor(std::uint32_t colour, std::u16string& destination);
  // A text put in front of a non-empty part when `prepend` is set, else appended.
  virtual void AddHeadText(std::u16string_view text, bool prepend);
  virtual void AddTailText(std::u16string_view text, bool prepend);
  // Another placement forgets the open and the last script block. Answers the previous placement.
  virtual RPScriptPlacement SetScriptPlacement(RPScriptPlacement placement);
  // Class, direction, tab index and (HTML 4.0) positioning of an element; nothing in HTML 3.2.
  virtual void WriteStyleAttributes(RPCellStyle& style, bool withTabIndex, bool noClass);
  // " ID=..." in HTML 4.0; nothing in HTML 3.2.
  virtual void WriteIdAttribute(std::u16string_view id);

  // Replaces every occurrence of `oldText` in the part of the body held here.
  void ReplaceInBody(std::u16string_view oldText, std::u16string_view newText);

  // The body of a long page goes to `stream` as it is written (StreamBody); null keeps the whole page here. The
  // stream must outlive the writer's page.
  void SetPageStream(RPPageStream* stream) { stream_ = stream; }
  // At the end of a data row, with a page stream: once the body holds a piece's worth, it goes to the stream (the
  // front as it stands before it, the first time) and is emptied. True while a stream takes the body, which then
  // needs no room for the whole page.
  bool StreamBody();
  // Whether the next StreamBody hands the body to the stream for the first time, with the front.
  bool StartsStreaming() const { return stream_ != nullptr && !streaming_ && body_.size() >= kStreamedPiece; }
  // What the page's end is expected to put in front of the body: `lead` before the front, `headText` after the
  // head. The front that a page stream takes first is written with them, so that a page whose end comes out as
  // expected has its front written once.
  void ExpectFront(std::u16string_view lead, std::u16string_view headText);

  // How far the body and the style element are written: two marks bound what one element wrote.
  struct WrittenMark {
    std::size_t body = 0;
    std::size_t styleSheet = 0;
  };
  WrittenMark Mark() const;
  // Replaces the first occurrence of `oldText` written between two marks, in the body, else in the style element.
  // False when neither holds one there (nor for body text already sent to a page stream).
  bool ReplaceWritten(const WrittenMark& from, const WrittenMark& to, std::u16string_view oldText,
                      std::u16string_view newText);

  const std::u16string& Body() const { return body_; }
  std::u16string& MutableBody() { return body_; }
  const std::u16string& Head() const { return head_; }
  const std::u16string& Tail() const { return tail_; }
  RPScriptPlacement ScriptPlacement() const { return scriptPlacement_; }

 protected:
  struct ScriptBlock {
    std::u16string openTag;
    std::u16string text;
  };

  // Where the text operations write.
  std::u16string& Target();
  // Controls may carry style attributes (not Netscape before version 6).
  bool ControlsTakeStyle() const;
  // Controls can be disabled (Internet Explorer from 4, Netscape from 6).
  bool ControlsCanBeDisabled() const;
  // A text escaped for a double-quoted attribute value, into the body.
  void WriteAttributeValue(std::u16string_view text);
  // A block element's start tag (its opening given without the closing bracket) with its id, style and
  // attributes, and its end tag, each on a line of its own.
  void WriteBlockBegin(std::u16string_view openTag, std::u16string_view attributes, RPCellStyle* style,
                       std::u16string_view id);
  void WriteBlockEnd(std::u16string_view closeTag);
  // The opening of an input control up to its lead attributes, into the body.
  void WriteInputStart(std::u16string_view type, std::u16string_view name, std::u16string_view leadAttributes);
  // A VALUE attribute, its text escaped.
  void WriteValueAttribute(std::u16string_view value);
  // A numeric attribute: its name with the leading blank and the "=", then the number.
  void WriteNumberAttribute(std::u16string_view name, std::int32_t value);
  // The SIZE and MAXLENGTH of a text field where set, then its value where given.
  void WriteSizeAndValue(std::int32_t size, std::int32_t maxLength, std::u16string_view value);
  // The extra attributes where given, then the end of the tag.
  void WriteExtraAndClose(std::u16string_view extra);
  // The rest of a button's start tag after its value or title: its style (a button-face background left to the
  // browser), DISABLED or no events where a disabled control cannot be written, the events, the closing bracket.
  void WriteButtonStyleAndEvents(RPCellStyle& style, std::u16string_view events);
  // A checkbox or radio input: checked, value and tab index, the DISABLED mark with its events (a click that
  // refuses without them) or the events, then the extra attributes. A radio button's style goes before its events,
  // a checkbox's (with its tab index) after them.
  void WriteChoiceInput(std::u16string_view type, std::u16string_view name, std::u16string_view value, bool checked,
                        std::u16string_view events, std::optional<std::int32_t> tabIndex, bool disabled,
                        std::u16string_view extra, std::u16string_view leadAttributes,
                        std::u16string_view disabledEvents, RPCellStyle* style, bool styleFirst);
  // The text controls' clean-up of a window-coloured inset border.
  void ClearWindowColour(RPCellStyle& style);
  // What goes in front of the body, after `output`'s text: the style element where a writer keeps one, the leading
  // script blocks and the head.
  virtual void WriteFront(std::u16string& output);
  // What follows the body: the tail and the trailing script blocks.
  void WriteBack(std::u16string& output);
  // The style element under construction, where a writer keeps one.
  virtual std::u16string* StyleSheetPart() { return nullptr; }
  virtual std::size_t StyleSheetLength() const { return 0; }
  void WriteCellStart(std::u16string_view tag, std::u16string_view attributes, RPCellStyle* style,
                      std::int32_t columnSpan, std::int32_t rowSpan, std::int32_t width, bool noWrap, bool headerCell);
  static void WriteBlocks(const std::vector<std::unique_ptr<ScriptBlock>>& blocks, std::u16string& output);

  bool isInternetExplorer_;
  bool isNetscape_;
  bool gridStyle_;
  std::int32_t browserVersion_ = 0;
  bool controlsAsKfStyle_ = false;
  // Set while a table cell's start tag takes its style attributes: a cell is as wide as its column.
  bool writingCell_ = false;
  RPHostTextCallback outputCallback_;
  std::u16string body_;
  runtime::TemplateExpander expander_;
  std::u16string head_;
  std::u16string tail_;
  std::vector<std::unique_ptr<ScriptBlock>> leadingScripts_;
  std::vector<std::unique_ptr<ScriptBlock>> trailingScripts_;
  ScriptBlock* currentScript_ = nullptr;
  ScriptBlock* lastScript_ = nullptr;
  RPScriptPlacement scriptPlacement_ = RPScriptPlacement::Leading;
  RPPageStream* stream_ = nullptr;
  // A piece of body for the stream: small enough to stay in the processor's cache, large enough that the writes to
  // the disk are few.
  static constexpr std::size_t kStreamedPiece = std::size_t{1} << 16;
  std::u16string expectedLead_, expectedHeadText_;
  // Once the stream took body text: the front it took, and how much of the body it took.
  bool streaming_ = false;
  std::u16string streamedFront_;
  std::size_t streamed_ = 0;
};

// A text given only when it is not empty (an id that a renderer made, empty for none); an empty one is not given.
inline std::u16string_view rpGivenUnlessEmpty(const std::u16string& text) {
  return text.empty() ? std::u16string_view() : std::u16string_view(text);
}

// A length for CSS: units code 1 gives "12px"; any other code reads the value as thousandths of an inch and gives
// "1.250in" (5 gives "0.005in", -5 "-.005in").
void rpFormatPixels(std::int32_t value, std::int32_t unitsCode, std::u16string& destination);
// The same length appended to `destination`.
void rpAppendPixels(std::int32_t value, std::int32_t unitsCode, std::u16string& destination);
// The room the longest length takes ("-2147483.648in").
inline constexpr std::size_t kPixelsTextRoom = 16;
// The same length written at `at`, which has kPixelsTextRoom characters of room; answers its end.
char16_t* rpWritePixels(std::int32_t value, std::int32_t unitsCode, char16_t* at);

}  // namespace rp
