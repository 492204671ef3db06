#pragma once

namespace engine {

// A component whose see-through-ness an animation can fade (an overlay, a group of widgets).
// Graphics (images, texts) are faded through their colour without needing this.
class IAnimatableAlpha {
 public:
  virtual ~IAnimatableAlpha() = default;
  virtual float AnimatedAlpha() const = 0;
  virtual void SetAnimatedAlpha(float alpha) = 0;
};

}  // namespace engine
