#pragma once
// What a host sets on an instance through the call-in tables (its callbacks and the words it keeps there), and the
// blocks of bytes the instance hands out to the host.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rp {

struct RPInstance;
struct RPRetrieveArgValues;

// Deletes retrieval argument values handed out to the host (defined where the values are known).
struct RPHandedArgValuesDelete {
  void operator()(RPRetrieveArgValues* values) const noexcept;
};

// The host's resource callback: resolves a file or picture name into `buffer` (capacity units, zero-filled);
// non-zero means the buffer holds the name to use.
using RPHostResourceFunc = std::int32_t (*)(const std::uint16_t* name, std::uint16_t* buffer, std::int32_t capacity,
                                            std::int32_t a, std::int32_t b);

// The host's criteria callback: offered the statement of a retrieve whose columns ask for criteria; an answer above
// 0 with a replacement (the host's text, copied) makes that the statement.
using RPHostCriteriaFunc = std::int32_t (*)(void* object, const std::uint16_t* statement, std::uint16_t** replacement);

// A block of bytes handed out to the host, with its size and its place in the order of hand-outs.
struct RPHostBlock {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
  std::uint64_t sequence = 0;
};

struct RPHostCallIn {
  // The blocks handed out to the host, by their address.
  std::unordered_map<const void*, RPHostBlock> blocks;
  std::uint64_t blocksHanded = 0;
  // The object-information records that outlive a scan (made once, kept by their maker's own type).
  std::shared_ptr<void> infoRecords;
  // The retrieval argument values made from the host's texts, by their address, until the host frees them.
  std::unordered_map<const void*, std::unique_ptr<RPRetrieveArgValues, RPHandedArgValuesDelete>> argumentValues;
  RPHostResourceFunc resource = nullptr;
  std::intptr_t service = 0;     // the host's service callback
  std::intptr_t webService = 0;  // the host's web-service callback
  RPHostCriteriaFunc criteria = nullptr;
  std::intptr_t hostWord = 0;     // a value the host keeps in the presentation object
  std::int16_t dropDownLook = 0;  // the web pages' drop-down look code (1: the other arrow)
  std::optional<std::u16string> presentationText;
  bool releasedChild = false;  // a nested child that its host released
  // Set to 1 whenever the objects of a changed item have been redrawn; the host reads and clears it.
  std::int32_t redrawMarker = 0;
  // Non-zero once the host has switched rich-text editing off: rich-text columns are then edited as plain text and
  // get no rich-text measuring.
  std::int32_t richTextOff = 0;
};

// The instance's call-in state, made on first use; it goes with the instance.
RPHostCallIn& rpHostCallIn(const RPInstance& instance);
// The instance's call-in state, or null while the host has set none.
RPHostCallIn* rpFindHostCallIn(const RPInstance& instance);
// Whether the host has switched the instance's rich-text editing off.
inline bool rpRichTextOff(const RPInstance& instance) {
  const RPHostCallIn* callIn = rpFindHostCallIn(instance);
  return callIn != nullptr && callIn->richTextOff != 0;
}
// Drops the call-in state of an instance that is being destroyed.
void rpForgetHostCallIn(const RPInstance* instance);

// The host's callbacks that apply to an object: its own; else, for the crosstab style, its crosstab source's; else
// its holder's (the parent of a drop-down child, the parent of a nested child). Null (0) when none.
RPHostResourceFunc rpGetResourceCallback(const RPInstance& instance);
std::intptr_t rpGetHostCallback(const RPInstance& instance);
// Offers a file or picture name to the host's resource callback, as given, into a zeroed buffer of 1024 units of
// which it may fill 1023: true with the name to use in `resolved`; false without a callback or when the host
// declined.
bool rpLoadResourceThroughHost(const RPInstance& instance, std::u16string_view name, std::u16string& resolved,
                               std::int32_t a = 0, std::int32_t b = 1);
// The name to open for a file or picture name: the one the host's resource callback gives, else the name as given.
std::u16string rpResourceName(const RPInstance* instance, std::u16string_view name);

}  // namespace rp
