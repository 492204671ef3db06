#pragma once

#include <memory>
#include <string>

namespace engine {

class Texture;

// PNG files of textures: screenshots out, test images in.
class PngFile {
 public:
  // Writes the texture (row 0 at the top); throws std::runtime_error naming the file on failure.
  static void Write(const Texture& image, const std::string& path);
  // Reads a PNG as RGBA8; throws std::runtime_error naming the file if it is missing or broken.
  static std::shared_ptr<Texture> Read(const std::string& path);
};

}  // namespace engine
