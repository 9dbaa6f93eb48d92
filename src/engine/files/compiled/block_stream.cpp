/*
 * Packs numbered blocks into one byte string and takes such a string apart again. The writer
 * stores every number low byte first with a zero mark, and the reader lets the mark choose the
 * byte order for the count and the sizes. Reading is all or nothing: a failed check gives nullopt,
 * not a partial list.
 */
#include "engine/files/compiled/block_stream.h"

#include <cstring>

namespace rp {

namespace {

void PutLittle32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

// The caller must have checked that four bytes exist at `at`. With `swap` the first byte is the
// highest: 00 00 00 05 gives 5.
std::uint32_t TakeLittle32(std::string_view bytes, std::size_t at, bool swap) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    value |= static_cast<std::uint32_t>(byte) << (8 * (swap ? 3 - i : i));
  }
  return value;
}

}  // namespace

std::string rpWriteCompiledBlocks(const std::vector<std::string>& blocks) {
  std::size_t total = kCompiledHeadSize;
  for (const std::string& block : blocks) {
    total += 4 + block.size();
  }
  std::string out;
  out.reserve(total);
  out.append(kCompiledTag);
  out.push_back('\0');  // byte-order mark
  PutLittle32(out, static_cast<std::uint32_t>(blocks.size()));
  for (const std::string& block : blocks) {
    PutLittle32(out, static_cast<std::uint32_t>(block.size()));
    out.append(block);
  }
  return out;
}

int rpCompiledVersionFromHead(std::string_view head) {
  if (head.size() < 7) {
    return -1;
  }
  int version = 0;
  for (std::size_t i = 3; i < 7; ++i) {
    if (head[i] < '0' || head[i] > '9') {
      return -1;
    }
    // For the digits 1150 the value grows 1, 11, 115, 1150.
    version = version * 10 + (head[i] - '0');
  }
  return version;
}

std::optional<RPCompiledBlocks> rpReadCompiledBlocks(std::string_view bytes, bool compareLetters) {
  if (bytes.size() < kCompiledHeadSize) {
    return std::nullopt;
  }
  if (compareLetters && bytes.substr(0, 3) != kCompiledTag.substr(0, 3)) {
    return std::nullopt;
  }
  // The -1 of a non-digit head is also below the minimum, so it is refused here; later versions
  // pass.
  if (rpCompiledVersionFromHead(bytes) < kCompiledVersion) {
    return std::nullopt;
  }
  RPCompiledBlocks result;
  result.swap = bytes[7] != '\0';
  const std::uint32_t count = TakeLittle32(bytes, 8, result.swap);
  std::size_t at = kCompiledHeadSize;
  // Every block takes at least its size word: a count beyond that cannot be whole.
  if (count > (bytes.size() - at) / 4) {
    return std::nullopt;
  }
  result.blocks.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (bytes.size() - at < 4) {
      return std::nullopt;
    }
    const std::uint32_t size = TakeLittle32(bytes, at, result.swap);
    at += 4;
    // `at` never passes the end, so this subtraction cannot wrap, whereas adding a huge size to
    // `at` could.
    if (size > bytes.size() - at) {
      return std::nullopt;
    }
    result.blocks.emplace_back(bytes.substr(at, size));
    at += size;
  }
  if (at != bytes.size()) {
    return std::nullopt;
  }
  return result;
}

}  // namespace rp
