// The drawing driver's own share of memory: a window with the game's context settings that
// draws one triangle for a number of frames, then prints its peak resident memory. With
// samples per pixel it draws into a multisampled frame resolved into the window, as the game
// does with anti-aliasing, so the driver's sample buffers count as its floor too. Like the
// game, it waits for a frame to be drawn once it has handed over the next one. The game's peak
// minus this is what the game itself holds.
//   driver_floor [FRAMES [SAMPLES]]     (SDL_VIDEODRIVER=offscreen draws without a display)
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "engine/platform/GlFrameTarget.h"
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
  const int samples = argc > 2 ? std::atoi(argv[2]) : 0;
  engine::WindowOptions options;
  options.vsync = false;
  int samplesInUse = 0;
  {
    engine::SdlWindow window(options);
    engine::GlProgram program(engine::GlDialect::Desktop, kVertex, kFragment);
    engine::GlFrameTarget target;
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    GLsync inFlight = nullptr;
    for (int i = 0; i < frames; ++i) {
      target.Prepare(window.DrawableWidth(), window.DrawableHeight(), samples);
      target.BindScene();
      glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      program.Use();
      glBindVertexArray(vertexArray);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      target.Resolve();
      if (inFlight != nullptr) {
        glClientWaitSync(inFlight, GL_SYNC_FLUSH_COMMANDS_BIT, ~GLuint64{0});
        glDeleteSync(inFlight);
      }
      inFlight = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
      window.Swap();
    }
    glFinish();
    if (inFlight != nullptr) glDeleteSync(inFlight);
    glDeleteVertexArrays(1, &vertexArray);
    samplesInUse = target.samples();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "driver floor: %dx%d window, %d samples per pixel, one triangle, %d frames: peak memory "
      "%.1f MiB\n",
      options.width, options.height, samplesInUse, frames,
      static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
