#pragma once

#include <string>
#include <vector>

#include "engine/device/DeviceServices.h"

namespace engine {

// Device services that do nothing but remember what was asked of them, in order, for tests
// and headless runs. Memory size and "mobile" are whatever the test sets.
class RecordingDevice final : public DeviceServices {
 public:
  explicit RecordingDevice(int memoryMB = 4096, bool mobile = false)
      : memoryMB_(memoryMB), mobile_(mobile) {}

  void Vibrate() override;
  void SetNeverSleep(bool neverSleep) override;
  int SystemMemoryMB() override;
  // Refuses unsafe addresses like the real device; a safe one is recorded and succeeds unless
  // the test said that no handler is installed.
  bool OpenUrl(const std::string& url) override;
  bool IsMobile() override { return mobile_; }

  void SetMemoryMB(int memoryMB) { memoryMB_ = memoryMB; }
  void SetMobile(bool mobile) { mobile_ = mobile; }
  void SetHandlerInstalled(bool installed) { handlerInstalled_ = installed; }

  // Every call as "Vibrate", "SetNeverSleep(true)", "SystemMemoryMB", "OpenUrl(<address>)".
  const std::vector<std::string>& calls() const { return calls_; }
  int vibrations() const { return vibrations_; }
  bool neverSleep() const { return neverSleep_; }
  // Addresses handed to the handler, and those refused before it.
  const std::vector<std::string>& openedUrls() const { return opened_; }
  const std::vector<std::string>& refusedUrls() const { return refused_; }

 private:
  int memoryMB_;
  bool mobile_;
  bool handlerInstalled_ = true;
  bool neverSleep_ = false;
  int vibrations_ = 0;
  std::vector<std::string> calls_;
  std::vector<std::string> opened_;
  std::vector<std::string> refused_;
};

}  // namespace engine
