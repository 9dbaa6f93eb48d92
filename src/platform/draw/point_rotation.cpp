#include "platform/draw/point_rotation.h"

#include <cmath>
#include <cstdint>

namespace rp::platform {
namespace {

constexpr double kPi = 3.1415926535;
constexpr double kTwoPi = 6.283185307;
constexpr double kRadiansPerDegree = 0.017453292519444445;  // kPi / 180

}  // namespace

void RotatePoint(Point& point, Point centre, double degrees) {
  if (point == centre) return;
  const std::int64_t dx = static_cast<std::int64_t>(point.x) - centre.x;
  const std::int64_t dy = static_cast<std::int64_t>(point.y) - centre.y;
  // The squared distance is formed in doubles: exact wherever it fits 32 bits, and far points cannot wrap.
  const double r = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
  const double a = std::asin(static_cast<double>(dy) / r);
  double theta = point.x >= centre.x ? a : kPi - a;
  if (theta < 0) theta += kTwoPi;
  double phi = std::fmod(degrees, 360.0) * kRadiansPerDegree + theta;
  if (phi > kTwoPi) phi -= kTwoPi;
  point.x = static_cast<int>(static_cast<std::int64_t>(centre.x + r * std::cos(phi)));
  point.y = static_cast<int>(static_cast<std::int64_t>(centre.y + r * std::sin(phi)));
}

}  // namespace rp::platform
