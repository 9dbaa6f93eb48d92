// The HTML renderer's construction and its document: the row range of the page, the opening and closing of the
// page, the script block of every row, the row focus indicator and the frames added after the run.

#include "engine/web/html_renderer.h"

#include <algorithm>

#include "engine/control/engine_startup.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/attr_eval.h"
#include "engine/paint/paint_state.h"
#include "engine/resources/client_script_template.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/web_gen_args.h"

namespace rp {
namespace {

// A missing table or primary buffer counts as zero rows, so callers need no null tests of their
// own.
std::int32_t PrimaryRowCount(const RPInstance& instance) {
  if (instance.table == nullptr || instance.table->primary == nullptr) return 0;
  return instance.table->primary->RowCount();
}

}  // namespace

// The argument pointer has been moved from by the time the body runs, so the body must read
// genArgs_. An object name dw gives the form name "dw_dataForm"; without arguments it is
// "Default_dataForm".
RPHTMLRenderer::RPHTMLRenderer(std::unique_ptr<RPHTMLGenArgs> arguments) : genArgs_(std::move(arguments)) {
  if (genArgs_ != nullptr) templateArgs_.SetGenArgs(genArgs_.get());
  templateText_ = ClientScriptTemplate();
  formName_ = (genArgs_ != nullptr ? genArgs_->objectName : std::u16string(u"Default")) + u"_dataForm";
}

RPHTMLRenderer::~RPHTMLRenderer() = default;

const char16_t* RPHTMLRenderer::LoadTemplateResource(std::int16_t id) {
  if (id != 400) return nullptr;
  return ClientScriptTemplate().data();
}

// Has no null tests: the arguments and their tag writer must both exist before anything is
// written.
RPHTML32& RPHTMLRenderer::Writer() const {
  return *genArgs_->tagWriter;
}

void RPHTMLRenderer::Expand(std::u16string_view section, std::u16string* buffer) {
  if (templateText_.empty()) return;
  Writer().ExpandSection(templateText_, section, templateArgs_, buffer);
}

// The evaluated text is copied into a string of its own, so the result does not depend on the
// temporary it was read from.
std::u16string RPHTMLRenderer::EvaluateText(RPAttrValue* attribute) {
  if (attribute == nullptr || instance_ == nullptr) return {};
  return std::u16string(rpEvalStrAttr(*instance_, attribute).View());
}

std::int32_t RPHTMLRenderer::EvaluateNumber(RPAttrValue* attribute) {
  if (attribute == nullptr || instance_ == nullptr) return 0;
  return rpEvalNumAttr(*instance_, attribute);
}

// Has to run before the other steps, which rely on instance_. It also drops all that was cached
// for the previous run. The object facts are keyed by record address, and an address may belong to
// another object in the next run.
void RPHTMLRenderer::Begin(RPInstance& instance) {
  instance_ = &instance;
  presentation_ = instance.presentation.get();
  scratchText_.clear();
  if (genArgs_ == nullptr) {
    genArgs_ = std::make_unique<RPHTMLGenArgs>(instance, true);
    templateArgs_.SetGenArgs(genArgs_.get());
  }
  // PixelsToOutputY needs instance_ and the arguments, and would return its input unchanged
  // without them, so this comes after both are set.
  if (genArgs_->tagWriter != nullptr) onePixel_ = PixelsToOutputY(1);
  const RPEngineState& engine = EngineState();
  thinBorder_ = engine.thinBorder;
  clipText_ = engine.clipText;
  cellFontTexts_.Clear();
  cellMeasureFonts_.clear();
  cellLooks_.clear();
  nextCellLook_ = 0;
  objectFacts_.clear();
  objectFactsIndex_.clear();
  lastFacts_ = 0;
}

// Objects tend to be asked for in the same order row after row, so each entry remembers which one
// followed it. After A, B, C in the first row, the next row's A, B and C are found through these
// links without a hash lookup. A wrong guess is harmless, as the address is compared first. The
// facts sit behind a pointer, so returned references survive growth of the list.
RPHTMLRenderer::ObjectFacts& RPHTMLRenderer::FindFacts(RPObjectRecord& object) {
  const std::size_t known = objectFacts_.size();
  if (lastFacts_ < known) {
    KnownObject& last = objectFacts_[lastFacts_];
    if (last.successor < known && objectFacts_[last.successor].object == &object) {
      lastFacts_ = last.successor;
      return *objectFacts_[lastFacts_].facts;
    }
  }
  auto [entry, added] = objectFactsIndex_.try_emplace(&object, known);
  if (added) {
    objectFacts_.push_back({&object, 0, std::make_unique<ObjectFacts>(ObjectFacts{rpWebObjectParts(object)})});
  }
  // Records the order just seen, so the next request after the same object can take the short way.
  if (lastFacts_ < objectFacts_.size()) objectFacts_[lastFacts_].successor = entry->second;
  lastFacts_ = entry->second;
  return *objectFacts_[lastFacts_].facts;
}

// Pixels become units at the device resolution, and the units become pixels again at the output
// resolution. The two switches must enclose the first conversion, and the output resolution is in
// force on return. Without an instance or writer the number passes through unchanged.
std::int32_t RPHTMLRenderer::PixelsToOutputY(std::int32_t pixels) {
  if (instance_ == nullptr || genArgs_ == nullptr || genArgs_->tagWriter == nullptr) return pixels;
  Writer().RestoreDeviceResolution();
  const std::int32_t units = rpPixelsToUnitsY(*instance_, pixels);
  Writer().ApplyOutputResolution();
  return rpUnitsToPixelsY(*instance_, units);
}

std::int32_t RPHTMLRenderer::PixelsToOutputX(std::int32_t pixels) {
  if (instance_ == nullptr || genArgs_ == nullptr || genArgs_->tagWriter == nullptr) return pixels;
  Writer().RestoreDeviceResolution();
  const std::int32_t units = rpPixelsToUnitsX(*instance_, pixels);
  Writer().ApplyOutputResolution();
  return rpUnitsToPixelsX(*instance_, units);
}

// The reverse way: it expects the output resolution to be in force on entry, switches to the
// device only for the second conversion, and then puts the output resolution back.
std::int32_t RPHTMLRenderer::OutputToPixelsY(std::int32_t output) {
  if (instance_ == nullptr || genArgs_ == nullptr || genArgs_->tagWriter == nullptr) return output;
  const std::int32_t units = rpPixelsToUnitsY(*instance_, output);
  Writer().RestoreDeviceResolution();
  const std::int32_t pixels = rpUnitsToPixelsY(*instance_, units);
  Writer().ApplyOutputResolution();
  return pixels;
}

// Chooses the rows of the page and restarts the counters that EndRow uses. With 3 rows across,
// page size 10 and first row 30 the page covers rows 30 to 59; a label page covers just 30 to 32.
// The end is exclusive, and a page size of 0 means no paging.
void RPHTMLRenderer::GetRowRange(std::int32_t& first, std::int32_t& end, std::int32_t& step) {
  const std::int32_t count = PrimaryRowCount(*instance_);
  const std::int32_t across = std::max<std::int32_t>(1, rpRowsAcross(instance_));
  step = across;
  if (genArgs_->webControl && genArgs_->pageSize != 0) {
    first = genArgs_->firstRow;
    const bool labels = instance_->presentationStyle == PresentationStyle::Label && across > 1;
    end = labels ? first + across : first + across * genArgs_->pageSize;
    if (end > count) end = count;
  } else if (genArgs_->inputForm && genArgs_->firstRowOverride != -1) {
    // The form generator's rows: both ends cut to the rows there are.
    first = genArgs_->firstRowOverride;
    // -1 stands for "not given", so the range then runs to the last row.
    end = genArgs_->endRowOverride != -1 ? genArgs_->endRowOverride : count;
    if (end > count) end = count;
    if (first > count) first = count;
  } else {
    first = 0;
    end = count;
  }
  firstRow_ = first;
  endRow_ = end;
  rowStep_ = std::max<std::int32_t>(step, 1);
  rowsWritten_ = 0;
  bodyBeforeRows_ = 0;
}

// Opens the division, then the scripts, then the form; CloseDocument ends the form before the
// division so that they nest. Both test the same flags, so these must not change in between.
void RPHTMLRenderer::OpenDocument() {
  clientDefinitions_.clear();
  RPHTMLGenArgs& a = *genArgs_;
  if (a.webControl) {
    currentRow_ = -1;
    if (a.clientCallbackable) {
      Writer().AddHeadText(u"<DIV ID=\"" + a.objectName + u"\" >\r\n", true);
    }
    if (a.generateJavaScript) {
      WriteControlScript();
      if (a.rowFocusIndicator) WriteRowFocusIndicator();
    }
    // The submit handler returns false, so the browser does not post this form by itself.
    if (!a.hostedWeb) Writer().WriteFormBegin(formName_, u"", u"", u" onSubmit=\"{return false;}\"");
  } else if (!a.formAction.IsNull()) {
    Writer().WriteFormBegin(u"", u"POST", a.formAction.View(), {});
  }
}

void RPHTMLRenderer::SetRow(std::int32_t row, bool bandPass) {
  // An empty table has no row 0 to evaluate against, so the current row becomes -1.
  currentRow_ = row == 0 && PrimaryRowCount(*instance_) == 0 ? -1 : row;
  bandPass_ = bandPass;
  if (bandPass) return;
  // The row script's statements open with template sections: without a template no row script is written.
  if (templateText_.empty()) return;
  RPHTMLGenArgs& a = *genArgs_;
  RPTableRecord* table = instance_->table.get();
  if (table == nullptr) return;
  const RPDataBuffer* primary = table->primary.get();
  std::u16string creation;
  // A slave of shared data leaves the row creation out, except in query mode, where it writes its
  // own.
  const bool slave = a.shareDataRendering && a.shareDataRenderingAsSlave && !instance_->state.Has(State::QueryMode);
  if (a.webControl && a.inputForm && !slave) WriteRowCreation(creation, *table, row, primary);
  if (a.webControl && a.clientScriptable) {
    std::u16string info;
    // The last argument tells whether the creation statement was left out, since the key is then
    // asked for here only when one was written.
    WriteRowInfoCreation(info, *table, row, primary, !creation.empty());
    creation += info;
  }
  if (creation.empty()) return;
  Writer().WriteScriptBegin(u"JavaScript", {});
  Writer().WriteScriptText(creation);
  Writer().WriteScriptEnd();
}

// A long page grows its body by many megabytes: once the first rows show how much a row writes, the body takes
// the room of the remaining rows at once, instead of being copied again each time it outgrows its room. A page
// whose body goes on to a page stream as it is written needs no such room.
void RPHTMLRenderer::EndRow(std::int32_t row, bool bandPass) {
  if (bandPass) {
    // Bands written before the first row set the base size, so their text is not counted as row
    // text.
    if (rowsWritten_ == 0) bodyBeforeRows_ = Writer().Body().size();
    return;
  }
  if (Writer().StreamBody()) return;
  constexpr std::int32_t kMeasuredRows = 64;
  // True just once per page, at the 64th row, so shorter pages never reserve and longer ones do so
  // a single time.
  if (++rowsWritten_ != kMeasuredRows) return;
  std::u16string& body = Writer().MutableBody();
  // Guards the unsigned subtraction below against wrapping, and skips the work when no row is
  // left.
  if (body.size() <= bodyBeforeRows_ || row + 1 >= endRow_) return;
  const std::size_t perRow = (body.size() - bodyBeforeRows_) / kMeasuredRows + 1;
  // Rounds up to whole steps: after row 189 of 1000 with step 3, (1000 - 189 - 1 + 2) / 3 gives
  // 270 more passes, for rows 192 to 999.
  const auto remaining = static_cast<std::size_t>((endRow_ - row - 1 + rowStep_ - 1) / rowStep_);
  // A quarter more than the rows written so far take: rows differ in length, and room never touched costs nothing.
  body.reserve(body.size() + remaining * perRow / 4 * 5 + 4096);
}

void RPHTMLRenderer::CloseDocument(std::u16string* output) {
  RPHTMLGenArgs& a = *genArgs_;
  if (a.webControl) {
    if (!a.hostedWeb) Writer().WriteFormEnd();
    if (a.clientCallbackable) Writer().AddTailText(u"</DIV>\r\n", false);
    if (a.generateJavaScript) WriteFormFieldAssign();
  } else if (!a.formAction.IsNull()) {
    Writer().WriteFormEnd();
  }
  if (output != nullptr) Writer().WriteDocument(*output);
}

// The calendar frame is added to the trailing text first, because that text is appended to the
// output right after. Pages that are not a web control get nothing here.
void RPHTMLRenderer::FinishPage(std::u16string& output) {
  if (genArgs_ == nullptr || !genArgs_->webControl) return;
  RPHTMLGenArgs& a = *genArgs_;
  if (calendarUsed_ && a.html40 && a.inputForm && a.generateJavaScript && HasIncludedSection(u"DatetimeManagement")) {
    Writer().WriteCalendarFrame(trailingText_, a.objectName);
  }
  output += trailingText_;
  if (presentation_ != nullptr && presentation_->webHost.webText && !frameScriptText_.empty()) {
    presentation_->webHost.webText(0, 0, frameScriptText_);
  }
}

// Writes either four one-edge divisions, with ids such as dw_rowfocusindicator_left, or one
// wrapper holding the indicator's picture. All are hidden as written. The html40 flag is tested
// only here, not by OpenDocument.
void RPHTMLRenderer::WriteRowFocusIndicator() {
  RPHTMLGenArgs& a = *genArgs_;
  if (!a.webControl || !a.html40 || !a.generateJavaScript || !a.rowFocusIndicator) return;
  const std::u16string& n = a.objectName;
  if (rpPaintState(*instance_).indicator.kind == RowIndicatorKind::FocusRect) {
    static constexpr std::u16string_view kEdges[4][2] = {
        {u"left", u"BORDER-LEFT"}, {u"top", u"BORDER-TOP"}, {u"right", u"BORDER-RIGHT"}, {u"bottom", u"BORDER-BOTTOM"}};
    for (const auto& edge : kEdges) {
      std::u16string style = u" style=\"POSITION:absolute; WIDTH:0px; HEIGHT:0px; BACKGROUND-COLOR:transparent; ";
      style += edge[1];
      style += u":1px dotted; OVERFLOW: hidden; VISIBILITY: hidden;\"";
      Writer().WriteDivBegin(style, nullptr, n + u"_rowfocusindicator_" + std::u16string(edge[0]));
      Writer().WriteDivEnd();
    }
    return;
  }
  Writer().WriteDivBegin(
      u" style=\"POSITION:absolute;height:2in;width:32px;LEFT:0px; TOP:0px; OVERFLOW: hidden; VISIBILITY: hidden;\"",
      nullptr, n + u"_rowfocusindicator_wrapper");
  Writer().WriteImage(rpPaintState(*instance_).indicator.pictureName, u"Focus", -1, -1,
                      u" id=\"" + n + u"_rowfocusindicator\" style=\"POSITION:absolute; LEFT:0px; TOP:0px;\"", nullptr,
                      false);
  Writer().WriteNewLine();
  Writer().WriteDivEnd();
}

}  // namespace rp
