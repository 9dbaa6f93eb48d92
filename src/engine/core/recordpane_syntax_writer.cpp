#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/label_settings.h"
#include "engine/core/recordpane.h"
#include "engine/settings/settings_objects.h"

#include "engine/core/rich_text_settings.h"
#include "engine/core/syntax_output.h"
#include "engine/core/tree_settings.h"
#include "engine/data/table.h"
#include "engine/gobs/band_objects_writer.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/rich_text_field_writer.h"

namespace rp {

namespace {

constexpr std::string_view kCrLf = "\r\n";

std::string_view YesNo(bool flag) {
  return flag ? "yes" : "no";
}

// ` name="escaped" ` for a text that is set.
void WriteText(RPSyntaxOutput& output, std::string_view name, std::u16string_view text) {
  if (text.empty()) {
    return;
  }
  output.AppendAscii(name);
  output.AppendQuoted(text);
  output.Append(u' ');
}

}  // namespace

void RPRecordpane::WriteRecordpaneClause(RPSyntaxOutput& output) const {
  const RPInstance& in = instance_;
  const RPBackgroundRecord& b = in.backgroundSettings;
  output.Format("recordpane ( units={} timer_interval={} processing={}", static_cast<int>(in.units), in.timerInterval,
                static_cast<int>(in.presentationStyle));
  const int brushMode = b.brushMode >= 1 && b.brushMode <= 6 ? b.brushMode : 0;
  output.Format(
      " color={} brushmode={} transparency={} gradient.color={} gradient.transparency={} gradient.angle={}"
      " gradient.repetition.mode={} gradient.repetition.count={} gradient.repetition.length={}"
      " gradient.focus={} gradient.scale={} gradient.spread={}",
      static_cast<std::int32_t>(b.colour), brushMode, b.transparency, static_cast<std::int32_t>(b.gradientColour),
      b.gradientTransparency, b.gradientAngle, b.gradientRepetitionMode, b.gradientRepetitionCount,
      b.gradientRepetitionLength, b.gradientFocus, b.gradientScale, b.gradientSpread);
  if (!b.pictureFile.empty()) {
    output.AppendAscii(" picture.file=");
    output.AppendQuoted(b.pictureFile);
    output.Append(u' ');
  }
  output.Format(
      " picture.mode={} picture.scale.x={} picture.scale.y={} picture.clip.left={} picture.clip.right={}"
      " picture.clip.top={} picture.clip.bottom={} picture.blur={} picture.transparency={}",
      b.pictureMode, b.pictureScaleX, b.pictureScaleY, b.pictureClipLeft, b.pictureClipRight, b.pictureClipTop,
      b.pictureClipBottom, b.pictureBlur, b.pictureTransparency);
  rpSyntaxWriteQuoted(output, in.mousePointer, u" pointer");

  const RPInstance& printing = output.crosstabOwner != nullptr ? *output.crosstabOwner : in;
  const RPPrintSettings& p = printing.print;
  WriteText(output, " print.printername=", p.printerName);
  WriteText(output, " print.documentname=", p.documentName);
  WriteText(output, " print.filename=", p.fileName);
  output.Format(
      " print.orientation={} print.margin.left={} print.margin.right={} print.margin.top={} print.margin.bottom={}",
      p.orientation, p.marginLeft, p.marginRight, p.marginTop, p.marginBottom);
  output.Format(" print.paper.size={} print.paper.source={}", p.paperSize, p.paperSource);
  const std::pair<bool, std::string_view> changed[] = {
      {p.flags.Has(PrintFlag::CanUseDefaultPrinter), " print.canusedefaultprinter=yes"},
      {printing.state2.Has(State2::PrintPrompt), " print.prompt=yes"},
      {printing.state3.Has(State3::PrintButtons), " print.buttons=yes"},
      {printing.state3.Has(State3::PrintPreviewButtons), " print.preview.buttons=yes"},
      {!printing.state3.Has(State3::PrintPreviewOutline), " print.preview.outline=no"},
      {printing.state3.Has(State3::PrintBackground), " print.background=yes"},
      {printing.state3.Has(State3::PrintPreviewBackground), " print.preview.background=yes"},
      {p.flags.Has(PrintFlag::ClipText), " print.cliptext=yes"},
      {p.flags.Has(PrintFlag::OverridePrintJob), " print.overrideprintjob=yes"},
      {printing.state3.Has(State3::HtmlRp), " htmlrp=yes"},
  };
  for (const auto& [on, text] : changed) {
    if (on) {
      output.AppendAscii(text);
    }
  }
  if (p.columns > 1) {
    output.Format(" print.columns={} print.columns.width={}", p.columns, p.columnWidth);
  }

  if (IsGridStyle(in.presentationStyle)) {
    output.Format(" grid.lines={}", in.gridLines);
    if (!in.state2.Has(State2::GridColumnMove)) {
      output.AppendAscii(" grid.columnmove=no");
    }
  }
  output.Format(" selected.mouse={} hidegrayline={} showbackcoloronxp={}", YesNo(in.state.Has(State::SelectedMouse)),
                YesNo(in.state3.Has(State3::HideGrayLine)), YesNo(in.state3.Has(State3::ShowBackColorOnXp)));
  if (in.rowResize != 0) {
    output.Format(" row.resize={}", in.rowResize);
  }
  if (in.presentationStyle == PresentationStyle::Crosstab && in.foreground) {
    // The first crosstab object of the foreground band says whether the crosstab is dynamic.
    const auto crosstab = std::ranges::find_if(in.foreground->objects,
                                               [](const auto& record) { return record->kind == ObjectKind::Crosstab; });
    if (crosstab != in.foreground->objects.end() && (*crosstab)->template KindPart<RPCrosstabPart>().dynamic) {
      output.AppendAscii(" crosstab.dynamic=yes");
    }
  }
  if (in.presentationStyle == PresentationStyle::Label) {
    const RPLabelSettings label = in.label ? *in.label : RPLabelSettings{};
    output.AppendAscii(" label.name=\"");
    output.Append(rpSyntaxEscape(label.name));
    output.Format(
        "\" label.width={} label.height={} label.rows={} label.rows.spacing={} label.columns={}"
        " label.columns.spacing={}",
        label.width, label.height, label.rows, label.rowSpacing, label.columns, label.columnSpacing);
    output.Format(" label.topdown={} label.sheet={} label.shape={}", YesNo(label.topDown), YesNo(label.sheet),
                  label.shape == 3   ? "oval"
                  : label.shape == 5 ? "rectangle"
                                     : "roundrectangle");
    output.Format(" label.ellipse_height={} label.ellipse_width={}", label.ellipseHeight, label.ellipseWidth);
  } else if (in.rowsPerDetail != 1) {
    output.Format(" rows_per_detail={}", in.rowsPerDetail);
  }
  if (in.presentationStyle == PresentationStyle::RichText && in.richText) {
    // The document's window keeps its options in these settings: they are the window's answers.
    const RPRichTextSettings& rich = *in.richText;
    output.Format(" richtext.inputfieldbackcolor={} richtext.backcolor={} ",
                  static_cast<std::int32_t>(rich.inputFieldBackColour), static_cast<std::int32_t>(rich.backColour));
    const auto& o = rich.options;
    const std::pair<bool, std::string_view> options[] = {
        {!o.Has(RichTextOption::HeaderFooter), " richtext.headerfooter=no"},
        {!o.Has(RichTextOption::PopupMenu), " richtext.popmenu=no"},
        {!o.Has(RichTextOption::WordWrap), " richtext.wordwrap=no"},
        {o.Has(RichTextOption::InputFieldNamesVisible), " richtext.inputfieldnamesvisible=yes"},
        {o.Has(RichTextOption::InputFieldsVisible), " richtext.inputfieldsvisible=yes"},
        {o.Has(RichTextOption::PictureFrame), " richtext.pictureframe=yes"},
        {o.Has(RichTextOption::TabsVisible), " richtext.tabsvisible=yes"},
        {o.Has(RichTextOption::ReturnsVisible), " richtext.returnsvisible=yes"},
        {o.Has(RichTextOption::SpacesVisible), " richtext.spacesvisible=yes"},
        {o.Has(RichTextOption::TabBar), " richtext.tabbar=yes"},
        {o.Has(RichTextOption::RulerBar), " richtext.rulerbar=yes"},
        {o.Has(RichTextOption::ToolBar), " richtext.toolbar=yes"},
        {o.Has(RichTextOption::ReadOnly), " richtext.displayonly=yes"},
    };
    for (const auto& [on, text] : options) {
      if (on) {
        output.AppendAscii(text);
      }
    }
  }
  output.AppendAscii(")");
  output.AppendAscii(kCrLf);
}

void RPRecordpane::WriteSyntax(RPSyntaxOutput& output) {
  if (output.hasStorage) {
    output.Append(u'\n');
  }
  output.Format("release {}.{};{}", 11, 5, kCrLf);
  WriteRecordpaneClause(output);
  const bool richText = instance_.presentationStyle == PresentationStyle::RichText;
  if (!richText) {
    for (const auto& header : headers_) {
      header->WriteSyntax(output);
    }
    summary_->WriteSyntax(output);
    footer_->WriteSyntax(output);
    detail_->WriteSyntax(output);
  } else {
    // The section texts are the document's: its window lays them out from these settings and keeps no copy.
    const RPRichTextSettings rich = instance_.richText ? *instance_.richText : RPRichTextSettings{};
    const std::pair<std::string_view, const std::u16string*> sections[] = {
        {" detail(text=", &rich.detailText}, {" header(text=", &rich.headerText}, {" footer(text=", &rich.footerText}};
    for (const auto& [clause, text] : sections) {
      output.AppendAscii(clause);
      output.AppendQuoted(*text);
      output.AppendAscii(")");
      output.AppendAscii(kCrLf);
    }
  }
  if (table_) {
    table_->WriteSyntax(output);
  }
  int level = 1;
  for (const auto& group : groups_) {
    group->WriteSyntaxHead(output, level++);
  }
  if (!richText) {
    // The objects of every band, band by band (background, headers, summary, footer, detail, foreground, then
    // each group's header and trailer), each band's in list order.
    auto writeObjects = [&](const RPBand* band) { rpWriteBandObjects(output, band); };
    writeObjects(background_.get());
    for (const auto& header : headers_) {
      writeObjects(header.get());
    }
    writeObjects(summary_.get());
    writeObjects(footer_.get());
    writeObjects(detail_.get());
    writeObjects(foreground_.get());
    for (const auto& group : groups_) {
      writeObjects(group->HeaderBand());
      writeObjects(group->TrailerBand());
    }
    if (!instance_.sparseNames.empty()) {
      output.AppendAscii("sparse(names=");
      output.AppendQuoted(instance_.sparseNames);
      output.AppendAscii(")");
      output.AppendAscii(kCrLf);
    }
    settings_->WriteSyntax(output);
    rpWriteTreeClause(output, instance_.tree.get());
  } else {
    rpWriteRichTextFields(output, *this);
  }
}

}  // namespace rp
