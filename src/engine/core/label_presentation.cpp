#include <algorithm>
#include <string>
#include <unordered_set>

#include "engine/core/band.h"
#include "engine/core/band_record.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/label_settings.h"
#include "engine/core/label_sheet.h"
#include "engine/core/modify_context.h"
#include "engine/core/object_walk.h"
#include "engine/core/recordpane_variants.h"
#include "engine/core/syntax_output.h"
#include "engine/core/units.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_tree.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/ink_picture_gob.h"
#include "engine/gobs/line_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/table_blob_gob.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

// An attribute's value in the definition's units for row 0: its constant, or its evaluated value.
std::int32_t UnitsOf(RPInstance& instance, const AttrRef& attribute, bool horizontal) {
  if (attribute == nullptr) return 0;
  if (attribute->expression == nullptr) return attribute->constantLong;
  const std::int32_t pixels = rpEvalNumAttr(instance, attribute.get());
  return horizontal ? rpPixelsToUnitsX(instance, pixels) : rpPixelsToUnitsY(instance, pixels);
}

struct Geometry {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
};

// The clause of a source object as a copy of it is created: without its name (names stay unique) and without its
// visibility (the copy gets its own).
std::u16string CopyClause(RPInstance& instance, RPGob& gob, RPObjectRecord& source) {
  const std::u16string name = std::exchange(source.name, std::u16string());
  AttrRef visible = std::exchange(source.visible, nullptr);
  RPSyntaxOutput output;
  output.instance = &instance;
  gob.WriteSyntax(output);
  source.name = name;
  source.visible = std::move(visible);
  std::u16string text = std::move(output.text);
  while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' ')) text.pop_back();
  return text;
}

void AppendAttribute(std::u16string& clause, std::u16string_view keyword, std::int32_t value) {
  clause.insert(clause.size() - 1,
                std::u16string(u" ") + std::u16string(keyword) + u"=\"" + runtime::shNumberText(value) + u"\"");
}

}  // namespace

int RPLabelRP::SetupLabels() {
  RPInstance& instance = Instance();
  if (!instance.label || !instance.detail) {
    return 0;
  }
  settingUp_ = true;
  instance.state.Set(State::PrintPreview);
  const auto flatten = [](const std::unique_ptr<RPBandRecord>& band) {
    if (band) {
      band->height = 0;
    }
  };
  flatten(instance.footer);
  flatten(instance.summary);
  for (const auto& header : instance.headers) {
    flatten(header);
  }
  for (const auto& group : instance.groups) {
    flatten(group->header);
    flatten(group->trailer);
  }
  const RPLabelSettings& label = *instance.label;
  const std::int32_t perSheet = rpLabelsPerSheet(label);
  std::vector<RPObjectRecord*> sources;
  for (const auto& each : instance.detail->objects) {
    if (each->flags.Has(ObjectFlag::LabelCopy)) break;
    sources.push_back(each.get());
  }
  for (RPObjectRecord* source : sources) {
    if (source->kind == ObjectKind::Report) continue;  // a nested report is not repeated per label
    MakeLabelCopies(*source, perSheet);
  }
  instance.detail->height = rpLabelSheetHeight(label);
  rpComputeMaxObjectRight(instance);
  RebuildNameTables();
  settingUp_ = false;
  return perSheet;
}

void RPLabelRP::MakeLabelCopies(RPObjectRecord& source, std::int32_t perSheet) {
  RPInstance& instance = Instance();
  RPBand* band = DetailBand();
  RPGob* gob = band != nullptr ? band->FindGob(&source) : nullptr;
  if (gob == nullptr) return;
  const RPLabelSettings& label = *instance.label;
  // The source's own visibility, kept so that the copies combine it with their own and so that it comes back when
  // the copies are removed.
  const AttrRef ownVisible = source.visible;
  hiddenSources_.push_back({&source, ownVisible, nullptr});
  const std::u16string ownText = ownVisible != nullptr ? ownVisible->source : std::u16string();
  const std::u16string clause = CopyClause(instance, *gob, source);
  if (clause.empty() || clause.back() != u')') return;
  const bool line = source.kind == ObjectKind::Line;

  Geometry at;
  std::int32_t x2 = 0, y2 = 0;
  {
    const std::int32_t savedRow = std::exchange(instance.evaluationRow, 0);
    if (line) {
      auto& part = source.KindPart<RPLinePart>();
      at = {UnitsOf(instance, part.x1, true), UnitsOf(instance, part.y1, false), 0, 0};
      x2 = UnitsOf(instance, part.x2, true);
      y2 = UnitsOf(instance, part.y2, false);
    } else {
      AttrRef* x = gob->GeometrySlotOf(GobGeometry::X);
      AttrRef* y = gob->GeometrySlotOf(GobGeometry::Y);
      AttrRef* width = gob->GeometrySlotOf(GobGeometry::Width);
      AttrRef* height = gob->GeometrySlotOf(GobGeometry::Height);
      at.x = x != nullptr ? UnitsOf(instance, *x, true) : 0;
      at.y = y != nullptr ? UnitsOf(instance, *y, false) : 0;
      at.width = width != nullptr ? UnitsOf(instance, *width, true) : 0;
      at.height = height != nullptr ? UnitsOf(instance, *height, false) : 0;
    }
    instance.evaluationRow = savedRow;
  }
  const bool hasSize = !line && gob->GeometrySlotOf(GobGeometry::Width) != nullptr;

  for (std::int32_t i = 0; i < perSheet; ++i) {
    const RPLabelCell cell = rpLabelCellOf(label, i);
    std::u16string text = clause;
    bool hidden = false;
    if (line) {
      const RPLabelLine fitted = rpFitLabelLine(label, cell, {at.x, at.y, x2, y2});
      AppendAttribute(text, u"x1", fitted.x1);
      AppendAttribute(text, u"y1", fitted.y1);
      AppendAttribute(text, u"x2", fitted.x2);
      AppendAttribute(text, u"y2", fitted.y2);
    } else {
      const RPLabelBox fitted = rpFitLabelBox(label, cell, {at.x, at.y, at.width, at.height});
      AppendAttribute(text, u"x", fitted.x);
      AppendAttribute(text, u"y", fitted.y);
      if (hasSize) {
        AppendAttribute(text, u"width", fitted.width);
        AppendAttribute(text, u"height", fitted.height);
        hidden = rpUnitsToPixelsX(instance, fitted.width) < 1 || rpUnitsToPixelsY(instance, fitted.height) < 1;
      }
    }
    // The new record is the last one before the copies made so far.
    const std::size_t before = instance.detail->objects.size();
    if (ModifyRequest(u"create " + text).has_value() || instance.detail->objects.size() != before + 1) continue;
    auto& objects = instance.detail->objects;
    auto made = std::find_if(objects.begin(), objects.end(),
                             [](const auto& each) { return each->flags.Has(ObjectFlag::LabelCopy); });
    // Without copies yet the new record is the last; else it stands just before the first copy.
    if (made == objects.end()) {
      made = std::prev(objects.end());
    } else {
      made = std::prev(made);
    }
    RPObjectRecord& copy = **made;
    std::rotate(made, std::next(made), objects.end());
    copy.flags.Set(ObjectFlag::LabelCopy);
    copy.name.clear();  // names go on naming the sources
    BindCopyToRow(copy, i, hidden ? std::u16string(u"0") : rpLabelCopyVisibility(ownText));
  }
  source.visible = rpCompileExprReport(instance, u"0", 36, false);
  hiddenSources_.back().hidden = source.visible;
}

