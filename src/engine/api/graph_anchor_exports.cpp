// The graph exports of the expression anchor and of test and sample data. They answer their failure codes until
// the anchor and the sample data are built.

#include "engine/api/graph_door.h"

using namespace rp;

extern "C" {

// TODO: the expression anchor (a hidden control that evaluates the graph's texts) is not built yet.
RP_API std::int32_t BGR_SetExpressionAnchor(BGRGraphHandle, RPHwnd, RPHwnd* anchor) {
  if (anchor != nullptr) *anchor = 0;
  return -1;
}
RP_API std::int32_t BGR_SetExpressionAnchorEx(BGRGraphHandle, RPHwnd, RPHwnd* anchor, std::int32_t) {
  if (anchor != nullptr) *anchor = 0;
  return -1;
}
RP_API std::int32_t BGR_GetExpressionAnchor(BGRGraphHandle, RPHwnd* anchor) {
  if (anchor != nullptr) *anchor = 0;
  return -1;
}
RP_API std::int32_t BGR_ReleaseExpressionAnchor(BGRGraphHandle) {
  return -1;
}
RP_API std::int32_t BGR_DestroyExpressionAnchor(BGRGraphHandle) {
  return 0;
}
RP_API std::uint32_t BGR_GetExpressionComputeColumnNumber(BGRGraphHandle, std::int16_t) {
  return 0;
}

// TODO: test and sample data are not built yet.
RP_API std::int32_t BGR_CreateTestData(BGRGraphHandle) {
  return -1;
}
RP_API std::int32_t BGR_CreateSampleData(BGRGraphHandle, std::int32_t) {
  return -1;
}

}  // extern "C"
