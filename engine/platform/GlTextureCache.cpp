/*
 * Maps each texture's address to a GPU copy, which Get creates or refreshes on demand and Sweep
 * deletes. The frame number passed to both is the clock for idleness, so it must not run
 * backwards: the unsigned difference would wrap and drop the entry. An id from Get holds only
 * until a later Sweep removes it, so callers should ask again each frame.
 */
#include "engine/platform/GlTextureCache.h"

#include <algorithm>

#include "engine/assets/Texture.h"
#include "engine/platform/MipLevels.h"

namespace engine {

namespace {

// Textures not drawn for this many frames give their memory back.
constexpr uint64_t kIdleFrames = 600;

}  // namespace

GlTextureCache::GlTextureCache() {
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
  for (auto& [texture, entry] : entries_) glDeleteTextures(1, &entry.id);
  glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::Get(const Texture* texture, int limit, uint64_t frame) {
  if (texture == nullptr || texture->width() <= 0 || texture->height() <= 0) return white_;
  Entry& entry = entries_[texture];
  std::shared_ptr<Object> owner = entry.owner.lock();
  // The address alone does not identify a texture, as a new one may be allocated where a destroyed
  // one was. Its entry would still be found, but the old owner no longer locks, which forces an
  // upload.
  const bool stale = entry.id == 0 || owner.get() != texture || entry.version != texture->Version();
  if (stale) Upload(entry, *texture);
  entry.lastUsed = frame;
  // A 256 x 256 texture has 9 levels, so limit 2 starts at 64 x 64. A 4 x 4 one has 3, so limit 5
  // stops at level 2, its single pixel.
  const int base = std::clamp(limit, 0, entry.levels - 1);
  if (base != entry.baseLevel) {
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, base);
    entry.baseLevel = base;
  }
  return entry.id;
}

void GlTextureCache::Upload(Entry& entry, const Texture& texture) {
  if (entry.id == 0) glGenTextures(1, &entry.id);
  // Takes the old size off first, so that uploading an edited texture again does not count it
  // twice.
  bytes_ -= entry.bytes;
  entry.owner = const_cast<Texture&>(texture).weak_from_this();
  entry.version = texture.Version();
  entry.levels = 1;
  // Counts halvings of the longer side down to 1: 256 x 64 gives 9 levels. A missing level would
  // leave the chain incomplete for mipmapped sampling.
  for (int size = std::max(texture.width(), texture.height()); size > 1; size /= 2) ++entry.levels;
  entry.baseLevel = 0;
  glBindTexture(GL_TEXTURE_2D, entry.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture.Pixels().data());
  int width = texture.width();
  int height = texture.height();
  std::vector<Color32> level;
  for (int index = 1; index < entry.levels; ++index) {
    level = HalveImage(index == 1 ? texture.Pixels() : level, width, height);
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
    glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // A full mip chain is a third larger than the image.
  entry.bytes = static_cast<size_t>(texture.width()) * texture.height() * 4 * 4 / 3;
  bytes_ += entry.bytes;
}

void GlTextureCache::Sweep(uint64_t frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    const bool gone = it->second.owner.expired();
    // An entry last used exactly 600 frames ago stays; at 601 it goes.
    if (gone || frame - it->second.lastUsed > kIdleFrames) {
      glDeleteTextures(1, &it->second.id);
      bytes_ -= it->second.bytes;
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
