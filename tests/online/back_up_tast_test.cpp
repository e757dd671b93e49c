/*
 * Clicks the three cloud-copy buttons against a loopback server and judges the outcome by log
 * lines, counted uploads and stored prefs. SetUp has the server and its session up before the
 * component is created. After a click, each test waits in RunUntil for the log line that ends the
 * operation, and only then looks at results.
 */
#include "content/devtools/back_up_tast.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/prefs/pref_manager.h"
#include "platform/engine/ui/button.h"
#include "tests/online/cloud_fixture.h"

namespace {

using foundation::PrefManager;

class BackUpTastTest : public cloudtest::CloudTest {
 protected:
  void SetUp() override {
    StartServer();
    engine::Instantiate([this](engine::GameObject& root) {
      tast = root.AddComponent<content::BackUpTast>();
      for (auto* field : {&tast->test, &tast->test2, &tast->test3})
        *field = engine::GameObject::Create("Button", &root)->AddComponent<engine::Button>();
    });
  }
  content::BackUpTast* tast = nullptr;
};

// The three buttons upload, download and restore the copy, and the download's report leaves the
// copy's values (the device's login id among them) out of the log.
TEST_F(BackUpTastTest, ButtonsUploadReportAndRestoreTheCopy) {
  PrefManager::SaveInt("PlayerCoin", 1000);
  tast->test->onClick.Invoke();
  ASSERT_TRUE(RunUntil([&] { return _log.Contains("Cloud copy upload finished"); }));
  EXPECT_EQ(Uploads(), 1);

  // Emptied so the scan below sees the download's lines without those of the upload.
  _log.Clear();
  tast->test2->onClick.Invoke();
  ASSERT_TRUE(RunUntil([&] { return _log.Contains("Cloud copy downloaded: "); }));
  EXPECT_TRUE(_log.Contains(" keys"));
  for (const auto& line : _log.Lines()) {
    EXPECT_EQ(line.text.find(cloudtest::kUniqueId), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("1000"), std::string::npos) << line.text;
  }

  // Moves the local value away from the uploaded 1000, so reading 1000 back can only be the
  // restore's doing.
  PrefManager::SaveInt("PlayerCoin", 5);
  tast->test3->onClick.Invoke();
  ASSERT_TRUE(RunUntil([&] { return _log.Contains("Cloud copy restored"); }));
  EXPECT_EQ(PrefManager::LoadInt("PlayerCoin", 0), 1000);
  EXPECT_EQ(_bootLoads, 0) << "the test restores without the recovery's restart";
}

// Nothing is uploaded first, so the server has no copy to give and the local 5 must survive.
TEST_F(BackUpTastTest, RestoreWithoutACopyIsReportedAndChangesNothing) {
  PrefManager::SaveInt("PlayerCoin", 5);
  tast->test3->onClick.Invoke();
  ASSERT_TRUE(RunUntil([&] { return _log.Contains("Cloud copy not restored: "); }));
  EXPECT_EQ(PrefManager::LoadInt("PlayerCoin", 0), 5);
}

}  // namespace