void RPLabelRP::BindCopyToRow(RPObjectRecord& copy, std::int32_t offset, std::u16string_view visibility) {
  RPInstance& instance = Instance();
  const auto shift = static_cast<std::int16_t>(std::min(offset, 32767));
  if (copy.kind == ObjectKind::Column) {
    copy.KindPart<RPColumnPart>().rowInDetail = offset;
  } else if (copy.kind == ObjectKind::TableBlob) {
    copy.KindPart<RPTableBlobPart>().rowOffset = offset;
  } else if (copy.kind == ObjectKind::InkPicture) {
    copy.KindPart<RPInkPicturePart>().rowOffset = offset;
  } else if (copy.kind == ObjectKind::Compute) {
    const AttrRef& expression = copy.KindPart<RPComputePart>().expression;
    if (expression != nullptr && expression->expression != nullptr) {
      rpExprSetRowOffset(expression->expression.get(), shift);
    }
  }
  copy.visible = rpCompileExprReport(instance, visibility, 36, false);
  // A column's visibility is evaluated for the row it shows already; the other kinds' for the band's row.
  if (copy.kind != ObjectKind::Column && copy.visible != nullptr && copy.visible->expression != nullptr) {
    rpExprSetRowOffset(copy.visible->expression.get(), shift);
  }
}

RPObjectRecord* RPLabelRP::RemoveLabelCopies() {
  RPInstance& instance = Instance();
  if (!instance.detail) {
    return nullptr;
  }
  auto& objects = instance.detail->objects;
  // Each copy goes as a destroyed object goes: the tab order, the column bindings, the computed-field ids, the kept
  // pictures and the dependencies keep nothing of it.
  // The sheet is repainted once at the end, not copy by copy.
  RPModifyContext context;
  context.instance = &instance;
  context.resultOwner = &instance;
  bool removed = false;
  {
    const ScopedFlag quiet(instance.state, State::RedrawOff);
    while (!objects.empty() && objects.back()->flags.Has(ObjectFlag::LabelCopy)) {
      RPObjectRecord* copy = objects.back().get();
      if (instance.hitObject == copy) instance.hitObject = nullptr;
      DestroyObject(copy, context);
      if (!objects.empty() && objects.back().get() == copy) objects.pop_back();
      removed = true;
    }
  }
  if (removed) rpInvalidate(instance, nullptr, true);
  // The sources show again with their own visibility, unless a modify gave them a new one meanwhile.
  for (const HiddenSource& hidden : hiddenSources_) {
    const bool present =
        std::any_of(objects.begin(), objects.end(), [&](const auto& each) { return each.get() == hidden.source; });
    if (present && hidden.source->visible == hidden.hidden) hidden.source->visible = hidden.own;
  }
  hiddenSources_.clear();
  RebuildNameTables();
  return objects.empty() ? nullptr : objects.back().get();
}

AttrRef* RPLabelRP::OwnVisibility(const RPObjectRecord& record) {
  for (HiddenSource& hidden : hiddenSources_) {
    if (hidden.source == &record && record.visible == hidden.hidden) return &hidden.own;
  }
  return nullptr;
}

void RPLabelRP::OnLabelWindowCreated() {
  RelayoutLabels();
}

void RPLabelRP::RelayoutLabels() {
  if (settingUp_ || !Instance().label) return;
  RemoveLabelCopies();
  SetupLabels();
}

}  // namespace rp
