// Whether an object is written at all, the events and data attributes of regions and objects, the ids of
// bands, objects and the control, and the argument list of a hyperlink.

#include "engine/core/band_record.h"
#include "engine/core/flag_word.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/object_record.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html/objects/writer_rules.h"
#include "engine/web/html_object_parts.h"
#include "engine/web/html_renderer.h"
#include "engine/web/text_buffer.h"
#include "engine/web/web_gen_args.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {}  // namespace

// Chooses the form events take on the page: when true, elements carry data attributes such as
// rowno and bandid; when false, the event templates are expanded.
bool RPHTMLRenderer::HookedMode() const {
  return genArgs_->dynamicEventHook && genArgs_->isInternetExplorer;
}

// Reads templateArgs_ and currentRow_ as they stand, so the caller fills them for this object
// first, as WriteObjectEventAttributes does for templateArgs_. In hooked mode without forced
// element events, section and withDoubleClick have no effect; for row 4 and column 2 the text
// starts with rowno=4 colno=2. Otherwise withDoubleClick also governs the right-button event.
std::u16string RPHTMLRenderer::ObjectEventText(const RPObjectRecord* object, std::u16string_view section,
                                               bool withColumn, bool withDoubleClick) {
  std::u16string events;
  if (HookedMode() && !genArgs_->forceElementEvents) {
    events += u" rowno=";
    rpBufAppendInt(events, currentRow_);
    if (withColumn) {
      events += u" colno=";
      rpBufAppendInt(events, templateArgs_.column);
    }
    events += u" gobname=\"";
    if (object != nullptr) events += object->name;
    events += u"\" bandid=";
    rpBufAppendInt(events, templateArgs_.numbers[1]);
    events += u" grouplevel=";
    rpBufAppendInt(events, templateArgs_.numbers[2]);
    return events;
  }
  Expand(section, &events);
  if (withDoubleClick) {
    if (genArgs_->doubleClickedEvent) Expand(u"DoubleClickedEvent", &events);
    if (genArgs_->rButtonDownEvent) Expand(u"RButtonDownEvent", &events);
  }
  return events;
}

bool RPHTMLRenderer::IsKindRendered(RPObjectRecord* object, const RPCellStyle* cell, const RPCellStyle* band) {
  if (object == nullptr) return false;
  // This test needs both styles and a band height of at least 1; with a height of 20, y = 20
  // passes and y = 21 does not. WriteObjectEvents passes no band and so skips it.
  if (cell != nullptr && band != nullptr && band->height >= 1 && cell->y > band->height) return false;
  switch (object->kind) {
    case ObjectKind::Bitmap:
    case ObjectKind::Column:
    case ObjectKind::Compute:
    case ObjectKind::Text:
    case ObjectKind::Rectangle:
    case ObjectKind::GroupBox:
      return true;
    case ObjectKind::Line:
      return cell != nullptr && cell->height != 0;
    case ObjectKind::Graph:
      return genArgs_->renderGraph;
    case ObjectKind::Button: {
      if (instance_->state.Has(State::PrintPreview) && !instance_->state3.Has(State3::PrintPreviewButtons)) {
        return false;
      }
      // Which generation setting a button depends on follows from its action, evaluated at this
      // point; an action mapped to None needs no setting.
      const std::int32_t action = EvaluateNumber(object->KindPart<RPButtonPart>().action.get());
      switch (rpWebButtonSwitch(action)) {
        case RPWebButtonSwitch::ButtonRendering:
          return genArgs_->kfNetButtonRendering;
        case RPWebButtonSwitch::InputForm:
          return genArgs_->kfNetButtonRendering || genArgs_->inputForm;
        case RPWebButtonSwitch::QueryMode:
          return genArgs_->queryModeRendering;
        case RPWebButtonSwitch::None:
          return true;
      }
      return true;
    }
    default:
      return false;
  }
}

bool RPHTMLRenderer::IsObjectVisible(RPObjectRecord* object, const RPCellStyle* cell, const RPCellStyle* band) {
  // The kind test comes first because it rejects a null object, which EvaluateVisibility would
  // dereference. It also spares evaluating the visible expression of objects that are not rendered
  // anyway.
  if (!IsKindRendered(object, cell, band)) return false;
  return EvaluateVisibility(object);
}

