#include <fstream>
#include <string>

#include "packages/crash/ReportFolder.h"
#include "tests/packages/crash/CrashFolder.h"

namespace crash::testing {
namespace {

class ReportFolderTest : public CrashFolder {
 protected:
  void SetUp() override {
    CrashFolder::SetUp();
    std::filesystem::create_directories(folder_);
  }
  std::filesystem::path Add(int minute, const std::string& cause = "SIGSEGV") {
    const std::string stamp =
        "20261225-14" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) + "00";
    const auto file = folder_ / ("crash-" + stamp + "-42.txt");
    std::ofstream(file) << "test crash report\ntime: " << stamp << "\nsignal: " << cause << "\n";
    return file;
  }
};

// Only the newest twenty stay; other files in the folder are not reports and are left alone.
TEST_F(ReportFolderTest, PruningKeepsTheNewestTwenty) {
  for (int minute = 0; minute < 25; ++minute) Add(minute);
  std::ofstream(folder_ / "notes.txt") << "mine";
  ReportFolder(folder_).Prune();
  const auto reports = ReportFolder(folder_).List();
  ASSERT_EQ(reports.size(), ReportFolder::kKept);
  EXPECT_EQ(reports.front().filename(), "crash-20261225-142400-42.txt");
  EXPECT_EQ(reports.back().filename(), "crash-20261225-140500-42.txt");
  EXPECT_TRUE(std::filesystem::exists(folder_ / "notes.txt"));
}

// The newest report is handed out once; a newer crash is news again, an older one never.
TEST_F(ReportFolderTest, TheNewestUnreadReportIsHandedOutOnce) {
  const ReportFolder folder(folder_);
  EXPECT_FALSE(folder.TakeUnread());
  Add(3);
  const auto newest = Add(5);
  EXPECT_EQ(folder.TakeUnread(), newest);
  EXPECT_FALSE(folder.TakeUnread());
  Add(4);
  EXPECT_FALSE(folder.TakeUnread());
  const auto newer = Add(6);
  EXPECT_EQ(folder.TakeUnread(), newer);
}

TEST_F(ReportFolderTest, TheHeadlineIsTheTimeAndCause) {
  EXPECT_EQ(Headline(Add(7, "SIGFPE (arithmetic error)")),
            "20261225-140700  SIGFPE (arithmetic error)");
}

}  // namespace
}  // namespace crash::testing
