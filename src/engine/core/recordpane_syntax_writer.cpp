/*
 * Writes a presentation object out as its text syntax, appended piece by piece to one
 * RPSyntaxOutput. WriteSyntax drives it: the release line, the recordpane clause, the band clauses
 * or rich-text sections, the table, the group heads, then the bands' objects and settings, or the
 * input fields for rich text. The recordpane clause walks a table of property rows; a row marked
 * ByRule hands its output to a function with the same three parameters as the free rpWrite
 * functions here.
 */
#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/label_settings.h"
#include "engine/core/recordpane.h"
#include "engine/core/recordpane_property_rules.h"
#include "engine/core/settings_objects.h"

#include "engine/core/rich_text_settings.h"
#include "engine/core/syntax_output.h"
#include "engine/core/tree_settings.h"
#include "engine/data/table.h"
#include "engine/gobs/band_objects_writer.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/rich_text_field_writer.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

constexpr std::string_view kCrLf = "\r\n";

std::string_view YesNo(bool flag) {
  return flag ? "yes" : "no";
}

// ` name=`, the name lower-cased.
void WriteName(RPSyntaxOutput& output, std::u16string_view keyword) {
  output.Append(u' ');
  for (const char16_t c : keyword) {
    output.Append(runtime::shFoldKeywordChar(c));
  }
  output.Append(u'=');
}

// Whether the presentation writes the properties of `writtenFor`.
bool WrittenFor(RPWrittenFor writtenFor, const RPInstance& instance, const RPPropertyParts& printing) {
  switch (writtenFor) {
    case RPWrittenFor::All:
      return true;
    case RPWrittenFor::GridStyles:
      return IsGridStyle(instance.presentationStyle);
    case RPWrittenFor::LabelStyle:
      return instance.presentationStyle == PresentationStyle::Label;
    case RPWrittenFor::RichTextStyle:
      // The settings must exist as well as the style, so a property written under this case can
      // read them without a null test.
      return instance.presentationStyle == PresentationStyle::RichText && instance.richText;
    case RPWrittenFor::PrintColumns:
      // Takes the printing instance's column count, while the style cases above look at the
      // instance being written; the two differ when the output names a crosstab owner.
      return printing.print->columns > 1;
  }
  return false;
}

}  // namespace

// Two sets of settings feed the clause: the object's own, and those of the crosstab owner when the
// output names one. Each row's writtenOfPrinting picks the set its value is read from.
void RPRecordpane::WriteRecordpaneClause(RPSyntaxOutput& output) const {
  const RPInstance& in = instance_;
  RPInstance& printing = output.crosstabOwner != nullptr ? *output.crosstabOwner : instance_;
  // A label presentation without label settings writes the default ones.
  RPLabelSettings defaultLabel;
  RPPropertyParts own = rpPropertyPartsOf(instance_);
  // rpWriteLabelName and rpWriteLabelShape dereference parts.label untested. The default object is
  // a local of the whole function because this pointer is used until the loop ends.
  if (own.label == nullptr) own.label = &defaultLabel;
  const RPPropertyParts ofPrinting = rpPropertyPartsOf(printing);
  output.AppendAscii("recordpane (");
  for (const RPRecordpaneProperty& row : rpRecordpaneProperties()) {
    if (row.write == RPWritten::Never || !WrittenFor(row.writtenFor, in, ofPrinting)) {
      continue;
    }
    const RPPropertyParts& parts = row.writtenOfPrinting ? ofPrinting : own;
    // Tested before the kind, since a rule decides for itself whether and how it writes. It gets
    // the object's own instance even when the parts are the printing instance's.
    if (row.write == RPWritten::ByRule) {
      row.writeRule(output, in, parts);
      continue;
    }
    if (row.kind == RPPropertyKind::Text) {
      const std::u16string* text = row.text(parts);
      if (text != nullptr && !text->empty()) {
        WriteName(output, row.keyword);
        output.AppendQuoted(*text);
        // With the space WriteName puts in front, a text property is followed by two spaces when
        // another named property comes next.
        output.Append(u' ');
      }
      continue;
    }
    std::int32_t value = row.get(parts);
    // Normalised before the omission tests, so they judge the value that would be written. A
    // WhenYes row whose 1 is normalised to 0 is left out; a WhenNo row of kind YesNo is written
    // only as "=no".
    if (row.normal != nullptr) value = row.normal(value);
    if ((row.write == RPWritten::WhenYes && value == 0) || (row.write == RPWritten::WhenNo && value != 0) ||
        (row.write == RPWritten::WhenNonZero && value == 0)) {
      continue;
    }
    WriteName(output, row.keyword);
    if (row.kind == RPPropertyKind::YesNo) {
      output.AppendAscii(YesNo(value != 0));
    } else {
      output.Format("{}", value);
    }
  }
  output.AppendAscii(")");
  output.AppendAscii(kCrLf);
}

