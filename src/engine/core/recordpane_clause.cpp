/*
 * Reads the clause that sets up a recordpane and applies it to the instance in two stages.
 * rpParseRecordpaneClause takes "word = value" pairs, finds each word's row in the property table
 * and has ReadProperty store the value in a local settings object, through the row's own reader or
 * by the row's kind. Only after the last pair are the settings copied to the instance, so a bad
 * pair returns 1 before that copy begins. The same table supplies the defaults and the list of
 * flags to copy. The two crosstab readers and the OLE texts go to the compile context instead.
 */
#include <optional>

#include "engine/core/clause_parsers.h"
#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/core/kept_text.h"
#include "engine/core/label_settings.h"
#include "engine/core/recordpane_property_rules.h"
#include "engine/core/rich_text_settings.h"
#include "engine/core/syntax_reader.h"

namespace rp {

namespace {

// Reads the value of one property into `settings`. False on a bad value.
bool ReadProperty(RPCompileContext& context, const RPRecordpaneProperty& row, RPRecordpaneClauseSettings& settings) {
  // A row's own reader comes before everything else, so clause, kind and clauseRange have no
  // effect on such a row here.
  if (row.read != nullptr) {
    return row.read(context, settings);
  }
  bool error = false;
  RPPropertyParts parts = settings.Parts();
  switch (row.clause) {
    case RPClauseValue::None:
      // Properties of describe and modify only.
      return false;
    case RPClauseValue::Skip:
      // The value must still be a valid yes/no, but it is stored nowhere.
      rpSyntaxReadBool(context, error);
      return !error;
    case RPClauseValue::Field:
      break;
  }
  switch (row.kind) {
    case RPPropertyKind::Number: {
      std::int32_t value = 0;
      // The range is checked on the value as written, before normal maps it to the stored form.
      if (!rpSyntaxReadLong(context, value) || !row.clauseRange.Holds(value)) {
        return false;
      }
      row.set(parts, row.normal != nullptr ? row.normal(value) : value);
      return true;
    }
    case RPPropertyKind::YesNo:
      // The flag is set even when the read failed; the false result then makes the caller drop the
      // whole settings object.
      row.set(parts, rpSyntaxReadBool(context, error) ? 1 : 0);
      return !error;
    case RPPropertyKind::Text: {
      auto read = rpSyntaxReadString(context);
      if (!read) {
        return false;
      }
      *row.text(parts) = std::move(*read);
      return true;
    }
    case RPPropertyKind::None:
      break;
  }
  return false;
}

// Whether the row is a flag of the clause that the instance takes bit by bit.
bool IsClauseFlag(const RPRecordpaneProperty& row) {
  // A row with its own reader is left out even if it is a yes/no, so its value needs a copy line
  // of its own in rpParseRecordpaneClause, as selectedMouse has.
  return row.read == nullptr && row.clause == RPClauseValue::Field && row.kind == RPPropertyKind::YesNo;
}

}  // namespace

RPRecordpaneClauseSettings::RPRecordpaneClauseSettings() {
  print.columns = 1;
  RPPropertyParts parts = Parts();
  for (const RPRecordpaneProperty& row : rpRecordpaneProperties()) {
    // These flags are on unless the clause turns them off.
    if (row.clauseDefault) {
      row.set(parts, 1);
    }
  }
}

// The result points into this object, so it must not outlive it or be used for a copy of it.
RPPropertyParts RPRecordpaneClauseSettings::Parts() {
  RPPropertyParts parts;
  parts.background = &background;
  parts.print = &print;
  parts.label = &label;
  parts.richText = &richText;
  parts.state = &state;
  parts.state2 = &state2;
  parts.state3 = &state3;
  parts.timerInterval = &timerInterval;
  parts.rowsPerDetail = &rowsPerDetail;
  parts.gridLines = &gridLines;
  parts.fontBias = &fontBias;
  parts.rowResize = &rowResize;
  parts.gridColour = &gridColour;
  parts.units = &units;
  parts.style = &style;
  parts.messageTitle = &messageTitle;
  return parts;
}

// Returns 0 on success and 1 on the first unknown word, missing equals sign or bad value. An empty
// clause succeeds and applies the defaults.
int rpParseRecordpaneClause(RPCompileContext& context) {
  RPRecordpaneClauseSettings s;
  while (auto word = rpSyntaxReadWord(context)) {
    const RPRecordpaneProperty* row = rpFindRecordpaneProperty(*word);
    if (row == nullptr || !rpSyntaxExpectEquals(context) || !ReadProperty(context, *row, s)) {
      return 1;
    }
  }
  RPInstance& instance = *context.instance;
  // The instance's flag words and print flags also hold run-time bits: only the clause's own bits change. The
  // label and rich-text settings are taken whole.
  {
    RPPropertyParts from = s.Parts();
    RPPropertyParts into = rpPropertyPartsOf(instance);
    // With these two null, the flag copy cannot reach the instance's present label and rich text,
    // which are written further down.
    into.label = nullptr;
    into.richText = nullptr;
    for (const RPRecordpaneProperty& row : rpRecordpaneProperties()) {
      if (IsClauseFlag(row)) {
        // Flags that are off are copied too, so a flag the clause leaves out returns to its
        // default.
        row.set(into, row.get(from));
      }
    }
  }
  instance.timerInterval = s.timerInterval;
  instance.units = s.units;
  instance.backgroundSettings = std::move(s.background);
  instance.presentationStyle = s.style;
  instance.fontBias = s.fontBias;
  instance.rowsPerDetail = s.rowsPerDetail;
  instance.rowResize = s.rowResize;
  // The loop above has already merged the clause's flags into this word. Moving the whole print
  // settings would overwrite it, so it is saved and put back.
  const FlagWord<PrintFlag> printFlags = instance.print.flags;
  instance.print = std::move(s.print);
  instance.print.flags = printFlags;
  // Without an explicit value the style decides. This has to wait until the clause is read, since
  // the style may follow in a later pair.
  instance.state.Set(State::SelectedMouse, s.selectedMouse.value_or(IsGridStyle(s.style)));
  // The pointer and the OLE texts replace the earlier ones only when the clause gives them.
  if (s.pointer) {
    instance.mousePointer = rpSyntaxKeepText(context, std::move(*s.pointer), attr_kind::kPointer);
  }
  instance.messageTitle = std::move(s.messageTitle);
  if (s.oleClientClass) {
    context.oleClientClass = std::move(s.oleClientClass);
  }
  if (s.oleClientName) {
    context.oleClientName = std::move(s.oleClientName);
  }
  instance.gridLines = s.gridLines;
  instance.gridColour = s.gridColour;
  instance.label = std::make_unique<RPLabelSettings>(std::move(s.label));
  if (s.style == PresentationStyle::RichText) {
    // An existing object is kept, so members not assigned here, such as shownRow, survive.
    if (!instance.richText) {
      instance.richText = std::make_unique<RPRichTextSettings>();
    }
    RPRichTextSettings& rich = *instance.richText;
    rich.options = s.richText.options;
    rich.backColour = s.richText.backColour;
    rich.inputFieldBackColour = s.richText.inputFieldBackColour;
    // An inch is 2.54 cm, hence 2540 for every unit other than thousandths of an inch.
    rich.thousandthsPerInch = s.units == Units::ThousandthsInch ? 1000 : 2540;
    if (s.initialFile) {
      rich.initialFile = std::move(*s.initialFile);
    }
  }
  return 0;
}

bool rpReadOleClientClass(RPCompileContext& context, RPRecordpaneClauseSettings& settings) {
  settings.oleClientClass = rpSyntaxReadString(context);
  return settings.oleClientClass.has_value();
}

bool rpReadOleClientName(RPCompileContext& context, RPRecordpaneClauseSettings& settings) {
  settings.oleClientName = rpSyntaxReadString(context);
  return settings.oleClientName.has_value();
}

bool rpReadPrinterName(RPCompileContext& context, RPRecordpaneClauseSettings& settings) {
  // A missing text is accepted and leaves the printer name unset.
  if (auto name = rpSyntaxReadString(context)) {
    settings.print.printerName = std::move(*name);
  }
  return true;
}

bool rpReadCopies(RPCompileContext& context, RPRecordpaneClauseSettings& settings) {
  std::int32_t copies = 0;
  // The range check makes the cast to 16 bits lossless: 40000 is refused, 32767 is kept and 0 is
  // stored as 1.
  if (!rpSyntaxReadLong(context, copies) || copies < 0 || copies > 0x7FFF) {
    return false;
  }
  settings.print.copies = static_cast<std::int16_t>(copies == 0 ? 1 : copies);
  return true;
}

bool rpReadPointer(RPCompileContext& context, RPRecordpaneClauseSettings& settings) {
  settings.pointer = rpSyntaxReadString(context);
  return settings.pointer.has_value();
}

bool rpReadSelectedMouse(RPCompileContext& context, RPRecordpaneClauseSettings& settings) {
  bool error = false;
  settings.selectedMouse = rpSyntaxReadBool(context, error);
  return !error;
}

bool rpReadLabelShape(RPCompileContext& context, RPRecordpaneClauseSettings& settings) {
  bool error = false;
  // The word is lowered first, so case does not matter. The numbers must agree with
  // rpDescribeLabelShape, which answers "oval" for both names of shape 3.
  const std::u16string shape = rpSyntaxReadWordLower(context, error);
  if (shape == u"rectangle") {
    settings.label.shape = 5;
  } else if (shape == u"roundrectangle") {
    settings.label.shape = 6;
  } else if (shape == u"oval" || shape == u"ellipse") {
    settings.label.shape = 3;
  } else {
    return false;
  }
  return !error;
}

bool rpReadDynamicCrosstab(RPCompileContext& context, RPRecordpaneClauseSettings&) {
  bool error = false;
  context.dynamicCrosstab = rpSyntaxReadBool(context, error);
  return !error;
}

bool rpReadIgnoreNewCrosstab(RPCompileContext& context, RPRecordpaneClauseSettings&) {
  bool error = false;
  // The opposite of rpReadDynamicCrosstab on the same field: if a clause holds both, the later one
  // decides.
  context.dynamicCrosstab = !rpSyntaxReadBool(context, error);
  return !error;
}

bool rpReadRichTextInitialFile(RPCompileContext& context, RPRecordpaneClauseSettings& settings) {
  // Kept for any style, but applied only when the clause ends up with the rich-text style.
  settings.initialFile = rpSyntaxReadString(context);
  return settings.initialFile.has_value();
}

}  // namespace rp
