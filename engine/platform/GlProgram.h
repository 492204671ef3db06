#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "engine/platform/GlShaderSources.h"

namespace engine {

// A linked shader program with its uniform locations looked up once.
class GlProgram {
 public:
  // Compiles and links; throws std::runtime_error with the driver's log on failure. `defines`
  // go between the dialect's header and both bodies.
  GlProgram(GlDialect dialect, const char* vertexBody, const char* fragmentBody,
            const std::string& defines = {});
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  void Use() const { glUseProgram(id_); }
  GLuint id() const { return id_; }
  // -1 when the program has no such uniform (the driver may drop unused ones).
  GLint Uniform(const char* name);

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine
