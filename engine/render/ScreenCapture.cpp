/*
 * Passes both calls to the current engine's render system, reached through ForSettings so that a
 * capture does not switch on headless frame planning.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

std::shared_ptr<Texture> ScreenCapture::CaptureScreenshotAsTexture() {
  return RenderSystem::ForSettings(Engine::Current()).Capture();
}

void ScreenCapture::SetHeadlessImage(std::shared_ptr<Texture> image) {
  RenderSystem::ForSettings(Engine::Current()).SetHeadlessCapture(std::move(image));
}

}  // namespace engine
