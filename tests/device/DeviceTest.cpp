/*
 * Checks the device services through two implementations: a recording one that notes calls in
 * memory, and the SDL one, which hands web addresses to a handler program. The handler tests write
 * small shell scripts into a temporary folder, give a script's path to SdlDevice, and then read
 * what the script wrote or what the log captured. SetUp empties the log capture, so a log check
 * does not match lines left by an earlier test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/RecordingDevice.h"
#include "engine/device/SdlDevice.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
  }
  void TearDown() override { Log::SetEcho(true); }
};

TEST_F(DeviceTest, InstalledServicesAreReachedAndTheScopePutsBackTheOldOnes) {
  DeviceServices* before = &Device::Current();
  {
    auto recording = std::make_unique<RecordingDevice>(2048, true);
    // Taken before the move, which leaves `recording` empty; it is used only inside this block,
    // while the scope lives.
    RecordingDevice* device = recording.get();
    ScopedDevice scope(std::move(recording));
    ASSERT_EQ(&Device::Current(), device);
    Device::Current().Vibrate();
    Device::Current().SetNeverSleep(true);
    EXPECT_EQ(Device::Current().SystemMemoryMB(), 2048);
    EXPECT_TRUE(Device::Current().IsMobile());
    EXPECT_EQ(device->vibrations(), 1);
    EXPECT_TRUE(device->neverSleep());
    // IsMobile was asked as well but leaves no entry; the other three calls stand in call order.
    EXPECT_EQ(device->calls(),
              (std::vector<std::string>{"Vibrate", "SetNeverSleep(true)", "SystemMemoryMB"}));
  }
  EXPECT_EQ(&Device::Current(), before);
}

TEST_F(DeviceTest, RecordingDeviceRefusesUnsafeAddressesAndLogsThem) {
  RecordingDevice device;
  EXPECT_TRUE(device.OpenUrl("https://example.com/privacy"));
  EXPECT_FALSE(device.OpenUrl("file:///etc/passwd"));
  EXPECT_FALSE(device.OpenUrl("https://example.com/\x1b[2J"));
  EXPECT_EQ(device.openedUrls(), std::vector<std::string>{"https://example.com/privacy"});
  EXPECT_EQ(device.refusedUrls().size(), 2u);
  EXPECT_TRUE(Log::Saw("Refused to open the web address \"file:///etc/passwd\"", LogLevel::Error));
  // The escape character is shown, not written raw into the log.
  EXPECT_TRUE(Log::Saw("\\x1b[2J", LogLevel::Error));
  device.SetHandlerInstalled(false);
  EXPECT_FALSE(device.OpenUrl("https://example.com/"));
}

// A handler program that writes how many arguments it got, and the first, next to itself.
class HandlerTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("drivetown-handler-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    WriteHandler("record", "printf '%s\\n' \"$#\" \"$1\" > \"$0.out\"\n");
    WriteHandler("fail", "exit 3\n");
  }
  void TearDown() override {
    fs::remove_all(dir_);
    DeviceTest::TearDown();
  }
  void WriteHandler(const std::string& name, const std::string& body) {
    const fs::path path = dir_ / name;
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before it is run.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
  }
  std::string Recorded() {
    std::ifstream in(dir_ / "record.out");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir_;
};

TEST_F(HandlerTest, TheAddressReachesTheHandlerAsExactlyOneArgument) {
  SdlDevice device((dir_ / "record").string());
  // A shell would act on this text: `;` and `&` would cut the command and `$(...)` would run one.
  // A count of 1 and unchanged text show that it arrived whole.
  const std::string url = "https://example.com/a;b&c=$(touch%20x)'q'";
  EXPECT_TRUE(device.OpenUrl(url));
  EXPECT_EQ(Recorded(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(dir_ / "x"));
}

TEST_F(HandlerTest, RefusedAddressesNeverStartTheHandler) {
  SdlDevice device((dir_ / "record").string());
  EXPECT_FALSE(device.OpenUrl("http://example.com/ --help"));
  // The script creates this file as soon as it runs, so its absence shows that it was not started.
  EXPECT_FALSE(fs::exists(dir_ / "record.out"));
}

TEST_F(HandlerTest, AHandlerThatGivesUpOrIsMissingIsAFailure) {
  EXPECT_FALSE(SdlDevice((dir_ / "fail").string()).OpenUrl("https://example.com/"));
  EXPECT_TRUE(Log::Saw("exited with status 3", LogLevel::Error));
  EXPECT_FALSE(SdlDevice((dir_ / "missing").string()).OpenUrl("https://example.com/"));
  EXPECT_TRUE(Log::Saw("failed", LogLevel::Error));
}

TEST_F(DeviceTest, SdlDeviceReportsThisMachine) {
  SdlDevice device;
  EXPECT_GT(device.SystemMemoryMB(), 0);
  EXPECT_FALSE(device.IsMobile());
  device.Vibrate();  // no controller open: nothing happens, nothing breaks
}

}  // namespace
}  // namespace engine
