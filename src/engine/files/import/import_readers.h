#pragma once
// The import readers: tab- and comma-separated text, dBASE II and III files, and XML documents.

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/import/import_data.h"

namespace rp {

// Tab-separated (format 0x0100) and comma-separated (0x0800) text from a file, the clipboard or the caller.
class RPImportDataTXT final : public RPImportData {
 public:
  using RPImportData::RPImportData;
  ~RPImportDataTXT() override { Close(); }

  int Open() override;
  void Close() override;

 protected:
  bool ReadsAhead() const override { return true; }
};

// dBASE II and III files; numbers are read in neutral notation.
class RPImportDataDBF final : public RPImportData {
 public:
  RPImportDataDBF(RPInstance* instance, const RPImportSpec& request);
  ~RPImportDataDBF() override { Close(); }

  int Open() override;
  void Close() override;
  int NextRow() override;
  int NextField(std::optional<std::u16string>* text) override;
  int SkipToStartRow() override;

 protected:
  NumberMode Numbers() const override { return NumberMode::Neutral; }

 private:
  struct Field {
    std::string name;
    char type = 0;
    std::uint16_t length = 0;
    std::uint32_t offset = 0;  // in the record, from 1 (byte 0 is the deletion mark)
    std::uint8_t decimals = 0;
  };
  int ReadHeader2();
  int ReadHeader3();

  std::ifstream file_;
  std::vector<Field> fields_;
  std::size_t currentField_ = 0;
  std::vector<unsigned char> record_;
  int dateOrder_ = 0;  // 1 day/month/year, 2 year/month/day, otherwise month/day/year
  std::u16string dateSeparator_;
};

// XML documents: by default each child element of the root is a row and its child elements are the values in
// order; with an import template, the element marked __kfband="detail" is the row, and the text of an element or
// the value of an attribute names the column that receives it.
class RPImportDataXML final : public RPImportData {
 public:
  RPImportDataXML(RPInstance* instance, const RPImportSpec& request);
  ~RPImportDataXML() override;

  int NextColumn(std::int16_t& column) override;
  int Open() override;
  void Close() override;
  int NextRow() override;
  int NextField(std::optional<std::u16string>* text) override;
  int SkipToStartColumn() override;
  int SkipToStartRow() override;

 protected:
  NumberMode Numbers() const override;

 private:
  struct Item {
    std::int16_t column = 0;
    std::optional<std::u16string> text;
    bool rowStart = false;
  };
  struct Rows;
  void ReportError(std::u16string_view message, const std::optional<std::u16string>& detail);
  void Trace(std::u16string_view line);

  std::unique_ptr<Rows> rows_;
  std::size_t row_ = 0;
  std::size_t item_ = 0;
  bool templateMode_ = false;
  bool started_ = false;
  std::unique_ptr<std::ofstream> trace_;
};

}  // namespace rp