// A detail column with a rowInDetail above 0 belongs to a later row than the one being evaluated.
// With evaluationRow 8, an offset of 2 and 10 rows, row 10 does not exist and the object is
// hidden, even if it has no visible expression; an offset of 1 gives row 9, the last one.
bool RPHTMLRenderer::EvaluateVisibility(RPObjectRecord* object) {
  std::int32_t offset = 0;
  if (object->kind == ObjectKind::Column && object->band != nullptr && object->band == instance_->detail.get()) {
    offset = object->KindPart<RPColumnPart>().rowInDetail;
  }
  if (offset > 0) {
    const std::int32_t row = instance_->evaluationRow + offset;
    const RPTableRecord* table = instance_->table.get();
    if (table == nullptr || table->primary == nullptr || row >= table->primary->RowCount()) return false;
    if (object->visible == nullptr) return true;
    const ScopedValue<std::int32_t> ownRow(instance_->evaluationRow, row);
    return EvaluateNumber(object->visible.get()) != 0;
  }
  return object->visible == nullptr || EvaluateNumber(object->visible.get()) != 0;
}

int RPHTMLRenderer::WriteObjectIfVisible(RPObjectRecord* object, RPCellStyle* cell, const RPCellStyle* band,
                                         const std::u16string& text) {
  if (!IsObjectVisible(object, cell, band)) return 0;
  return WriteObject(object, cell, text);
}

void RPHTMLRenderer::WriteRegionAttributes(std::u16string& buffer, RPBandRecord& band) {
  if (!genArgs_->generateJavaScript) return;
  // Fills the shared templateArgs_ before any template is expanded. This replaces what the last
  // region or object left there, so nothing may rely on those values across calls.
  rpInitObjectInfo(templateArgs_, currentRow_, -1, u"recordpane", 0);
  GetBandKind(&band, templateArgs_.numbers[1], templateArgs_.numbers[2]);
  if (HookedMode()) {
    // With forced element events in hooked mode the region gets no attributes at all, while
    // ObjectEventText expands the full event templates for the objects.
    if (genArgs_->forceElementEvents) return;
    buffer += u" rowno=";
    rpBufAppendInt(buffer, currentRow_);
    buffer += u" bandid=";
    rpBufAppendInt(buffer, templateArgs_.numbers[1]);
    buffer += u" grouplevel=";
    rpBufAppendInt(buffer, templateArgs_.numbers[2]);
    return;
  }
  Expand(u"RegionEvents", &buffer);
  if (genArgs_->doubleClickedEvent) Expand(u"DoubleClickedEvent", &buffer);
  if (genArgs_->rButtonDownEvent) Expand(u"RButtonDownEvent", &buffer);
}

// The events of an object's element and its appended markup.
void RPHTMLRenderer::WriteObjectEventAttributes(std::u16string& buffer, RPObjectRecord* object,
                                                RPAttrValue* appendedHtml) {
  if (object == nullptr) return;
  if (genArgs_->webControl && genArgs_->generateJavaScript) {
    rpInitObjectInfo(templateArgs_, currentRow_, -1, object->name, 0);
    GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
    buffer += ObjectEventText(object, u"TextEvents", false, true);
  }
  // The appended markup does not depend on the web control or JavaScript settings. The leading
  // blank separates it from the text before it.
  if (appendedHtml != nullptr) {
    const std::u16string extra = EvaluateText(appendedHtml);
    if (!extra.empty()) {
      buffer.push_back(u' ');
      buffer += extra;
    }
  }
}

// True means that the events belong to the element around the object's text, even if nothing was
// appended; false leaves buffer untouched. WriteGridRow also uses the answer alone as a test, so a
// refusal has to come before the first write.
bool RPHTMLRenderer::WriteObjectEvents(std::u16string& buffer, RPObjectRecord* object, RPCellStyle* cell) {
  if (object == nullptr || !IsObjectVisible(object, cell, nullptr)) return false;
  ObjectKind kind = object->kind;
  // Outside an input form a column is treated as text, so the tests for entry fields below do not
  // apply to it.
  if (!genArgs_->inputForm && kind == ObjectKind::Column) kind = ObjectKind::Text;
  const RPWebObjectParts& parts = ObjectParts(*object);
  switch (kind) {
    case ObjectKind::Text:
      WriteObjectEventAttributes(buffer, object, parts.appendedHtml);
      return true;
    case ObjectKind::Compute: {
      if (rpWebCallsBitmap(*object) && !instance_->state.Has(State::ShowNames)) return false;
      if (genArgs_->inputForm && genArgs_->webControl && clientDefinitions_.contains(object)) return false;
      WriteObjectEventAttributes(buffer, object, parts.appendedHtml);
      return true;
    }
    case ObjectKind::Column: {
      if (cell == nullptr) return false;
      // A field that is neither read-only nor outside the tab sequence is refused here, so the
      // tests below concern locked or skipped fields.
      if (!cell->readOnly && cell->tabStop != TabStop::NotInSequence) return false;
      RPColumnPart& column = object->KindPart<RPColumnPart>();
      bool textCapable = genArgs_->isNetscape ? genArgs_->browserVersion > 4 : genArgs_->javaScript40;
      if (parts.link != nullptr || (parts.valueIsHtml != nullptr && EvaluateNumber(parts.valueIsHtml) != 0)) {
        textCapable = false;
      }
      if (column.columnFlags.Has(ColumnFlag::BitmapName)) return false;
      switch (static_cast<EditStyle>(edit_options::Style(rpWebEditStyle(*instance_, column)))) {
        case EditStyle::RadioButtons:
        case EditStyle::CheckBox:
          return false;
        case EditStyle::Edit:
        case EditStyle::EditMask:
          // An edit or edit mask column gets its events here only when textCapable is false: for
          // an older browser, a link or a value that is HTML.
          if (textCapable) return false;
          break;
        default:
          break;
      }
      WriteObjectEventAttributes(buffer, object, parts.appendedHtml);
      return true;
    }
    default:
      return false;
  }
}

