#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

// Conversions between our math types and Bullet's. Both use the same quaternion and cross
// product formulas, so values pass through unchanged whatever the handedness of the axes.
namespace engine {

inline btVector3 ToBullet(Vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBullet(Quat q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline btTransform ToBullet(Vec3 position, Quat rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vec3 FromBullet(const btVector3& v) {
  return Vec3{v.x(), v.y(), v.z()};
}
inline Quat FromBullet(const btQuaternion& q) {
  return Quat{q.x(), q.y(), q.z(), q.w()};
}

}  // namespace engine
