// Every picture the game's templates and the level screen's configurations name is among the assets,
// so no screen falls back to a flat colour where a picture belongs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/texture.h"
#include "tests/levelend/level_end_fixture.h"

namespace levelend_test {
namespace {

bool NamesAMissingPicture(const std::string& line) {
  return line.find("no sprite asset") != std::string::npos ||
         line.find("no texture asset") != std::string::npos;
}

TEST_F(LevelEndTest, EveryPictureATemplateNamesExists) {
  // In a level, so the level screen's own popups are built where they are shown.
  PlayMain(0);
  const std::vector<std::string> keys = h.world().assets().TemplateKeys();
  ASSERT_GT(keys.size(), 30u);
  std::map<std::string, std::vector<std::string>> missing;
  for (const std::string& key : keys) {
    engine::LogCapture log;
    engine::Ref<engine::GameObject> instance;
    try {
      instance = engine::Instantiate(key);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "template \"" << key << "\" cannot be built: " << e.what();
      continue;
    }
    for (const auto& line : log.Lines())
      if (NamesAMissingPicture(line.text)) missing[key].push_back(line.text);
    if (instance) engine::Destroy(instance.Get());
    h.Step();
  }
  for (const auto& [key, lines] : missing)
    for (const std::string& line : lines) ADD_FAILURE() << "template \"" << key << "\": " << line;
  for (const char* levelScreenPopup : {"LevelExitPopup", "LosePopup", "WinPopup", "PowerupPurchasePopup"})
    EXPECT_TRUE(h.world().assets().HasTemplate(levelScreenPopup)) << levelScreenPopup;
}

// The picture fields of the level screen's configurations, each value a picture key.
TEST_F(LevelEndTest, EveryPictureTheLevelScreensConfigurationsNameExists) {
  const std::map<std::string, std::set<std::string>> pictureFields = {
      {"TileRepo", {"spriteKey"}},
      {"WinPopupConfig", {"RewardKey"}},
      {"PowerupPurchaseConfig", {"iconKey"}},
      {"PowerupPreviewerConfig", {"imageKey"}},
      {"DailyRewardConfig", {"icon", "ribbon"}},
  };
  for (const auto& [config, fields] : pictureFields) {
    SCOPED_TRACE(config);
    std::filesystem::path file;
    for (const auto& root : h.world().assets().Roots())
      if (std::filesystem::exists(root / "config" / (config + ".json"))) {
        file = root / "config" / (config + ".json");
        break;
      }
    ASSERT_FALSE(file.empty());
    std::vector<std::string> named;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
      if (j.is_object())
        for (const auto& [name, value] : j.items()) {
          if (fields.count(name) && value.is_string()) named.push_back(value.get<std::string>());
          walk(value);
        }
      else if (j.is_array())
        for (const auto& value : j) walk(value);
    };
    walk(nlohmann::json::parse(std::ifstream(file)));
    EXPECT_FALSE(named.empty());
    for (const std::string& key : named)
      EXPECT_NO_THROW(h.world().assets().Load<engine::Texture>(key)) << key;
  }
}

}  // namespace
}  // namespace levelend_test