std::u16string RPHTMLRenderer::GetBandId(const RPBandRecord* band, std::int32_t number) {
  std::u16string id;
  rpWebBandId(*instance_, genArgs_->objectName, band, number, id);
  return id;
}

// Builds ids that tell repeated bands apart. For the name orders and number 7: orders_detail_7 for
// the detail, orders_header2 for a header with index 2, orders_header for index 0, orders_footer
// without a number, and orders_grouptrailer1_7 for the trailer of group level 0. The id is emptied
// first, so a false result leaves it empty.
bool rpWebBandId(const RPInstance& i, std::u16string_view n, const RPBandRecord* band, std::int32_t number,
                 std::u16string& id) {
  id.clear();
  if (band == nullptr) return false;
  if (band == i.detail.get()) {
    id = std::u16string(n) + u"_detail_";
    rpBufAppendInt(id, number);
    return true;
  }
  for (const auto& header : i.headers) {
    if (header.get() != band) continue;
    id = std::u16string(n) + u"_header";
    if (band->headerIndex >= 1) rpBufAppendInt(id, band->headerIndex);
    return true;
  }
  const std::pair<const RPBandRecord*, std::u16string_view> fixed[] = {
      {i.footer.get(), u"_footer"},
      {i.summary.get(), u"_summary"},
      {i.background.get(), u"_background"},
      {i.foreground.get(), u"_foreground"},
  };
  for (const auto& [record, suffix] : fixed) {
    if (record == band) {
      id = std::u16string(n) + std::u16string(suffix);
      return true;
    }
  }
  for (const auto& group : i.groups) {
    const bool header = group->header.get() == band;
    if (!header && group->trailer.get() != band) continue;
    id = std::u16string(n) + (header ? u"_groupheader" : u"_grouptrailer");
    rpBufAppendInt(id, group->level + 1);
    id.push_back(u'_');
    rpBufAppendInt(id, number);
    return true;
  }
  return false;
}

// For a detail object the repeat and then the current row are added: an element name price with
// repeat 0 and row 4 gives price_0_4, while a negative repeat gives price_4. Outside the detail
// band both are ignored. The object has to be non-null.
std::u16string RPHTMLRenderer::GetObjectId(const RPObjectRecord* object, std::int16_t repeat) {
  std::u16string id = rpWebElementName(*object);
  if (object->band != nullptr && object->band == instance_->detail.get()) {
    if (repeat >= 0) {
      id.push_back(u'_');
      rpBufAppendInt(id, repeat);
    }
    id.push_back(u'_');
    rpBufAppendInt(id, currentRow_);
  }
  return id;
}

std::u16string RPHTMLRenderer::GetControlId() {
  return genArgs_->objectName + u"_recordpane";
}

void RPHTMLRenderer::WriteArgumentList(std::u16string& buffer, const RPHtmlLink& link, bool first) {
  rpAppendLinkArguments(buffer, *instance_, link.pairs, first);
}

void RPHTMLRenderer::GetBandKind(const RPBandRecord* band, std::int32_t& kind, std::int32_t& level) {
  rpWebBandKind(*instance_, band, kind, level);
}

void RPHTMLRenderer::GetObjectBandKind(const RPObjectRecord* object, std::int32_t& kind, std::int32_t& level) {
  // A null object is passed on as a null band.
  GetBandKind(object != nullptr ? object->band : nullptr, kind, level);
}

}  // namespace rp
