#include <optional>

#include "engine/core/clause_parsers.h"
#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/core/kept_text.h"
#include "engine/core/label_settings.h"
#include "engine/core/recordpane_keywords.h"
#include "engine/core/rich_text_settings.h"
#include "engine/core/syntax_reader.h"

namespace rp {

namespace {

// The flags of the clause, each with the word and bit it is stored in.
template <class Flag>
struct FlagSetting {
  std::int16_t code;
  Flag flag;
  bool byDefault;
};

constexpr FlagSetting<State> kStateFlags[] = {{48, State::PrintPreview, false}};
constexpr FlagSetting<State2> kState2Flags[] = {
    {167, State2::NoMessageBoxes, false},
    {80, State2::GridColumnMove, true},
    {60, State2::PrintCollate, true},
    {50, State2::PrintPrompt, false},
};
constexpr FlagSetting<State3> kState3Flags[] = {
    {86, State3::PrintPreviewBackground, false}, {85, State3::PrintBackground, false},
    {174, State3::ShowBackColorOnXp, false},     {92, State3::PrintPreviewOutline, true},
    {168, State3::HideGrayLine, false},          {132, State3::HtmlRp, false},
    {89, State3::PrintPreviewButtons, false},    {38, State3::PrintButtons, false},
};
constexpr FlagSetting<PrintFlag> kPrintFlags[] = {
    {39, PrintFlag::CanUseDefaultPrinter, false},
    {47, PrintFlag::OverridePrintJob, false},
    {40, PrintFlag::ClipText, false},
};
constexpr FlagSetting<RichTextOption> kRichTextFlags[] = {
    {93, RichTextOption::HeaderFooter, true},
    {97, RichTextOption::InputFieldsVisible, false},
    {98, RichTextOption::InputFieldNamesVisible, false},
    {99, RichTextOption::WordWrap, true},
    {100, RichTextOption::PopupMenu, true},
    {101, RichTextOption::PictureFrame, false},
    {102, RichTextOption::ReadOnly, false},
    {103, RichTextOption::ReadOnly, false},
    {104, RichTextOption::ReturnsVisible, false},
    {105, RichTextOption::RulerBar, false},
    {106, RichTextOption::SpacesVisible, false},
    {107, RichTextOption::TabBar, false},
    {108, RichTextOption::TabsVisible, false},
    {110, RichTextOption::ToolBar, false},
};

template <class Flag, std::size_t N>
FlagWord<Flag> Defaults(const FlagSetting<Flag> (&settings)[N]) {
  FlagWord<Flag> word;
  for (const auto& setting : settings) {
    if (setting.byDefault) {
      word.Set(setting.flag);
    }
  }
  return word;
}

template <class Flag, std::size_t N>
const FlagSetting<Flag>* Find(const FlagSetting<Flag> (&settings)[N], std::int16_t code) {
  for (const auto& setting : settings) {
    if (setting.code == code) {
      return &setting;
    }
  }
  return nullptr;
}

template <class Flag, std::size_t N>
void Store(FlagWord<Flag>& into, const FlagWord<Flag>& from, const FlagSetting<Flag> (&settings)[N]) {
  for (const auto& setting : settings) {
    into.Set(setting.flag, from.Has(setting.flag));
  }
}

// Everything the clause sets, held apart from the instance until the clause is complete.
struct Settings {
  RPBackgroundRecord background;
  RPPrintSettings print;
  RPLabelSettings label;
  RPRichTextSettings richText;
  std::int32_t timerInterval = 0;
  std::int32_t rowsPerDetail = 1;
  std::uint32_t gridColour = 0xFFFFFFFF;
  std::int16_t gridLines = 0, fontBias = 0, rowResize = 0;
  Units units = Units::Engine;
  PresentationStyle style = PresentationStyle::Tabular;
  std::optional<bool> selectedMouse;
  std::u16string messageTitle;
  std::optional<std::u16string> pointer, oleClientClass, oleClientName, initialFile;
  FlagWord<State> state = Defaults(kStateFlags);
  FlagWord<State2> state2 = Defaults(kState2Flags);
  FlagWord<State3> state3 = Defaults(kState3Flags);
  Settings() {
    print.columns = 1;
    print.flags = Defaults(kPrintFlags);
    richText.options = Defaults(kRichTextFlags);
  }
};

template <class T>
bool InRange(std::int32_t value, std::int32_t low, std::int32_t high, T& into) {
  if (value < low || value > high) {
    return false;
  }
  into = static_cast<T>(value);
  return true;
}

// Reads the value of one property into `s`. False on a bad value.
bool ReadProperty(RPCompileContext& context, std::int16_t code, Settings& s) {
  bool error = false;
  RPBackgroundRecord& b = s.background;
  auto number = [&](auto& into) {
    std::int32_t value = 0;
    if (rpSyntaxReadLong(context, value) != 0) {
      return false;
    }
    into = static_cast<std::remove_reference_t<decltype(into)>>(value);
    return true;
  };
  auto ranged = [&](auto& into, std::int32_t low, std::int32_t high) {
    std::int32_t value = 0;
    return rpSyntaxReadLong(context, value) == 0 && InRange(value, low, high, into);
  };
  auto text = [&](std::u16string& into) {
    auto read = rpSyntaxReadString(context);
    if (!read) {
      return false;
    }
    into = std::move(*read);
    return true;
  };
  auto optionalText = [&](std::optional<std::u16string>& into) {
    into = rpSyntaxReadString(context);
    return into.has_value();
  };
  auto yesNo = [&]() { return rpSyntaxReadBool(context, error); };
  constexpr std::int32_t kMax = 0x7FFFFFFF;

  if (const auto* f = Find(kStateFlags, code)) {
    s.state.Set(f->flag, yesNo());
    return !error;
  }
  if (const auto* f = Find(kState2Flags, code)) {
    s.state2.Set(f->flag, yesNo());
    return !error;
  }
  if (const auto* f = Find(kState3Flags, code)) {
    s.state3.Set(f->flag, yesNo());
    return !error;
  }
  if (const auto* f = Find(kPrintFlags, code)) {
    s.print.flags.Set(f->flag, yesNo());
    return !error;
  }
  if (const auto* f = Find(kRichTextFlags, code)) {
    s.richText.options.Set(f->flag, yesNo());
    return !error;
  }
  switch (code) {
    case 1: {
      std::int32_t mode = 0;
      if (rpSyntaxReadLong(context, mode) != 0) {
        return false;
      }
      b.brushMode = static_cast<std::int16_t>(mode >= 1 && mode <= 6 ? mode : 0);
      return true;
    }
    case 2:
      return number(b.colour);
    case 3:
      return number(b.gradientAngle);
    case 4:
      return number(b.gradientColour);
    case 5:
      return number(b.gradientRepetitionCount);
    case 6:
      return number(b.gradientRepetitionLength);
    case 7:
      return number(b.gradientRepetitionMode);
    case 8:
      return number(b.gradientTransparency);
    case 9:
      return number(b.transparency);
    case 10:
      return number(b.gradientFocus);
    case 11:
      return number(b.gradientScale);
    case 12:
      return number(b.gradientSpread);
    case 13:
      return number(b.pictureBlur);
    case 14:
      return number(b.pictureClipBottom);
    case 15:
      return number(b.pictureClipLeft);
    case 16:
      return number(b.pictureClipRight);
    case 17:
      return number(b.pictureClipTop);
    case 18:
      return text(b.pictureFile);
    case 19:
      return number(b.pictureMode);
    case 20:
      return number(b.pictureScaleX);
    case 21:
      return number(b.pictureScaleY);
    case 22:
      return number(b.pictureTransparency);
    case 33:
      return text(s.messageTitle);
    case 34:
      return ranged(s.style, 0, 9);
    case 35:
      return ranged(s.units, 0, 3);
    case 36:
      return optionalText(s.oleClientClass);
    case 37:
      return optionalText(s.oleClientName);
    case 41:
      return text(s.print.documentName);
    case 42:
      return number(s.print.marginLeft);
    case 43:
      return number(s.print.marginRight);
    case 44:
      return number(s.print.marginTop);
    case 45:
      return number(s.print.marginBottom);
    case 46:
      return ranged(s.print.orientation, 0, 3);
    case 49:
    case 151:
      // A missing text is accepted and leaves the printer name unset.
      if (auto name = rpSyntaxReadString(context)) {
        s.print.printerName = std::move(*name);
      }
      return true;
    case 51:
      return ranged(s.print.paperSize, 0, 32000);
    case 52:
      return ranged(s.print.paperSource, 0, 32000);
    case 53:
      return ranged(s.print.colourMode, 0, 2);
    case 54: {
      std::int32_t copies = 0;
      if (rpSyntaxReadLong(context, copies) != 0 || copies < 0 || copies > 0x7FFF) {
        return false;
      }
      s.print.copies = static_cast<std::int16_t>(copies == 0 ? 1 : copies);
      return true;
    }
    case 55:
      return ranged(s.print.duplex, 0, 3);
    case 56:
      return ranged(s.print.quality, 0, 4);
    case 57:
      return ranged(s.print.scale, 0, 0x7FFF);
    case 58:
      return text(s.print.fileName);
    case 59:
      return text(s.print.pageRange);
    case 61:
      return number(s.print.pageRangeInclude);
    case 62:
      return ranged(s.rowsPerDetail, 1, kMax);
    case 63:
      return optionalText(s.pointer);
    case 64:
      s.selectedMouse = yesNo();
      return !error;
    case 65:
      return number(s.timerInterval);
    case 66:
      return number(s.fontBias);
    case 67:
      return text(s.label.name);
    case 68:
      return number(s.label.width);
    case 69:
      return number(s.label.height);
    case 70:
      return number(s.label.columns);
    case 71:
      return number(s.label.columnSpacing);
    case 72:
      return number(s.label.rows);
    case 73:
      return number(s.label.rowSpacing);
    case 74:
      s.label.topDown = yesNo();
      return !error;
    case 75: {
      const std::u16string shape = rpSyntaxReadWordLower(context, error);
      if (shape == u"rectangle") {
        s.label.shape = 5;
      } else if (shape == u"roundrectangle") {
        s.label.shape = 6;
      } else if (shape == u"oval" || shape == u"ellipse") {
        s.label.shape = 3;
      } else {
        return false;
      }
      return !error;
    }
    case 76:
      s.label.sheet = yesNo();
      return !error;
    case 77:
      return number(s.label.ellipseHeight);
    case 78:
      return number(s.label.ellipseWidth);
    case 79:
      return number(s.gridColour);
    case 81:
      return number(s.gridLines);
    case 82:
      return ranged(s.rowResize, 1, 0x7FFF);
    case 83:
      context.dynamicCrosstab = yesNo();
      return !error;
    case 84:
      context.dynamicCrosstab = !yesNo();
      return !error;
    case 87:
      return ranged(s.print.columnWidth, 1, kMax);
    case 88:
      return ranged(s.print.columns, 1, 0x7FFF);
    case 94:
      return number(s.richText.backColour);
    case 95:
      return optionalText(s.initialFile);
    case 96:
      return number(s.richText.inputFieldBackColour);
    case 109:
    case 111:
      yesNo();
      return !error;
    case 169:
      return ranged(s.print.customPageWidth, 1, kMax);
    case 170:
      return ranged(s.print.customPageLength, 1, kMax);
    default:
      // Properties of describe and modify only.
      return false;
  }
}

}  // namespace

int rpParseRecordpaneClause(RPCompileContext& context) {
  Settings s;
  while (auto word = rpSyntaxReadWord(context)) {
    const std::int16_t code = rpKeywordLookup(*word, kRecordpaneKeywords);
    if (code < 0 || !rpSyntaxExpectEquals(context) || !ReadProperty(context, code, s)) {
      return 1;
    }
  }
  RPInstance& instance = *context.instance;
  instance.timerInterval = s.timerInterval;
  instance.units = s.units;
  instance.backgroundSettings = std::move(s.background);
  instance.presentationStyle = s.style;
  instance.fontBias = s.fontBias;
  instance.rowsPerDetail = s.rowsPerDetail;
  instance.rowResize = s.rowResize;
  // The print flag word also holds run-time bits: only the clause's own bits change.
  FlagWord<PrintFlag> printFlags = instance.print.flags;
  Store(printFlags, s.print.flags, kPrintFlags);
  instance.print = std::move(s.print);
  instance.print.flags = printFlags;
  Store(instance.state, s.state, kStateFlags);
  Store(instance.state2, s.state2, kState2Flags);
  Store(instance.state3, s.state3, kState3Flags);
  instance.state.Set(State::SelectedMouse, s.selectedMouse.value_or(IsGridStyle(s.style)));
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
    if (!instance.richText) {
      instance.richText = std::make_unique<RPRichTextSettings>();
    }
    RPRichTextSettings& rich = *instance.richText;
    rich.options = s.richText.options;
    rich.backColour = s.richText.backColour;
    rich.inputFieldBackColour = s.richText.inputFieldBackColour;
    rich.thousandthsPerInch = s.units == Units::ThousandthsInch ? 1000 : 2540;
    if (s.initialFile) {
      rich.initialFile = std::move(*s.initialFile);
    }
  }
  return 0;
}

}  // namespace rp
