/*
 * Logs the calls below in one ordered list and keeps their effects in separate fields, so a test
 * can check both.
 */
#include "engine/device/RecordingDevice.h"

#include "engine/device/WebAddress.h"

namespace engine {

void RecordingDevice::Vibrate() {
  calls_.push_back("Vibrate");
  ++vibrations_;
}

void RecordingDevice::SetNeverSleep(bool neverSleep) {
  calls_.push_back(neverSleep ? "SetNeverSleep(true)" : "SetNeverSleep(false)");
  neverSleep_ = neverSleep;
}

int RecordingDevice::SystemMemoryMB() {
  calls_.push_back("SystemMemoryMB");
  return memoryMB_;
}

bool RecordingDevice::OpenUrl(const std::string& url) {
  calls_.push_back("OpenUrl(" + url + ")");
  if (!AcceptWebAddress(url)) {
    refused_.push_back(url);
    return false;
  }
  // The address counts as opened even when a missing handler makes the call return false.
  opened_.push_back(url);
  return handlerInstalled_;
}

}  // namespace engine