void rpWritePointer(RPSyntaxOutput& output, const RPInstance& instance, const RPPropertyParts&) {
  rpSyntaxWriteQuoted(output, instance.mousePointer, u" pointer");
}

void rpWriteCrosstabDynamic(RPSyntaxOutput& output, const RPInstance& instance, const RPPropertyParts&) {
  if (instance.presentationStyle != PresentationStyle::Crosstab || !instance.foreground) {
    return;
  }
  // The first crosstab object of the foreground band says whether the crosstab is dynamic.
  const auto crosstab = std::ranges::find_if(instance.foreground->objects,
                                             [](const auto& record) { return record->kind == ObjectKind::Crosstab; });
  // The end test comes first because a foreground band without a crosstab leaves nothing to
  // dereference.
  if (crosstab != instance.foreground->objects.end() && (*crosstab)->template KindPart<RPCrosstabPart>().dynamic) {
    output.AppendAscii(" crosstab.dynamic=yes");
  }
}

void rpWriteLabelName(RPSyntaxOutput& output, const RPInstance&, const RPPropertyParts& parts) {
  output.AppendAscii(" label.name=\"");
  // The quotes are written here around the escaped text, so an empty name still gives
  // label.name="", unlike the Text rows of the clause loop, which drop empty texts.
  output.Append(rpSyntaxEscape(parts.label->name));
  output.AppendAscii("\"");
}

void rpWriteLabelShape(RPSyntaxOutput& output, const RPInstance&, const RPPropertyParts& parts) {
  const std::int16_t shape = parts.label->shape;
  // Any shape other than 3 and 5, 0 included, is written as roundrectangle.
  output.Format(" label.shape={}", shape == 3 ? "oval" : shape == 5 ? "rectangle" : "roundrectangle");
}

void rpWriteRowsPerDetail(RPSyntaxOutput& output, const RPInstance& instance, const RPPropertyParts&) {
  // A label presentation keeps its rows per detail in its label settings.
  if (instance.presentationStyle != PresentationStyle::Label && instance.rowsPerDetail != 1) {
    output.Format(" rows_per_detail={}", instance.rowsPerDetail);
  }
}

void rpWriteRichTextBackColour(RPSyntaxOutput& output, const RPInstance&, const RPPropertyParts& parts) {
  // Written as a signed number: 0x40000000 gives 1073741824, and a colour with the top bit set
  // comes out negative, 0xFFFFFFFF as -1.
  output.Format(" richtext.backcolor={} ", static_cast<std::int32_t>(parts.richText->backColour));
}

void RPRecordpane::WriteSyntax(RPSyntaxOutput& output) {
  if (output.hasStorage) {
    output.Append(u'\n');
  }
  // Gives "release 11.5;" and a line end.
  output.Format("release {}.{};{}", 11, 5, kCrLf);
  WriteRecordpaneClause(output);
  const bool richText = instance_.presentationStyle == PresentationStyle::RichText;
  if (!richText) {
    for (const auto& header : headers_) {
      header->WriteSyntax(output);
    }
    // Summary, footer and detail are dereferenced untested, so they must exist for every style but
    // rich text. The background and foreground get no band clause here; only their objects are
    // written below.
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
  // Groups are numbered from 1 in list order, so reordering groups_ changes the levels written.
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
    // Rich text ends with its fields; the sparse, settings and tree clauses of the other branch
    // are not written for it.
    rpWriteRichTextFields(output, *this);
  }
}

}  // namespace rp
