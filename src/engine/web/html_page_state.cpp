// The page state text and the client row data of an HTML page, written by the renderers' shared client data.

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "engine/core/instance.h"
#include "engine/data/table_record.h"
#include "engine/web/client_row_data.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html_renderer.h"
#include "engine/web/web_gen_args.h"

namespace rp {

// Built anew on every call, so it sees the instance and arguments of the moment. Both are
// dereferenced here and must be set. The hooks capture this renderer, so the result must not
// outlive it.
RPClientRowData RPHTMLRenderer::ClientRowData() {
  RPClientRowData::Hooks hooks;
  hooks.expand = [this](std::u16string_view section, std::u16string& buffer) { Expand(section, &buffer); };
  hooks.formatColour = [this](std::uint32_t colour, std::u16string& out) { Writer().FormatColor(colour, out); };
  return RPClientRowData(*genArgs_, *instance_, presentation_, templateArgs_, std::move(hooks));
}

std::u16string RPHTMLRenderer::RowKey(RPTableRecord& table, std::int32_t index, const RPDataBuffer* rows) {
  return ClientRowData().RowKey(table, index, rows);
}

// For an object named dw, first row 20 and unique number 7 the text is "(dw 20)(7 ", then the
// changed rows, then ")". The first group is closed here and the second is written by
// WriteRowChanges.
void RPHTMLRenderer::WriteContext(std::u16string& buffer) {
  buffer.push_back(u'(');
  buffer += genArgs_->objectName;
  const std::string first = fmt::format(" {})", genArgs_->firstRow);
  buffer.append(first.begin(), first.end());
  WriteRowChanges(buffer);
}

void RPHTMLRenderer::WriteRowChanges(std::u16string& buffer) {
  const std::string unique = fmt::format("({} ", genArgs_->uniqueNumber);
  buffer.append(unique.begin(), unique.end());
  // ClientRowData dereferences the instance, so without one the group holds just the unique
  // number.
  if (instance_ != nullptr) ClientRowData().WriteChangedRows(buffer, true);
  buffer.push_back(u')');
}

void RPHTMLRenderer::WriteRowCreation(std::u16string& buffer, RPTableRecord& table, std::int32_t index,
                                      const RPDataBuffer* rows) {
  ClientRowData().WriteRowCreation(buffer, table, index, rows, false);
}

void RPHTMLRenderer::WriteRowInfoCreation(std::u16string& buffer, RPTableRecord& table, std::int32_t index,
                                          const RPDataBuffer* rows, bool withKey) {
  ClientRowData().WriteRowInfoCreation(buffer, table, index, rows, withKey);
}

}  // namespace rp
