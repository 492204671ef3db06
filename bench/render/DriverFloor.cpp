// The drawing driver's own share of memory: a window with the game's context settings that
// draws one triangle for a number of frames, then prints its peak resident memory. The game's
// peak minus this is what the game itself holds.
//   driver_floor [FRAMES]     (SDL_VIDEODRIVER=offscreen draws without a display)
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "engine/platform/GlProgram.h"
#include "engine/platform/SdlWindow.h"

namespace {

const char* kVertex = R"(
void main() {
  vec2 corner = vec2(float(gl_VertexID == 1), float(gl_VertexID == 2)) - 0.5;
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";
const char* kFragment = R"(
out vec4 o_color;
void main() { o_color = vec4(1.0, 0.5, 0.0, 1.0); }
)";

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 120;
  engine::WindowOptions options;
  options.vsync = false;
  {
    engine::SdlWindow window(options);
    engine::GlProgram program(engine::GlDialect::Desktop, kVertex, kFragment);
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    for (int i = 0; i < frames; ++i) {
      glViewport(0, 0, window.DrawableWidth(), window.DrawableHeight());
      glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      program.Use();
      glBindVertexArray(vertexArray);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      window.Swap();
    }
    glFinish();
    glDeleteVertexArrays(1, &vertexArray);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("driver floor: %dx%d window, one triangle, %d frames: peak memory %.1f MiB\n",
              options.width, options.height, frames,
              static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
