/*
 * Reads fixed-length records from a dBASE II or III file and hands their fields on as UTF-16 text.
 * Open picks a header reader by the version byte; that reader fills the field list and sizes the
 * single record buffer, and Open then moves to the start row. From there NextRow overwrites the
 * buffer with the next undeleted record and NextField walks the fields inside it, so a row's
 * fields must be taken before the next row is read.
 */
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/files/import/import_readers.h"
#include "runtime/files/text_encoding.h"
#include "runtime/settings/regional_settings.h"
#include "runtime/settings/settings.h"

namespace rp {
namespace {

// The low byte comes first, whatever the host's byte order: 0x61 0x01 gives 0x61 + 0x100 = 353.
std::uint16_t Little16(const unsigned char* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Judges by the byte count, not by the stream's state. A short read also sets the stream's fail
// bit, so later reads deliver nothing.
bool ReadExactly(std::ifstream& file, unsigned char* into, std::size_t count) {
  file.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
  return static_cast<std::size_t>(file.gcount()) == count;
}

}  // namespace

RPImportDataDBF::RPImportDataDBF(RPInstance* instance, const RPImportSpec& request) : RPImportData(instance, request) {
  format_ = import_flag::kDbf;
}

int RPImportDataDBF::Open() {
  if (startColumn_ > endColumn_ || startRow_ > endRow_) {
    return import_code::kBadRequest;
  }
  // Dates are handed on in the regional order, which the conversion reads.
  dateOrder_ = runtime::shReadProfileInt(u"intl", u"iDate", 0);
  dateSeparator_ = runtime::CurrentRegionalSettings().dateSeparator;
  if (dateSeparator_.empty()) {
    dateSeparator_ = u"/";
  }
  file_.open(runtime::Utf16ToUtf8(source_), std::ios::binary);
  if (!file_) {
    return import_code::kCannotOpen;
  }
  unsigned char version = 0;
  int code = ReadExactly(file_, &version, 1) ? 0 : import_code::kBadFile;
  if (code == 0) {
    code = version == 0x02                      ? ReadHeader2()
           : version == 0x03 || version == 0x83 ? ReadHeader3()
                                                : import_code::kBadVersion;
  }
  if (code == 0) {
    currentField_ = 0;
    code = SkipToStartRow();
  }
  // A table without a usable start row ends here too: the end-of-rows code from SkipToStartRow
  // becomes the answer and the file is closed.
  if (code != 0) {
    Close();
  }
  return code;
}

// The record length and the field descriptors must agree: every field lies inside the record, which is at least
// its deletion mark long. Anything else is a damaged header.
int RPImportDataDBF::ReadHeader2() {
  std::array<unsigned char, 7> head{};
  if (!ReadExactly(file_, head.data(), head.size())) {
    return import_code::kBadFile;
  }
  // Offset 5 in head is byte 6 of the file, because Open has already taken the version byte.
  const std::uint16_t recordLength = Little16(&head[5]);
  std::uint32_t offset = 1;
  bool ended = false;
  // All 32 slots are read even after the 0x0D mark, since the records begin at a fixed place: 1 +
  // 7 + 32 * 16 + 1 = 521 bytes in.
  for (int i = 0; i < 32; ++i) {
    std::array<unsigned char, 16> descriptor{};
    if (!ReadExactly(file_, descriptor.data(), descriptor.size())) {
      return import_code::kBadFile;
    }
    if (descriptor[0] == 0x0D) {
      ended = true;
    }
    if (ended) {
      continue;
    }
    Field field;
    // A name may fill its 11 bytes without a terminating zero, so the scan is bounded.
    field.name.assign(reinterpret_cast<const char*>(descriptor.data()),
                      strnlen(reinterpret_cast<const char*>(descriptor.data()), 11));
    field.type = static_cast<char>(descriptor[11]);
    field.length = descriptor[12];
    field.decimals = descriptor[15];
    field.offset = offset;
    offset += field.length;
    fields_.push_back(std::move(field));
  }
  unsigned char skipped = 0;
  if (!ReadExactly(file_, &skipped, 1)) {
    return import_code::kBadFile;
  }
  // NextField copies out of the record buffer without a bounds check and relies on this test.
  // Fields of 10 and 5 bytes end at offset 16, so the record must be at least 16 bytes long.
  if (recordLength < 1 || offset > recordLength) {
    return import_code::kBadFile;
  }
  record_.assign(recordLength, 0);
  return 0;
}

int RPImportDataDBF::ReadHeader3() {
  std::array<unsigned char, 31> head{};
  if (!ReadExactly(file_, head.data(), head.size())) {
    return import_code::kBadFile;
  }
  const std::uint16_t headerLength = Little16(&head[7]);
  const std::uint16_t recordLength = Little16(&head[9]);
  if (recordLength < 1) {
    return import_code::kBadFile;
  }
  std::uint32_t offset = 1;
  // Counts the header bytes consumed, starting with the version byte and the 31 after it. Two
  // fields and the end mark bring it to 32 + 64 + 1 = 97.
  std::uint32_t read = 32;
  for (;;) {
    // This byte is read alone because it is either the end mark or the first character of a field
    // name.
    unsigned char first = 0;
    if (!ReadExactly(file_, &first, 1)) {
      return import_code::kBadFile;
    }
    ++read;
    if (first == 0x0D) {
      break;
    }
    std::array<unsigned char, 32> descriptor{};
    descriptor[0] = first;
    if (!ReadExactly(file_, descriptor.data() + 1, 31)) {
      return import_code::kBadFile;
    }
    read += 31;
    Field field;
    field.name.assign(reinterpret_cast<const char*>(descriptor.data()),
                      strnlen(reinterpret_cast<const char*>(descriptor.data()), 11));
    field.type = static_cast<char>(descriptor[11]);
    field.length = descriptor[16];
    field.decimals = descriptor[17];
    field.offset = offset;
    offset += field.length;
    fields_.push_back(std::move(field));
    // Testing inside the loop stops a header without an end mark once it outgrows its stated
    // length, before many record bytes are taken for descriptors.
    if (offset > recordLength || read > headerLength) {
      return import_code::kBadFile;
    }
  }
  if (headerLength < read || offset > recordLength) {
    return import_code::kBadFile;
  }
  record_.assign(recordLength, 0);
  // The rest of a longer header is stepped over to the first record.
  std::uint32_t rest = headerLength - read;
  while (rest > 0) {
    // The record buffer serves as scratch space here. A record length of at least 1 was checked
    // above, so each piece makes progress.
    const std::uint32_t piece = std::min<std::uint32_t>(rest, recordLength);
    if (!ReadExactly(file_, record_.data(), piece)) {
      return import_code::kBadFile;
    }
    rest -= piece;
  }
  return 0;
}

int RPImportDataDBF::NextRow() {
  for (;;) {
    file_.read(reinterpret_cast<char*>(record_.data()), static_cast<std::streamsize>(record_.size()));
    const auto got = static_cast<std::size_t>(file_.gcount());
    // A lone 0x1A after the last record is an end mark; without this case it would count as a
    // truncated record.
    if (got == 0 || (got == 1 && record_[0] == 0x1A)) {
      return import_code::kEndOfRows;
    }
    if (got < record_.size()) {
      return import_code::kBadFile;
    }
    // Records marked '*' are passed over here, so they do not count towards the start row either.
    if (record_[0] != '*') {
      currentField_ = 0;
      return 0;
    }
  }
}

int RPImportDataDBF::SkipToStartRow() {
  int code = NextRow();
  for (std::int32_t row = 1; row < startRow_ && code == 0; ++row) {
    code = NextRow();
  }
  return code;
}

int RPImportDataDBF::NextField(std::optional<std::u16string>* text) {
  // Past the last field the answer is empty text and success, not an end-of-row code, so callers
  // must stop by their own column count.
  if (currentField_ >= fields_.size()) {
    if (text != nullptr) {
      *text = std::u16string();
    }
    return 0;
  }
  const Field& field = fields_[currentField_++];
  // A null target skips the field; the index has already moved on.
  if (text == nullptr) {
    return 0;
  }
  const std::string bytes(reinterpret_cast<const char*>(record_.data()) + field.offset, field.length);
  switch (field.type) {
    case 'C':
    case 'L':
    case 'N': {
      std::u16string value = runtime::Cp1252ToUtf16(bytes);
      while (!value.empty() && value.back() == u' ') {
        value.pop_back();
      }
      // A number is padded on the left, and its fraction with zeros to the field's decimals: neither is part of
      // its value, and a whole number then fits a whole-number column ("42.000" is 42).
      if (field.type == 'N') {
        // With no non-blank character the search gives npos, which min turns into the whole
        // length.
        value.erase(0, std::min(value.find_first_not_of(u' '), value.size()));
        // Zeros are cut only behind a decimal point: "2.50" becomes "2.5", while "100" stays as it
        // is.
        if (value.find(u'.') != std::u16string::npos) {
          while (value.back() == u'0') value.pop_back();
          if (value.back() == u'.') value.pop_back();
        }
      }
      *text = std::move(value);
      return 0;
    }
    case 'D': {
      // A blank year means no date at all, whereas a blank month or day below counts as "01". With
      // order 1 and separator "/", "20240305" becomes "05/03/2024".
      if (bytes.size() < 8 || bytes.substr(0, 4) == "    ") {
        *text = std::u16string();
        return 0;
      }
      const std::u16string year = runtime::Cp1252ToUtf16(bytes.substr(0, 4));
      const std::u16string month = bytes.substr(4, 2) == "  " ? u"01" : runtime::Cp1252ToUtf16(bytes.substr(4, 2));
      const std::u16string day = bytes.substr(6, 2) == "  " ? u"01" : runtime::Cp1252ToUtf16(bytes.substr(6, 2));
      // Joined by the regional date separator, which the conversion reads between the parts.
      const std::u16string& separator = dateSeparator_;
      *text = dateOrder_ == 1   ? day + separator + month + separator + year
              : dateOrder_ == 2 ? year + separator + month + separator + day
                                : month + separator + day + separator + year;
      return 0;
    }
    default:
      *text = std::u16string();
      return 0;
  }
}

void RPImportDataDBF::Close() {
  fields_.clear();
  record_.clear();
  if (file_.is_open()) {
    file_.close();
  }
}

}  // namespace rp
