/*
 * Keeps one owning slot for the process's device services and falls back to a static recording
 * device while the slot is empty. Installing swaps the slot and hands back the old owner, which
 * ScopedDevice uses to undo itself.
 */
#include "engine/device/Device.h"

#include "engine/device/RecordingDevice.h"

namespace engine {

namespace {

std::unique_ptr<DeviceServices>& Installed() {
  static std::unique_ptr<DeviceServices> installed;
  return installed;
}

DeviceServices& StandIn() {
  static RecordingDevice standIn;
  return standIn;
}

}  // namespace

DeviceServices& Device::Current() {
  auto& installed = Installed();
  return installed ? *installed : StandIn();
}

std::unique_ptr<DeviceServices> Device::Install(std::unique_ptr<DeviceServices> services) {
  auto previous = std::move(Installed());
  Installed() = std::move(services);
  return previous;
}

ScopedDevice::ScopedDevice(std::unique_ptr<DeviceServices> services)
    : previous_(Device::Install(std::move(services))) {}

// Nested scopes must end in reverse order, or the wrong device is put back.
ScopedDevice::~ScopedDevice() {
  Device::Install(std::move(previous_));
}

}  // namespace engine
