#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace foundation {

struct PlayerPersonalData {
  std::string name;
  int score = 0;
  std::string uniqueId;
  std::string avatarKey;
  std::string avatarFrameKey;
  std::string phoneNumber;
};

struct PlayerInventoryData {
  int coin = 0;
  int star = 0;
  int heart = 0;
  int64_t unlimitedHeartTime = 0;
  int64_t unlimitedPlusOneTime = 0;
  int cacheFromBarPowerup = 0;
  int cacheFromGamePowerup = 0;
  int magnetPowerup = 0;
  int shufflePowerup = 0;
  int plusOnePowerup = 0;
  int yaldaCurrency = 0;
  int yaldaLevel = 0;
};

struct PlayerTaskScenarioData {
  int roomNumber = 0;
  int stepNumber = 0;
  int paidCost = 0;
  bool operator==(const PlayerTaskScenarioData&) const = default;
};

struct PlayerStoryData {
  int activeScanarioRoomNumber = 0;
  std::vector<bool> taskScenarioIntroScenarios;
  std::vector<bool> taskScenarioOutroScenarios;
  std::vector<PlayerTaskScenarioData> taskScenarios;
};

// The in-memory mirror of the player data, for the few readers that take it whole. The preferences
// store stays the source of truth.
struct PlayerDataModel {
  PlayerPersonalData personalData;
  PlayerInventoryData inventoryData;
  std::unique_ptr<PlayerStoryData> storyData = std::make_unique<PlayerStoryData>();
};

}  // namespace foundation
