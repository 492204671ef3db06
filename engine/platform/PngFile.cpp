/*
 * Saves textures as PNG files and loads them back through the stb libraries, with four bytes per
 * pixel both ways and failures thrown as std::runtime_error.
 */
#include "engine/platform/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <stdexcept>

#include "engine/assets/Texture.h"

namespace engine {

void PngFile::Write(const Texture& image, const std::string& path) {
  if (image.width() <= 0 || image.height() <= 0) {
    throw std::runtime_error("cannot write " + path + ": the image is empty");
  }
  // The last argument is the bytes from one row to the next; rows are packed without gaps.
  const int ok = stbi_write_png(path.c_str(), image.width(), image.height(), 4,
                                image.Pixels().data(), image.width() * 4);
  if (ok == 0) throw std::runtime_error("cannot write the PNG file " + path);
}

std::shared_ptr<Texture> PngFile::Read(const std::string& path) {
  int width = 0, height = 0, channels = 0;
  // Asking for 4 channels converts the pixels to RGBA whatever the file holds, so the copy below
  // can count on four bytes each.
  unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (data == nullptr) {
    throw std::runtime_error("cannot read the PNG file " + path + ": " + stbi_failure_reason());
  }
  auto image = std::make_shared<Texture>(width, height);
  std::memcpy(image->MutablePixels().data(), data, static_cast<size_t>(width) * height * 4);
  stbi_image_free(data);
  return image;
}

}  // namespace engine
