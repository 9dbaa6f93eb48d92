// XML: the root element "graphdata" holds one element "row" per row, and each row one element per column, in
// column order, named by the column's heading made a valid XML name. Values are written as text: numbers in their
// shortest exact form, dates and times in ISO form, a null value as an empty element. A code page 1252 file writes
// a character outside the code page as a character reference, so no text is lost; a control character that XML
// cannot hold refuses the cell.

#include <fmt/format.h>

#include <optional>

#include "runtime/text/case_mapping.h"
#include "runtime/text/text_basics.h"
#include "runtime/writers/byte_output.h"
#include "runtime/writers/cell_text.h"
#include "runtime/writers/format_writers.h"

namespace rp::runtime {

namespace {

bool IsNameStart(char32_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c) {
  return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// The code point at `i` (a pair of surrogates is one) and its length; a lone surrogate is 0xFFFFFFFF.
char32_t CodePointAt(std::u16string_view text, std::size_t i, std::size_t& length) {
  const char16_t c = text[i];
  length = 1;
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
    length = 2;
    return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
  }
  return c >= 0xD800 && c <= 0xDFFF ? 0xFFFFFFFF : c;
}

class XmlWriter final : public RowWriter {
 public:
  XmlWriter(WriterSetup setup, ByteOutput bytes) : RowWriter(std::move(setup)), bytes_(std::move(bytes)) {
    text_.emplace(*bytes_, Setup().encoding);
  }

 private:
  bool AcceptColumn(int index, WriterColumn& column) override {
    names_.push_back(ElementName(column.heading, index));
    return true;
  }

  bool BeginRows() override {
    const char* encoding = "UTF-8";
    if (Setup().encoding == TextEncoding::Utf16LE || Setup().encoding == TextEncoding::Utf16BE) {
      encoding = "UTF-16";
    } else if (Setup().encoding == TextEncoding::Ansi) {
      encoding = "windows-1252";
    }
    text_->WriteAscii(fmt::format("<?xml version=\"1.0\" encoding=\"{}\"?>\n<graphdata>\n", encoding));
    return text_->FlushWhenFull();
  }

  bool WriteCell(std::int64_t row, int column, const CellValue& value) override {
    if (column == 0) {
      text_->WriteAscii("  <row>\n");
    }
    const std::u16string& name = names_[static_cast<std::size_t>(column)];
    text_->WriteAscii("    <");
    text_->Write(name);
    if (std::holds_alternative<std::monostate>(value)) {
      text_->WriteAscii("/>\n");
      return true;
    }
    text_->Write(u'>');
    if (const auto* text = std::get_if<std::u16string_view>(&value)) {
      if (!AppendEscaped(row, column, *text)) {
        return false;
      }
    } else {
      std::u16string cell;
      AppendCellText(cell, value, Column(column).kind);
      text_->Write(cell);
    }
    text_->WriteAscii("</");
    text_->Write(name);
    text_->WriteAscii(">\n");
    return true;
  }

  bool EndRow(std::int64_t /*row*/) override {
    text_->WriteAscii("  </row>\n");
    return text_->FlushWhenFull();
  }

  bool Finish() override {
    text_->WriteAscii("</graphdata>\n");
    return text_->Flush() && bytes_->Commit();
  }

  // The heading as an XML name: characters that a name cannot hold become "_", and "_" leads a name that would
  // begin with a character a name cannot begin with, or with the reserved "xml". An empty heading names the
  // column by its number.
  std::u16string ElementName(std::u16string_view heading, int index) const {
    std::u16string name;
    for (std::size_t i = 0; i < heading.size();) {
      std::size_t length = 1;
      const char32_t c = CodePointAt(heading, i, length);
      const bool inFile = Setup().encoding != TextEncoding::Ansi || c < 0x80 ||
                          (c <= 0xFFFF && UnicodeToCp1252(static_cast<char16_t>(c)).has_value());
      if (c != 0xFFFFFFFF && IsNameChar(c) && inFile) {
        name.append(heading.substr(i, length));
      } else {
        name.push_back(u'_');
      }
      i += length;
    }
    if (name.empty()) {
      return Utf8ToUtf16(fmt::format("column{}", index + 1));
    }
    std::size_t length = 1;
    if (!IsNameStart(CodePointAt(name, 0, length)) || shLowerText(std::u16string_view(name).substr(0, 3)) == u"xml") {
      name.insert(name.begin(), u'_');
    }
    return name;
  }

  bool AppendEscaped(std::int64_t row, int column, std::u16string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
      std::size_t length = 1;
      const char32_t c = CodePointAt(text, i, length);
      if (c == 0xFFFFFFFF || (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF) {
        return Refuse(row, Column(column).heading,
                      fmt::format("the character U+{:04X} cannot stand in an XML document",
                                  static_cast<std::uint32_t>(c == 0xFFFFFFFF ? text[i] : c)));
      }
      switch (c) {
        case u'&':
          out.append(u"&amp;");
          break;
        case u'<':
          out.append(u"&lt;");
          break;
        case u'>':
          out.append(u"&gt;");
          break;
        case u'\r':  // a reader would make it a line feed
          out.append(u"&#13;");
          break;
        default:
          if (Setup().encoding == TextEncoding::Ansi && c >= 0x80 &&
              (c > 0xFFFF || !UnicodeToCp1252(static_cast<char16_t>(c)))) {
            shAppendAscii(out, fmt::format("&#x{:X};", static_cast<std::uint32_t>(c)));
          } else {
            out.append(text.substr(i, length));
          }
      }
      i += length;
    }
    text_->Write(out);
    return true;
  }

  std::optional<ByteOutput> bytes_;
  std::optional<TextOutput> text_;
  std::vector<std::u16string> names_;
};

}  // namespace

std::unique_ptr<RowWriter> MakeXmlWriter(WriterSetup setup) {
  std::optional<ByteOutput> bytes = ByteOutput::Begin(setup.fileName);
  if (!bytes) {
    return nullptr;
  }
  return std::make_unique<XmlWriter>(std::move(setup), std::move(*bytes));
}

}  // namespace rp::runtime
