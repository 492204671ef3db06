/*
 * Holds rpm and torque points that are checked once, on construction, so a lookup can search them
 * by bisection and interpolate between neighbours.
 */
#include "packages/vehicle/TorqueCurve.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/math/MathUtil.h"

namespace vehicle {

TorqueCurve::TorqueCurve()
    : TorqueCurve({{900.0f, 170.0f},
                   {2000.0f, 225.0f},
                   {4000.0f, 260.0f},
                   {5500.0f, 240.0f},
                   {6500.0f, 190.0f},
                   {7000.0f, 0.0f}}) {}

TorqueCurve::TorqueCurve(std::vector<Point> points) : points_(std::move(points)) {
  if (points_.empty()) throw std::invalid_argument("A torque curve needs at least one point");
  for (size_t i = 1; i < points_.size(); ++i) {
    // Equal speeds are refused because TorqueAt divides by the gap between neighbours. The negated
    // comparison also refuses NaN, for which a plain <= would be false.
    if (!(points_[i].rpm > points_[i - 1].rpm)) {
      throw std::invalid_argument("Torque curve points must have rising rpm; point " +
                                  std::to_string(i) + " does not");
    }
  }
}

float TorqueCurve::TorqueAt(float rpm) const {
  if (rpm <= points_.front().rpm) return points_.front().newtonMetres;
  // The last point's own torque is not used here: at exactly its rpm the result is already zero.
  if (rpm >= points_.back().rpm) return 0.0f;
  auto above = std::upper_bound(points_.begin(), points_.end(), rpm,
                                [](float value, const Point& point) { return value < point.rpm; });
  const Point& hi = *above;
  const Point& lo = *(above - 1);
  // On the default curve 3000 rpm lies halfway between 2000 and 4000, which gives 242.5.
  return engine::Lerp(lo.newtonMetres, hi.newtonMetres, (rpm - lo.rpm) / (hi.rpm - lo.rpm));
}

float TorqueCurve::PeakTorque() const {
  float peak = 0.0f;
  for (const Point& point : points_) peak = std::max(peak, point.newtonMetres);
  return peak;
}

}  // namespace vehicle
