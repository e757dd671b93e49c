#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/backup/back_up_manager.h"
#include "foundation/player_data/avatar_repo.h"
#include "foundation/player_data/game_task_scenario_repo.h"
#include "foundation/player_data/player_data_model.h"
#include "foundation/player_data/player_inventory_data_key_repo.h"
#include "foundation/player_data/player_personal_data_key_repo.h"
#include "foundation/player_data/player_story_data_key_repo.h"
#include "foundation/utils/notification.h"

namespace foundation {

// The player's data. Every value lives in the preferences store through PrefManager, so each write is
// registered for the cloud copy and flushed at once; every read goes to the store, so values written
// there by other means (developer options, a cloud restore) are seen at once. A write sets the model
// field, stores the value, then raises its notification, so a listener reading the value sees the new
// one. Nothing may be read or written before Initialize.
class DataManager {
 public:
  static constexpr const char* PurchasedAvatarsKey = "PurchasedAvatars";
  static constexpr const char* PurchasedFramesKey = "PurchasedFrames";
  static constexpr const char* SfxSettingKey = "SfxSettingActiveness";
  static constexpr const char* MusicSettingKey = "MusicSettingActiveness";
  static constexpr const char* TournamentCurrencyKey = "Tournament_Currency_Token";
  // Reported to the KPI service as the room whose task was done last.
  static constexpr const char* LastTaskScenarioRoomKey = "lastTakScenarioRoom";

  DataManager();
  DataManager(const DataManager&) = delete;
  DataManager& operator=(const DataManager&) = delete;

  // Loads the key repositories, the room catalogue and the avatars (blocking), and fills the model. Once.
  void Initialize();
  bool Initialized() const { return _initialized; }
  foundation::PlayerDataModel& PlayerDataModel();

  std::string PlayerName() const;
  void SetPlayerName(const std::string& value);
  // Level progress, from 0.
  int PlayerScore() const;
  void SetPlayerScore(int value);
  // The device's unique identifier while no id is stored.
  std::string PlayerUniqueId() const;
  void SetPlayerUniqueId(const std::string& value);
  bool HasStoredUniqueId() const;
  std::string PlayerPhoneNumber() const;
  void SetPlayerPhoneNumber(const std::string& value);
  // The first avatar (frame) of AvatarRepo while none is stored.
  std::string PlayerAvatarKey() const;
  void SetPlayerAvatarKey(const std::string& value);
  std::string PlayerAvatarFrameKey() const;
  void SetPlayerAvatarFrameKey(const std::string& value);

  int PlayerCoin() const;
  void SetPlayerCoin(int value);
  int PlayerStar() const;
  void SetPlayerStar(int value);
  int PlayerCacheFromBarPowerup() const;
  void SetPlayerCacheFromBarPowerup(int value);
  int PlayerCacheFromGamePowerup() const;
  void SetPlayerCacheFromGamePowerup(int value);
  int PlayerMagnetPowerup() const;
  void SetPlayerMagnetPowerup(int value);
  int PlayerShufflePowerup() const;
  void SetPlayerShufflePowerup(int value);
  int PlayerPlusOnePowerup() const;
  void SetPlayerPlusOnePowerup(int value);
  int PlayerHeart() const;
  void SetPlayerHeart(int value);
  // Coins and hearts in one store commit (hearts bought with coins), then their two notifications; false
  // when the store refused it, and then nothing changed.
  bool SetPlayerCoinAndHeart(int coin, int heart);
  // Ends of the unlimited periods, in ticks. An unreadable stored value reads as none (0).
  int64_t UnlimitedHeartTime() const;
  void SetUnlimitedHeartTime(int64_t value);
  int64_t UnlimitedPlusOneTime() const;
  void SetUnlimitedPlusOneTime(int64_t value);
  int YaldaCurrency() const;
  void SetYaldaCurrency(int value);
  int YaldaLevel() const;
  void SetYaldaLevel(int value);
  int TournamentCurrency() const;
  void SetTournamentCurrency(int value);

