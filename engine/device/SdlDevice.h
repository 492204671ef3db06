#pragma once

#include <string>

#include "engine/device/DeviceServices.h"

namespace engine {

// The desktop (and later phone) device through SDL. Vibration rumbles the first game
// controller when one is open and does nothing otherwise; web addresses go to the desktop's
// handler program as one argument of a spawned process, never through a shell.
class SdlDevice final : public DeviceServices {
 public:
  // `handler` is the program that opens addresses, looked up on PATH.
  explicit SdlDevice(std::string handler = "xdg-open");

  void Vibrate() override;
  void SetNeverSleep(bool neverSleep) override;
  int SystemMemoryMB() override;
  // False when the address is refused, the handler cannot be started, or it gives up at once
  // (exits with an error within a moment, as it does when nothing handles web addresses).
  bool OpenUrl(const std::string& url) override;
  bool IsMobile() override;

 private:
  std::string handler_;
};

}  // namespace engine
