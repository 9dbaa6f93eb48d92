#pragma once
// The clauses of the rich-text presentation's input fields: its columns and computed fields, which stand in its
// document rather than in bands.

namespace rp {

class RPRecordpane;
struct RPObjectRecord;
struct RPSyntaxOutput;

// "column(id=... width=... tabsequence=... lineremove=... multiline=... width.autosize=...)"; nothing for a column
// without a table column.
void rpWriteRichTextColumn(RPSyntaxOutput& output, const RPObjectRecord& column);
// "compute(band=detail name=... lineremove=... multiline=... width.autosize=... expression=...)".
void rpWriteRichTextCompute(RPSyntaxOutput& output, const RPObjectRecord& compute);
// Every input field of the presentation: the columns, then the computed fields, each in the order of its band.
void rpWriteRichTextFields(RPSyntaxOutput& output, RPRecordpane& presentation);

}  // namespace rp
