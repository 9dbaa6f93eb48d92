#pragma once
// The makers of the writers of each data format, for BeginRowWriter, which has checked the setup's shape against
// the format's capacity. Each returns nothing when its file cannot be started.

#include <memory>

#include "runtime/writers/row_writer.h"

namespace rp::runtime {

// Text (tab-separated), CSV and the clipboard's text.
std::unique_ptr<RowWriter> MakeDelimitedWriter(DataFormat format, WriterSetup setup);
std::unique_ptr<RowWriter> MakeSqlWriter(WriterSetup setup);
std::unique_ptr<RowWriter> MakeSylkWriter(WriterSetup setup);
std::unique_ptr<RowWriter> MakeDifWriter(WriterSetup setup);
std::unique_ptr<RowWriter> MakeXmlWriter(WriterSetup setup);
// dBASE II and III.
std::unique_ptr<RowWriter> MakeDBaseWriter(DataFormat format, WriterSetup setup);
// Lotus WKS and WK1.
std::unique_ptr<RowWriter> MakeLotusWriter(DataFormat format, WriterSetup setup);

std::unique_ptr<RowWriter> MakeExcel2Writer(WriterSetup setup);
std::unique_ptr<RowWriter> MakeXlsxWriter(WriterSetup setup);
std::unique_ptr<RowWriter> MakeXlsbWriter(WriterSetup setup);
// Excel 5 and Excel 97 workbooks.
std::unique_ptr<RowWriter> MakeBiffWorkbookWriter(DataFormat format, WriterSetup setup);

}  // namespace rp::runtime
