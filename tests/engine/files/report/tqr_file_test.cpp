// The report-file object: which text form it reads a file in, and the child-object name table.

#include "engine/files/report/tqr_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/storage/storage_files.h"

namespace rp {
namespace {

// Builds a temporary storage holding one named stream with exactly these bytes, so each case can
// show the chooser a single stream. Empty bytes still create the stream, which leaves a storage
// that has a stream but not the one looked for.
std::shared_ptr<runtime::RPStorage> WithStream(std::u16string_view name, const std::string& bytes) {
  auto root = runtime::rpNewTempStorage();
  std::shared_ptr<runtime::RPStream> stream;
  root->CreateStream(name, stream);
  stream->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr);
  return root;
}

TEST(TQRFile, TheFormFollowsTheVersions) {
  // The explicit lengths keep the zero bytes, which a plain literal would lose at the first one.
  // The digits after DAT set the form: 100 and 110 give Unicode, 099 and 080 give Ansi.
  const struct {
    std::u16string stream;
    std::string bytes;
    std::optional<TQRTextForm> form;  // nothing: no object is made
  } cases[] = {
      {u"data", std::string("DAT110\0\0\0\0\0\0", 12), TQRTextForm::Unicode},
      {u"data", std::string("DAT100\0\0\0\0\0\0", 12), TQRTextForm::Unicode},
      {u"data", std::string("DAT099\0\0\0\0\0\0", 12), TQRTextForm::Ansi},
      {u"data", std::string("DAT080\0\0\0\0\0\0", 12), TQRTextForm::Ansi},
      {u"data", std::string("\0\0\0\0", 4), TQRTextForm::Unicode},  // a prepared, empty data stream
      {u"other", "", std::nullopt},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so an object from the previous one cannot hide a chooser that made
    // none.
    std::unique_ptr<RPTQRFile> file;
    const auto root = WithStream(c.stream, c.bytes);
    rpChooseTQRFileByData(*root, u"data", file);
    // Has to stop the test on a mismatch, because the form below is dereferenced whenever an
    // object exists.
    ASSERT_EQ(file != nullptr, c.form.has_value()) << c.bytes;
    if (file) {
      EXPECT_EQ(file->Form(), *c.form) << c.bytes;
    }
  }
  // This chooser takes no stream name and finds FSInfo or object itself. The two FSInfo cases
  // differ only in their third byte, 0x73 against 0x63, so that byte decides the form.
  const struct {
    std::u16string stream;
    std::string bytes;
    std::optional<TQRTextForm> form;
  } saved[] = {
      {u"FSInfo", std::string("\x84\0\x73\0", 4) + std::string(128, '\0'), TQRTextForm::Unicode},
      {u"FSInfo", std::string("\x84\0\x63\0", 4) + std::string(128, '\0'), TQRTextForm::Ansi},
      {u"object", std::string("KRP1150\0\0\0\0\0", 12), TQRTextForm::Unicode},
      {u"object", std::string("KRP0950\0\0\0\0\0", 12), TQRTextForm::Ansi},
      {u"source", "", std::nullopt},
  };
  for (const auto& c : saved) {
    std::unique_ptr<RPTQRFile> file;
    const auto root = WithStream(c.stream, c.bytes);
    rpChooseTQRFileByInfo(*root, file);
    ASSERT_EQ(file != nullptr, c.form.has_value()) << c.bytes;
    if (file) {
      EXPECT_EQ(file->Form(), *c.form) << c.bytes;
    }
  }
}

// A name table of entries written by hand: names in 42 units (42 bytes in the 8-bit form), then the number.
std::string NameTable(const std::vector<std::pair<std::string, std::uint16_t>>& entries, bool ansi) {
  // The layout is a 32-bit little-endian count, then 86 bytes per entry in the 16-bit form or 44
  // in the 8-bit one. Two entries take 4 + 2 * 86 = 176 bytes, or 4 + 2 * 44 = 92.
  std::string bytes;
  const std::uint32_t count = static_cast<std::uint32_t>(entries.size());
  for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<char>(count >> s));
  for (const auto& [name, number] : entries) {
    std::string field;
    for (char c : name) field += ansi ? std::string{c} : std::string{c, '\0'};
    // Pads with zeros, which also end the name. A name of 42 characters fills the field exactly
    // and leaves no terminator, which the refusal cases rely on.
    field.resize(ansi ? 42 : 84, '\0');
    bytes += field;
    bytes += std::string{static_cast<char>(number), static_cast<char>(number >> 8)};
  }
  return bytes;
}

TEST(TQRFile, TheNameTableIsReadWhole) {
  for (const bool ansi : {false, true}) {
    const RPTQRFile file(ansi ? TQRTextForm::Ansi : TQRTextForm::Unicode);
    runtime::RPStream stream(u"rplookup");
    // 41 characters is the longest name that still leaves one unit for its terminator.
    const std::string bytes = NameTable({{"d_customer", 1}, {std::string(41, 'n'), 2}}, ansi);
    stream.Assign(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    std::unordered_map<std::u16string, std::uint16_t> table;
    ASSERT_TRUE(file.ReadNameTable(stream, table)) << ansi;
    EXPECT_EQ(table.at(u"d_customer"), 1);
    EXPECT_EQ(table.at(std::u16string(41, u'n')), 2);

    // The cut table lacks only the high byte of its last number; the last case claims 3 entries
    // but carries 2.
    const std::string refused[] = {
        NameTable({}, ansi),                           // no entries
        NameTable({{std::string(42, 'n'), 1}}, ansi),  // no terminator in the field
        NameTable({{"a", 1}, {"a", 2}}, ansi),         // one name twice
        bytes.substr(0, bytes.size() - 1),             // cut
        std::string("\3\0\0\0", 4) + bytes.substr(4),  // more entries than bytes
    };
    for (const std::string& damaged : refused) {
      stream.Assign(std::vector<std::uint8_t>(damaged.begin(), damaged.end()));
      // Starts with an entry, so a reader that adds names before it meets the damage is caught: a
      // refused table must leave the caller's map as it was.
      std::unordered_map<std::u16string, std::uint16_t> kept{{u"kept", 9}};
      EXPECT_FALSE(file.ReadNameTable(stream, kept)) << ansi;
      EXPECT_EQ(kept.size(), 1u);
    }
  }
}

TEST(TQRFile, TheNameTableWriterRefusesNamesItsFieldCannotHold) {
  runtime::RPStream stream(u"rplookup");
  // No children means an empty stream, not a count of zero, which the reader refuses.
  EXPECT_TRUE(rpWriteNameTable(stream, {}));
  EXPECT_EQ(stream.Size(), 0u);  // nothing for no children
  EXPECT_TRUE(rpWriteNameTable(stream, {{std::u16string(41, u'n'), 3}}));
  EXPECT_EQ(stream.Size(), 4u + 86u);
  std::unordered_map<std::u16string, std::uint16_t> read;
  // The writer has no form to choose: its output is read back in the 16-bit form, matching the
  // 86-byte entry.
  ASSERT_TRUE(RPTQRFile(TQRTextForm::Unicode).ReadNameTable(stream, read));
  EXPECT_EQ(read.at(std::u16string(41, u'n')), 3);
  runtime::RPStream refused(u"rplookup");
  EXPECT_FALSE(rpWriteNameTable(refused, {{std::u16string(42, u'n'), 4}}));
}

}  // namespace
}  // namespace rp
