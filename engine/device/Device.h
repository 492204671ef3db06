#pragma once

#include <memory>

#include "engine/device/DeviceServices.h"

namespace engine {

// The process-wide way to the device. Device services belong to the process, not to an engine
// or a scene, so this is the one place that holds them. Until something is installed, a
// RecordingDevice stands in: nothing vibrates and no address is opened, but every call is kept.
class Device {
 public:
  static DeviceServices& Current();
  // Installs `services` and returns the previous ones (null for the stand-in).
  static std::unique_ptr<DeviceServices> Install(std::unique_ptr<DeviceServices> services);
};

// Installs device services for the length of a scope (a test) and puts back what was there.
class ScopedDevice {
 public:
  explicit ScopedDevice(std::unique_ptr<DeviceServices> services);
  ScopedDevice(const ScopedDevice&) = delete;
  ScopedDevice& operator=(const ScopedDevice&) = delete;
  ~ScopedDevice();

 private:
  std::unique_ptr<DeviceServices> previous_;
};

}  // namespace engine
