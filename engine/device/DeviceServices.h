#pragma once

#include <string>

namespace engine {

// What the game asks of the device it runs on. The app installs the real one (Device::Install);
// tests install a RecordingDevice.
class DeviceServices {
 public:
  virtual ~DeviceServices() = default;

  // A short buzz; devices that cannot vibrate do nothing.
  virtual void Vibrate() = 0;
  // true: the screen stays on for as long as the game runs.
  virtual void SetNeverSleep(bool neverSleep) = 0;
  virtual int SystemMemoryMB() = 0;
  // Hands an http or https address to the system's default handler. Anything else is refused
  // and logged. Returns whether the handler was started.
  virtual bool OpenUrl(const std::string& url) = 0;
  virtual bool IsMobile() = 0;
};

}  // namespace engine
