/*
 * Decides which text form a stored Recordpane uses and reads or writes the parts whose layout
 * depends on it. The two choosers look at the leading bytes of a stream and create an RPTQRFile
 * whose form then stays fixed; its readers use that form for the width of a character in name
 * tables and source texts. The name table maps child names to numbers, and ReadSource builds a
 * stream name from such a number. The table writer produces the 16-bit layout alone.
 */
#include "engine/files/report/tqr_file.h"

#include <vector>

#include "engine/core/definition_ops.h"
#include "engine/core/instance.h"
#include "engine/files/report/data_block.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

// The longest name, kChildNameLimit (41 units), plus its terminator.
constexpr std::size_t kNameFieldUnits = 42;

// Low byte first: 0x73 0x00 gives 115. The caller makes sure that at + 1 is still inside the span.
std::uint16_t U16At(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The first bytes of a stream, as many as it has up to `count`.
std::vector<std::uint8_t> FirstBytes(runtime::RPStream& stream, std::uint32_t count) {
  std::vector<std::uint8_t> bytes(count);
  std::uint32_t read = 0;
  stream.Read(bytes.data(), count, &read);
  // Cutting the buffer to what was read lets callers recognise a short stream by its size.
  bytes.resize(read);
  return bytes;
}

}  // namespace

std::unique_ptr<RPTQRFile> rpNewUnicodeTQRFile() {
  return std::make_unique<RPTQRFile>(TQRTextForm::Unicode);
}

runtime::StgResult rpChooseTQRFileByData(runtime::RPStorage& storage, std::u16string_view name,
                                         std::unique_ptr<RPTQRFile>& out) {
  // Cleared first, so a failed choice leaves a null pointer and not an object from an earlier
  // call.
  out.reset();
  std::shared_ptr<runtime::RPStream> stream;
  if (!runtime::StgSucceeded(storage.OpenStream(name, stream))) return runtime::kStgFail;
  const std::vector<std::uint8_t> header = FirstBytes(*stream, kBlockHeaderLength);
  // A header cut short counts as version 0, which lies outside 1 to 99 and so selects the current
  // form.
  const int version = header.size() == kBlockHeaderLength ? rpDataVersionFromHeader(header) : 0;
  out = std::make_unique<RPTQRFile>(version >= 1 && version <= 99 ? TQRTextForm::Ansi : TQRTextForm::Unicode);
  return runtime::kStgOk;
}

runtime::StgResult rpChooseTQRFileByInfo(runtime::RPStorage& storage, std::unique_ptr<RPTQRFile>& out) {
  out.reset();
  std::shared_ptr<runtime::RPStream> stream;
  if (runtime::StgSucceeded(storage.OpenStream(u"FSInfo", stream))) {
    const std::vector<std::uint8_t> info = FirstBytes(*stream, kFileInfoLength);
    // A record too short to hold its version is taken as the current form.
    const bool current = info.size() < 4 || U16At(info, 2) >= 100;
    // The version is the 16-bit value at byte 2: 99 selects the 8-bit form, 100 and 115 the
    // current one.
    out = std::make_unique<RPTQRFile>(current ? TQRTextForm::Unicode : TQRTextForm::Ansi);
    return runtime::kStgOk;
  }
  if (!runtime::StgSucceeded(storage.OpenStream(u"object", stream))) return runtime::kStgFail;
  const std::vector<std::uint8_t> header = FirstBytes(*stream, kBlockHeaderLength);
  // Here a short header also counts as version 0, but with the opposite outcome to
  // rpChooseTQRFileByData: 0 is below 1000 and selects the 8-bit form.
  const int version = header.size() == kBlockHeaderLength ? rpDataVersionFromHeader(header) : 0;
  out = std::make_unique<RPTQRFile>(version >= 1000 ? TQRTextForm::Unicode : TQRTextForm::Ansi);
  return runtime::kStgOk;
}

std::int16_t RPTQRFile::ReadData(runtime::RPStream& stream, RPInstance& instance, BufferId kind, bool rowState) const {
  return rpReadDataBlock(stream, instance, kind, rowState, form_);
}

std::int16_t RPTQRFile::ReadOriginalValues(runtime::RPStream& stream, RPInstance& instance, BufferId kind) const {
  return rpReadOriginalValues(stream, instance, kind, form_);
}

