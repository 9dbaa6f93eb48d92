#include "engine/gobs/rich_text_field_writer.h"

#include "engine/core/recordpane.h"
#include "engine/core/syntax_output.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"

namespace rp {
namespace {

constexpr std::string_view kCrLf = "\r\n";

std::string_view YesNo(bool on) {
  return on ? "yes " : "no ";
}

}  // namespace

void rpWriteRichTextColumn(RPSyntaxOutput& output, const RPObjectRecord& record) {
  if (record.part == nullptr || record.kind != ObjectKind::Column) return;
  const auto& part = static_cast<const RPColumnPart&>(*record.part);
  if (part.column <= 0) return;
  output.AppendAscii("column(");
  if (!record.name.empty()) {
    output.AppendAscii("name=");
    output.Append(record.name);
    output.AppendAscii(" ");
  }
  output.Format("id={} ", part.column);
  rpSyntaxWriteQuoted(output, part.width, u"width");
  rpSyntaxWriteQuoted(output, part.alignment, u"alignment");
  rpSyntaxWriteQuoted(output, part.format, u"format");
  rpSyntaxWriteQuoted(output, record.visible, u"visible");
  output.Format("tabsequence={} ", part.tabSequence == kTabSequenceOutside ? 0 : part.tabSequence);
  output.AppendAscii("lineremove=");
  output.AppendAscii(YesNo(part.columnFlags.Has(ColumnFlag::LineRemove)));
  output.AppendAscii("multiline=");
  output.AppendAscii(YesNo(part.columnFlags.Has(ColumnFlag::Multiline)));
  output.AppendAscii("width.autosize=");
  output.AppendAscii(YesNo(record.flags.Has(ObjectFlag::WidthAutosize)));
  output.AppendAscii(")");
  output.AppendAscii(kCrLf);
}

void rpWriteRichTextCompute(RPSyntaxOutput& output, const RPObjectRecord& record) {
  if (record.part == nullptr || record.kind != ObjectKind::Compute) return;
  const auto& part = static_cast<const RPComputePart&>(*record.part);
  // The band is named so that the clause reads back: a computed field is read into a band in every style.
  output.AppendAscii("compute(band=detail name=");
  output.Append(record.name);
  output.AppendAscii(" lineremove=");
  output.AppendAscii(YesNo(part.lineRemove));
  output.AppendAscii("multiline=");
  output.AppendAscii(YesNo(part.multiline));
  output.AppendAscii("width.autosize=");
  output.AppendAscii(YesNo(record.flags.Has(ObjectFlag::WidthAutosize)));
  rpSyntaxWriteQuoted(output, part.width, u"width");
  rpSyntaxWriteQuoted(output, part.alignment, u"alignment");
  rpSyntaxWriteQuoted(output, part.format, u"format");
  rpSyntaxWriteQuoted(output, part.expression, u"expression");
  rpSyntaxWriteQuoted(output, record.visible, u"visible");
  output.AppendAscii(")");
  output.AppendAscii(kCrLf);
}

void rpWriteRichTextFields(RPSyntaxOutput& output, RPRecordpane& presentation) {
  struct Walk {
    RPSyntaxOutput& output;
    ObjectKind kind;
  };
  for (const ObjectKind kind : {ObjectKind::Column, ObjectKind::Compute}) {
    Walk walk{output, kind};
    presentation.ForEachGobOfKind(
        [](RPRecordpane&, RPGob& gob, void* argument) {
          auto& w = *static_cast<Walk*>(argument);
          const RPObjectRecord* record = gob.Record();
          if (record == nullptr || record->kind != w.kind || record->flags.Has(ObjectFlag::LabelCopy)) return 0;
          if (w.kind == ObjectKind::Column) {
            rpWriteRichTextColumn(w.output, *record);
          } else {
            rpWriteRichTextCompute(w.output, *record);
          }
          return 0;
        },
        &walk, 0);
  }
}

}  // namespace rp
