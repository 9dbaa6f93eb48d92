#pragma once
// The block stream: the container of a compiled form. A 12-byte head (the tag "KRP" and four version digits, a
// byte-order mark, the block count) and the blocks in number order, each a 32-bit size and that many bytes. The
// same bytes make a library entry, a report file's "object" stream and a compiled image in memory.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rp {

inline constexpr std::string_view kCompiledTag = "KRP1150";
inline constexpr std::size_t kCompiledHeadSize = 12;
inline constexpr int kCompiledVersion = 1150;

// The blocks of a compiled form, block 1 first, and whether their numbers are in the other byte order.
struct RPCompiledBlocks {
  std::vector<std::string> blocks;
  bool swap = false;
};

// The stream of `blocks`: the head with mark 0, then each block's size and bytes.
std::string rpWriteCompiledBlocks(const std::vector<std::string>& blocks);

// The blocks of a stream. The head must hold the tag's letters (unless `compareLetters` is false, as for a memory
// image) and a version of at least 1150; the count and every size must fit in the bytes that follow, and nothing
// may follow the last block. Nothing otherwise.
std::optional<RPCompiledBlocks> rpReadCompiledBlocks(std::string_view bytes, bool compareLetters = true);

// The version digits of a head, or -1 when the four characters are not digits or the head is short.
int rpCompiledVersionFromHead(std::string_view head);

}  // namespace rp
