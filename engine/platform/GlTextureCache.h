#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class Object;
class Texture;

// The GPU copies of textures, uploaded with their mipmaps when first drawn or after an edit.
// The texture resolution limit is applied by starting sampling at a smaller mipmap level, so
// changing it costs no upload.
class GlTextureCache {
 public:
  GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;
  ~GlTextureCache();

  // The texture object to sample for `texture` (a white pixel for none), at 1 / 2^limit of its
  // size where it has that many levels.
  GLuint Get(const Texture* texture, int limit, uint64_t frame);
  // Forgets textures not drawn for a while or destroyed.
  void Sweep(uint64_t frame);
  size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    GLuint id = 0;
    std::weak_ptr<Object> owner;
    uint64_t version = 0;
    int levels = 1;
    int baseLevel = 0;
    uint64_t lastUsed = 0;
    size_t bytes = 0;
  };
  void Upload(Entry& entry, const Texture& texture);

  GLuint white_ = 0;
  std::unordered_map<const Texture*, Entry> entries_;
  size_t bytes_ = 0;
};

}  // namespace engine
