#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "packages/crash/App.h"
#include "tests/packages/crash/CrashFolder.h"

namespace crash::testing {
namespace {

using namespace std::chrono_literals;

class DependencyCheck : public CrashFolder {
 protected:
  DependencyStatus CheckWith(const std::filesystem::path& folder,
                             const std::string& symbolizer = "libdw.so.1") {
    AppOptions options;
    options.productName = "test";
    options.reportsFolder = folder;
    options.symbolizer = symbolizer;
    App::SetOptions(options);
    const DependencyTask task = App::CheckAndFixDependenciesAsync();
    EXPECT_TRUE(task.Wait(10s));
    EXPECT_TRUE(task.IsCompleted());
    // The check really ran on a worker, not on the thread that asked for it.
    EXPECT_NE(task.CheckedOn(), std::thread::id());
    EXPECT_NE(task.CheckedOn(), std::this_thread::get_id());
    return task.Result();
  }
};

// A folder that does not exist yet is made (the check's repair) and written to.
TEST_F(DependencyCheck, IsAvailableWithAWritableFolderAndTheSymbolizer) {
  const auto nested = folder_ / "state" / "crashes";
  EXPECT_EQ(CheckWith(nested), DependencyStatus::Available);
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  // The probe file it wrote is gone again.
  EXPECT_TRUE(std::filesystem::is_empty(nested));
}

TEST_F(DependencyCheck, NamesWhatIsMissing) {
  // A file where a folder of the path should be: the folder cannot be created.
  std::ofstream(root_ / "file") << "not a folder";
  EXPECT_EQ(CheckWith(root_ / "file" / "crashes"), DependencyStatus::UnavailableReportsFolder);
  EXPECT_EQ(CheckWith(folder_, "libno-such-symbolizer.so.1"),
            DependencyStatus::UnavailableSymbolizer);
  EXPECT_EQ(CheckWith(""), DependencyStatus::UnavailableNotConfigured);
}

TEST(DependencyStatusNames, AreTheEnumerationNames) {
  EXPECT_EQ(ToString(DependencyStatus::Available), "Available");
  EXPECT_EQ(ToString(DependencyStatus::UnavailableReportsFolder), "UnavailableReportsFolder");
  EXPECT_EQ(ToString(DependencyStatus::UnavailableSymbolizer), "UnavailableSymbolizer");
  EXPECT_EQ(ToString(DependencyStatus::UnavailableNotConfigured), "UnavailableNotConfigured");
}

// A handler attached while the check runs is called on the worker; one attached to a finished
// check at once on the caller. Each runs exactly once.
TEST(DependencyTaskHandlers, RunOnceWhereverTheCheckHasGot) {
  std::atomic<bool> release{false};
  const DependencyTask task = DependencyTask::Run([&] {
    while (!release) std::this_thread::sleep_for(1ms);
    return DependencyStatus::UnavailableSymbolizer;
  });
  std::atomic<int> calls{0};
  std::thread::id ranOn;
  auto early = std::make_shared<const DependencyTask::Handler>([&](const DependencyTask& done) {
    EXPECT_EQ(done.Result(), DependencyStatus::UnavailableSymbolizer);
    ranOn = std::this_thread::get_id();
    ++calls;
  });
  task.ContinueWith(early);
  EXPECT_EQ(calls, 0);
  release = true;
  ASSERT_TRUE(task.Wait(10s));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ranOn, task.CheckedOn());

  auto late = std::make_shared<const DependencyTask::Handler>(
      [&](const DependencyTask&) { ranOn = std::this_thread::get_id(); });
  task.ContinueWith(late);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace crash::testing
