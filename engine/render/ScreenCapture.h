#pragma once

#include <memory>

namespace engine {

class Texture;

// Reads the screen back into a texture whose pixels the game can inspect (the colour picker
// samples what is under the finger). Headless there is no screen: the picture a test supplied
// with SetHeadlessImage comes back instead.
class ScreenCapture {
 public:
  // The last frame drawn, row 0 at the top; a new texture each call.
  static std::shared_ptr<Texture> CaptureScreenshotAsTexture();
  static void SetHeadlessImage(std::shared_ptr<Texture> image);
};

}  // namespace engine
