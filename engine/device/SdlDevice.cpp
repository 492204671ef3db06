#include "engine/device/SdlDevice.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>

#include "engine/core/Log.h"
#include "engine/device/WebAddress.h"

extern char** environ;

namespace engine {

namespace {

constexpr Uint32 kRumbleMilliseconds = 400;
// How long OpenUrl waits for the handler to report that it cannot open the address. A handler
// that is still running after that has found a browser (some stay until the browser closes).
constexpr auto kHandlerVerdictWait = std::chrono::milliseconds(300);
constexpr auto kHandlerPoll = std::chrono::milliseconds(10);

// The handler's exit status once it has ended, or -1 while it still runs.
int PollExit(pid_t pid) {
  int status = 0;
  const pid_t done = waitpid(pid, &status, WNOHANG);
  if (done != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

}  // namespace

SdlDevice::SdlDevice(std::string handler) : handler_(std::move(handler)) {}

void SdlDevice::Vibrate() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  if (SDL_GameController* controller = SDL_GameControllerFromPlayerIndex(0)) {
    SDL_GameControllerRumble(controller, 0xFFFF, 0xFFFF, kRumbleMilliseconds);
  }
}

void SdlDevice::SetNeverSleep(bool neverSleep) {
  // Applies to the video subsystem; before the window opens SDL keeps its own default, which
  // is already "never sleep".
  if (neverSleep) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

int SdlDevice::SystemMemoryMB() {
  return SDL_GetSystemRAM();
}

bool SdlDevice::IsMobile() {
  const std::string_view platform = SDL_GetPlatform();
  return platform == "Android" || platform == "iOS";
}

bool SdlDevice::OpenUrl(const std::string& url) {
  if (!AcceptWebAddress(url)) return false;
  std::string program = handler_;
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (spawned != 0) {
    Log::Error("Could not open " + url + ": starting " + handler_ + " failed (" +
               std::strerror(spawned) + ")");
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + kHandlerVerdictWait;
  while (std::chrono::steady_clock::now() < deadline) {
    const int exit = PollExit(pid);
    if (exit == 0) return true;
    if (exit > 0) {
      Log::Error("Could not open " + url + ": " + handler_ + " exited with status " +
                 std::to_string(exit));
      return false;
    }
    std::this_thread::sleep_for(kHandlerPoll);
  }
  // Still running: someone collects its exit so it never lingers as a zombie.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace engine