bool RPTQRFile::ReadNameTable(runtime::RPStream& stream,
                              std::unordered_map<std::u16string, std::uint16_t>& table) const {
  const std::span<const std::uint8_t> bytes = stream.Bytes();
  const std::size_t nameBytes = form_ == TQRTextForm::Ansi ? kNameFieldUnits : 2 * kNameFieldUnits;
  // An entry takes 42 + 2 = 44 bytes in the 8-bit form and 84 + 2 = 86 in the current one.
  const std::size_t entrySize = nameBytes + 2;
  if (bytes.size() < 4) return false;
  // The top byte is widened to unsigned before its shift, since shifting it as an int could reach
  // the sign bit.
  const std::uint32_t count = static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16) |
                              static_cast<std::uint32_t>(bytes[3]) << 24;
  // Dividing the space that is there avoids multiplying a count from the stream, which could
  // overflow. With 176 bytes of the current form, (176 - 4) / 86 allows 2 entries; a count of 3 is
  // refused. Bytes after the last entry are tolerated.
  if (count == 0 || count > (bytes.size() - 4) / entrySize) return false;
  // Entries gather in a local map, so a table damaged halfway leaves the caller's map unchanged.
  std::unordered_map<std::u16string, std::uint16_t> read;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::span<const std::uint8_t> entry = bytes.subspan(4 + i * entrySize, entrySize);
    std::u16string name;
    bool terminated = false;
    for (std::size_t at = 0; at < nameBytes; at += form_ == TQRTextForm::Ansi ? 1 : 2) {
      const char16_t unit =
          form_ == TQRTextForm::Ansi ? runtime::Cp1252ToUnicode(entry[at]) : static_cast<char16_t>(U16At(entry, at));
      if (unit == 0) {
        terminated = true;
        break;
      }
      name.push_back(unit);
    }
    // A name that fills its field without a terminator, an empty name or a repeated name rejects
    // the whole table.
    if (!terminated || name.empty() || !read.emplace(std::move(name), U16At(entry, nameBytes)).second) return false;
  }
  table = std::move(read);
  return true;
}

bool rpWriteNameTable(runtime::RPStream& stream, const std::unordered_map<std::u16string, std::uint16_t>& table) {
  // No stream content is written for an empty table, because ReadNameTable refuses a count of 0.
  if (table.empty()) return true;
  std::vector<std::uint8_t> bytes;
  const auto put16 = [&bytes](std::uint16_t v) {
    bytes.push_back(static_cast<std::uint8_t>(v));
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  // The count goes out as two 16-bit halves, low half first, which forms the 32-bit number
  // ReadNameTable expects: 3 becomes 03 00 00 00.
  put16(static_cast<std::uint16_t>(table.size()));
  put16(static_cast<std::uint16_t>(table.size() >> 16));
  for (const auto& [name, number] : table) {
    // The bytes are collected before the single write, so a name that is too long fails with the
    // stream untouched.
    if (name.size() > kChildNameLimit) return false;
    // Zeros fill the rest of the field; with at most 41 units in 42 places at least one zero ends
    // the name.
    for (std::size_t i = 0; i < kNameFieldUnits; ++i) put16(i < name.size() ? name[i] : 0);
    put16(number);
  }
  std::uint32_t written = 0;
  return stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written) == runtime::kStgOk &&
         written == bytes.size();
}

std::unique_ptr<RPInstance> RPTQRFile::ReadSource(runtime::RPStorage& storage, std::uint16_t child,
                                                  runtime::ScriptContext* script) const {
  std::u16string name = u"source";
  // Child 3 is read from "source_3", the top-level object from plain "source".
  if (child != kTopLevelObject) name += u"_" + runtime::shNumberText(child);
  std::shared_ptr<runtime::RPStream> stream;
  if (!runtime::StgSucceeded(storage.OpenStream(name, stream))) return nullptr;
  const std::span<const std::uint8_t> bytes = stream->Bytes();
  std::u16string text;
  if (form_ == TQRTextForm::Ansi) {
    text = runtime::Cp1252ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } else {
    // The whole units; a last odd byte is no part of the text.
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) text.push_back(static_cast<char16_t>(U16At(bytes, i)));
  }
  // The text ends at a terminator, when it holds one.
  if (const std::size_t end = text.find(u'\0'); end != std::u16string::npos) text.resize(end);
  std::u16string error;
  // The compiler's message is dropped: a missing stream, an empty text and a text that does not
  // compile all look the same to the caller.
  return text.empty() ? nullptr : CompileDefinition(text, error, script);
}

}  // namespace rp
