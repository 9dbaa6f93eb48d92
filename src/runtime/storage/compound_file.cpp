#include "runtime/storage/compound_file.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "runtime/files/text_encoding.h"
#include "runtime/storage/flat_form.h"

namespace rp::runtime {
namespace {

constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

void InitialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { gsf_init(); });
}

// Drops a GObject reference when it goes.
template <class T>
struct GObjectRef {
  T* object = nullptr;
  explicit GObjectRef(T* made) : object(made) {}
  GObjectRef(const GObjectRef&) = delete;
  GObjectRef& operator=(const GObjectRef&) = delete;
  ~GObjectRef() {
    if (object != nullptr) g_object_unref(object);
  }
};

// A stream is written in pieces: libgsf takes at most what fits its size type at once.
bool WriteAll(GsfOutput* output, std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kPiece = 1 << 20;
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    if (!gsf_output_write(output, std::min(kPiece, bytes.size() - at), bytes.data() + at)) return false;
  }
  return true;
}

bool WriteStorage(GsfOutfile* out, const RPStorage& storage, int depth) {
  if (depth > kFlatMaxDepth) return false;
  for (const auto& stream : storage.Streams()) {
    if (stream->Name().size() > kCompoundMaxName) return false;
    GObjectRef<GsfOutput> child(gsf_outfile_new_child(out, Utf16ToUtf8(stream->Name()).c_str(), FALSE));
    if (child.object == nullptr) return false;
    const bool written = WriteAll(child.object, stream->Bytes());
    if (!gsf_output_close(child.object) || !written) return false;
  }
  for (const auto& sub : storage.Storages()) {
    if (sub->Name().size() > kCompoundMaxName) return false;
    GObjectRef<GsfOutput> child(gsf_outfile_new_child(out, Utf16ToUtf8(sub->Name()).c_str(), TRUE));
    if (child.object == nullptr) return false;
    const bool written = WriteStorage(GSF_OUTFILE(child.object), *sub, depth + 1);
    if (!gsf_output_close(child.object) || !written) return false;
  }
  return true;
}

bool ReadStorage(GsfInfile* in, RPStorage& storage, int depth) {
  if (depth > kFlatMaxDepth) return false;
  const int count = gsf_infile_num_children(in);
  for (int i = 0; i < count; ++i) {
    GObjectRef<GsfInput> child(gsf_infile_child_by_index(in, i));
    if (child.object == nullptr) return false;
    const char* name = gsf_input_name(child.object);
    const std::u16string element = name != nullptr ? Utf8ToUtf16(name) : std::u16string();
    if (element.empty()) return false;
    const int grandchildren = GSF_IS_INFILE(child.object) ? gsf_infile_num_children(GSF_INFILE(child.object)) : -1;
    if (grandchildren >= 0) {
      auto sub = std::make_shared<RPStorage>(element);
      RPStorage& made = *sub;
      if (!storage.AdoptStorage(std::move(sub)) || !ReadStorage(GSF_INFILE(child.object), made, depth + 1)) {
        return false;
      }
      continue;
    }
    const gsf_off_t size = gsf_input_size(child.object);
    if (size < 0 || static_cast<std::uint64_t>(size) > 0xFFFFFFFFu) return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (size > 0 && gsf_input_read(child.object, static_cast<std::size_t>(size), bytes.data()) == nullptr) {
      return false;
    }
    auto stream = std::make_shared<RPStream>(element);
    stream->Assign(std::move(bytes));
    if (!storage.AdoptStream(std::move(stream))) return false;
  }
  return true;
}

}  // namespace

bool rpIsCompoundImage(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

std::optional<std::vector<std::uint8_t>> rpCompoundImage(const RPStorage& root) {
  InitialiseOnce();
  GObjectRef<GsfOutput> memory(gsf_output_memory_new());
  if (memory.object == nullptr) return std::nullopt;
  bool written = false;
  {
    GObjectRef<GsfOutfile> document(gsf_outfile_msole_new(memory.object));
    if (document.object == nullptr) return std::nullopt;
    written = WriteStorage(document.object, root, 1);
    written = gsf_output_close(GSF_OUTPUT(document.object)) && written;
  }
  if (!written) return std::nullopt;
  const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.object));
  const gsf_off_t size = gsf_output_size(memory.object);
  if (bytes == nullptr || size <= 0) return std::nullopt;
  std::vector<std::uint8_t> image(bytes, bytes + size);
  return image;
}

StgResult rpCompoundReadStorage(RPStorage& root, std::span<const std::uint8_t> image) {
  InitialiseOnce();
  if (!rpIsCompoundImage(image)) return kStgFail;
  GObjectRef<GsfInput> input(gsf_input_memory_new(image.data(), static_cast<gsf_off_t>(image.size()), FALSE));
  if (input.object == nullptr) return kStgFail;
  GError* error = nullptr;
  GObjectRef<GsfInfile> document(gsf_infile_msole_new(input.object, &error));
  if (error != nullptr) g_error_free(error);
  if (document.object == nullptr || !ReadStorage(document.object, root, 1)) {
    root.Clear();
    return kStgFail;
  }
  return kStgOk;
}

}  // namespace rp::runtime
