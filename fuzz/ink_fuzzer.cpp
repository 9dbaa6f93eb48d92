// Ink: the input is the bytes of an ink picture's handwriting. Whatever the reader accepts is written back byte for
// byte, and drawn.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/draw/device_context.h"
#include "platform/embed/ink_strokes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rp::platform;
  const std::span<const std::uint8_t> bytes(data, size);
  const auto strokes = embed::ReadInk(bytes);
  if (!strokes) return 0;
  const std::vector<std::uint8_t> written = embed::WriteInk(*strokes);
  if (written.size() != size || !std::equal(written.begin(), written.end(), bytes.begin())) std::abort();
  std::unique_ptr<DeviceContext> dc = DeviceContext::CreateRaster(64, 48);
  embed::DrawInk(*dc, {4, 4, 60, 44}, *strokes, 37.8);
  return 0;
}
