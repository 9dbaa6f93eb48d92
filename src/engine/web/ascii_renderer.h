#pragma once
// The laid-out report as separated text: one line per layout row of every band rendered, one field per position,
// each field wrapped in the quote text and followed by the separator. Objects of different bands whose horizontal
// centres fall into one column band share a field position. Lines go to the file as soon as they are complete.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/web/html_table_renderer.h"
#include "engine/web/ptr_list.h"
#include "runtime/files/text_encoding.h"

namespace rp {

namespace runtime {
class TextFileWriter;
}

class RPASCIIRenderer : public RPHTMLTableRenderer {
 public:
  // `keepLineBreaks` false turns each line break inside a value into one blank. The texts are borrowed. A field
  // that holds a character the file's `encoding` cannot hold stops the export (Refusal).
  RPASCIIRenderer(RPInstance& instance, runtime::TextFileWriter& file, std::u16string_view separator,
                  std::u16string_view quote, std::u16string_view lineEnd, bool keepLineBreaks,
                  runtime::TextEncoding encoding);
  ~RPASCIIRenderer() override;

  // Its own arguments: no page is handed out (the instance keeps its page number), no browser is written for and
  // nothing is placed freely.
  void Begin(RPInstance& instance) override;
  // Every row; there are no pages.
  void GetRowRange(std::int32_t& first, std::int32_t& end, std::int32_t& step) override;
  std::unique_ptr<RPTextRegion> CreateRegion(RPBandRecord& band) override;
  // Nothing: the text is already in the file.
  void CloseDocument(std::u16string* output) override;
  // Column bands by horizontal centres, no overlap resolution.
  void AssignColumns() override;

  // Whether a write to the file failed or a field was refused; nothing more is written then.
  bool WriteFailed() const { return writeFailed_; }
  // Why a field was refused: its line of the file, its object and the character; empty when none was.
  const std::string& Refusal() const { return refusal_; }

  // Whether an object counts for the export: visible for the row, and not of width 0.
  bool IsShown(RPObjectRecord& object);
  // Appends the field of `object` (null text: an empty field).
  void AppendField(const std::u16string* text, const RPObjectRecord* object);
  // Ends the line; false when the write failed.
  bool EndLine();

 private:
  struct ColumnBand {
    std::int32_t left = 0, right = 0;
    RPPtrList<RPTableCell*> cells;
  };
  void AddCellToColumnBand(RPTableCell& cell);
  void AppendFieldText(std::u16string_view text);

  std::u16string_view separator_, quote_, lineEnd_;
  runtime::TextFileWriter& file_;
  std::u16string lineText_;
  bool writeFailed_ = false;
  bool keepLineBreaks_ = false;
  runtime::TextEncoding encoding_;
  std::int64_t linesWritten_ = 0;
  std::string refusal_;
  std::vector<ColumnBand> columnBands_;
};

// Why `text` cannot stand in a text file of `encoding`, naming its first character that the encoding cannot hold;
// empty when it can.
std::string rpTextFileRefusal(std::u16string_view text, runtime::TextEncoding encoding);

class RPASCIIRegion : public RPSGMLTableRegion {
 public:
  RPASCIIRegion(RPASCIIRenderer& renderer, RPBandRecord& band);
  void Render(std::int32_t row, bool fixedBand, std::int32_t endRow) override;
  void BuildCellMatrix() override;

 private:
  // Makes room for a cell at column `c`: every later column moves right, and the cells of the band from `from`
  // on that stand at or past it move with them.
  void InsertMatrixColumn(std::size_t from, std::int32_t c);

  RPASCIIRenderer& renderer_;
  std::int32_t lastColumn_ = 0;
};

}  // namespace rp