  // Index of the active room in the room catalogue.
  int ActiveScenarioRoomNumber() const;
  void SetActiveScenarioRoomNumber(int value);
  // One flag per catalogue room. Writing stores one flag per list entry and leaves later rooms alone.
  std::vector<bool> TaskScenarioIntroScenarios() const;
  void SetTaskScenarioIntroScenarios(const std::vector<bool>& value);
  std::vector<bool> TaskScenarioOutroScenarios() const;
  void SetTaskScenarioOutroScenarios(const std::vector<bool>& value);
  // Every step of every room, in room then step order, with its paid cost (0 = not done).
  std::vector<PlayerTaskScenarioData> PlayerTaskScenarios() const;
  void SetPlayerTaskScenarios(const std::vector<PlayerTaskScenarioData>& value);
  int GetPlayerTaskScenarioData(int roomNumber, int stepNumber) const;
  void SetPlayerTaskScenarioData(int roomNumber, int stepNumber, int paidCost);
  void ClearPlayerTaskScenarioData(int roomNumber, int stepNumber);
  void ClearPlayerTaskScenarioAllData();
  // The flags of every room up to and including the active one.
  void ClearAllIntroOutroData();
  void ClearPlayerRoomIntroData(int roomNumber);
  void ClearPlayerRoomOutroData(int roomNumber);

  // Sets of keys, in the order they were first added; read once from the store, then kept.
  const std::vector<std::string>& PurchasedAvatars();
  void SetPurchasedAvatars(const std::vector<std::string>& value);
  void AddPurchasedAvatar(const std::string& key);
  const std::vector<std::string>& PurchasedFrames();
  void SetPurchasedFrames(const std::vector<std::string>& value);
  void AddPurchasedFrame(const std::string& key);

  void SaveSfxSettingData(bool active);
  bool LoadSfxSettingData() const;
  void SaveMusicSettingData(bool active);
  bool LoadMusicSettingData() const;

  std::unique_ptr<foundation::BackUpManager> BackUpManager;

  Notification OnPlayerAvatarChanged;
  Notification OnPlayerAvatarFrameChanged;
  Notification OnAfterPlayerCoinSet;
  Notification OnAfterPlayerStarSet;
  Notification OnAfterPlayerCacheFromBarPowerupSet;
  Notification OnAfterPlayerCacheFromGamePowerupSet;
  Notification OnAfterPlayerMagnetPowerupSet;
  Notification OnAfterPlusOnePowerupSet;
  Notification OnPlayerHeartChange;
  Notification OnPlayerUnlimitedHeartActivated;
  Notification OnPlayerUnlimitedPlusOneActivated;
  Notification OnAfterPlayerTaskScenarioDone;
  Notification OnSfxSettingValueChanged;
  Notification OnMusicSettingValueChanged;

 private:
  const std::string& Key(PlayerPersonalDataType type) const;
  const std::string& Key(PlayerInventoryDataType type) const;
  const std::string& Key(PlayerStoryDataType type) const;
  const GameTaskScenarioRepo& Rooms() const;
  const AvatarRepo& Avatars() const;
  std::string RoomFlagKey(PlayerStoryDataType kind, int roomNumber) const;
  std::string TaskStepKey(int roomNumber, int stepNumber) const;
  std::vector<bool> LoadRoomFlags(PlayerStoryDataType kind) const;
  void SaveRoomFlags(PlayerStoryDataType kind, const std::vector<bool>& flags);
  void SavePaidCost(int roomNumber, int stepNumber, int paidCost);
  int64_t LoadEndTime(const std::string& key) const;
  // A count as stored, limited to the range the game keeps.
  int LoadCount(const std::string& key) const;
  std::vector<std::string>& PurchasedSet(std::optional<std::vector<std::string>>& kept, const char* key);
  void StorePurchasedSet(const std::vector<std::string>& set, const char* key);

  // Configuration assets, held (and so kept loaded) for the life of this generation of the data.
  std::shared_ptr<const PlayerPersonalDataKeyRepo> _playerPersonalDataKeyRepo;
  std::shared_ptr<const PlayerInventoryDataKeyRepo> _playerInventoryDataKeyRepo;
  std::shared_ptr<const PlayerStoryDataKeyRepo> _playerStoryDataKeyRepo;
  foundation::PlayerDataModel _playerDataModel;
  std::shared_ptr<const GameTaskScenarioRepo> _gameTaskScenarioRepo;
  bool _initialized = false;
  std::shared_ptr<const AvatarRepo> _avatarRepo;
  std::optional<std::vector<std::string>> _purchasedAvatars;
  std::optional<std::vector<std::string>> _purchasedFrames;
  mutable std::set<std::string> _reportedUnreadableKeys;
};

}  // namespace foundation
