/*
 * Maps each player value to a preference key and moves it between the store and an in-memory
 * model. Initialize loads the key repositories and catalogues first, because the getters find
 * their keys and some of their defaults there, and then fills the model through those same
 * getters. Counts pass through one limit in both directions, while end times tolerate unreadable
 * text. Room flags and step costs have one key per room or step, built from a base key and
 * indexes. Purchased avatars and frames are comma-joined lists, parsed on first use and then
 * served from memory.
 */
#include "foundation/player_data/data_manager.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "foundation/player_data/device_identifier.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/utils/bounded_count.h"
#include "foundation/utils/format_error.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace foundation {
namespace {

// Loads through the asset system of the current world, so a world must exist by the time
// Initialize runs. The result is shared and const: the configuration is read here, never edited.
template <class T>
std::shared_ptr<const T> LoadConfigAsset(const std::string& key) {
  return engine::World::Current().assets().Load<T>(key);
}

// Keeps the first occurrence of each key and the order of the list, so {"a", "b", "a"} becomes
// {"a", "b"}. The search is linear per key, which suits short lists.
std::vector<std::string> Unique(const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  for (const auto& key : keys)
    if (std::find(out.begin(), out.end(), key) == out.end()) out.push_back(key);
  return out;
}

// Message of the logic_error that Key, Rooms and Avatars throw while their asset is not loaded,
// which turns a wrong call order into a clear failure instead of a null dereference.
const char* kUsedBeforeInitialize = "DataManager is used before Initialize";

}  // namespace

// A stored end time that cannot be read would otherwise fail every read of it for good (the hearts
// and the reward grants read it from start-up on); it reads as absent until the next write replaces
// it, and is reported once.
int64_t DataManager::LoadEndTime(const std::string& key) const {
  try {
    // A missing key gives the default 0, the same answer as an unreadable one, so callers need to
    // handle just one "no end time" value.
    return PrefManager::LoadLong(key, 0);
  } catch (const FormatError&) {
    // insert returns true in second just for a key not yet in the set, so the first failure is
    // logged and later reads of the same key stay quiet for the life of this object.
    if (_reportedUnreadableKeys.insert(key).second)
      engine::Debug::LogWarning("The value under \"" + key + "\" is unreadable and is treated as absent.");
    return 0;
  }
}

// Applies the same limit as the setters, because the store can also be written without going
// through them.
int DataManager::LoadCount(const std::string& key) const {
  return BoundedCount(PrefManager::LoadInt(key, 0), key);
}

// The backup manager exists from construction on, before Initialize. The foundation:: prefix is
// needed because the member of the same name hides the type inside the class.
DataManager::DataManager() : BackUpManager(foundation::BackUpManager::Create()) {}

// Can be called repeatedly: after one complete run, further calls return at once and do not
// refresh the model from the store.
void DataManager::Initialize() {
  if (_initialized) return;
  // The preferences come first, since each getter used below reads from them.
  PrefManager::InitializeData();
  // The assets must be in place before the model is filled: Key needs the three key repositories,
  // the flags and steps need the room catalogue, and the avatar defaults need AvatarRepo.
  _playerPersonalDataKeyRepo = LoadConfigAsset<PlayerPersonalDataKeyRepo>("PlayerPersonalDataKeyRepo");
  _playerInventoryDataKeyRepo = LoadConfigAsset<PlayerInventoryDataKeyRepo>("PlayerInventoryDataKeyRepo");
  _playerStoryDataKeyRepo = LoadConfigAsset<PlayerStoryDataKeyRepo>("PlayerStoryDataKeyRepo");
  _gameTaskScenarioRepo = LoadConfigAsset<GameTaskScenarioRepo>("GameTaskScenarioRepo");
  _avatarRepo = LoadConfigAsset<AvatarRepo>("AvatarRepo");

  // Filling the model through the getters gives it the same defaults and limits as a direct read.
  // With no stored avatar, for example, avatarKey becomes the key of the first catalogue avatar.
  auto& personal = _playerDataModel.personalData;
  personal.name = PlayerName();
  personal.avatarKey = PlayerAvatarKey();
  personal.avatarFrameKey = PlayerAvatarFrameKey();
  personal.score = PlayerScore();
  personal.uniqueId = PlayerUniqueId();
  personal.phoneNumber = PlayerPhoneNumber();

  auto& inventory = _playerDataModel.inventoryData;
  inventory.coin = PlayerCoin();
  inventory.star = PlayerStar();
  inventory.cacheFromBarPowerup = PlayerCacheFromBarPowerup();
  inventory.cacheFromGamePowerup = PlayerCacheFromGamePowerup();
  inventory.magnetPowerup = PlayerMagnetPowerup();
  inventory.shufflePowerup = PlayerShufflePowerup();
  inventory.plusOnePowerup = PlayerPlusOnePowerup();
  inventory.heart = PlayerHeart();

  // Created only when absent, so a second attempt after a failed one reuses the object. The story
  // setters dereference this pointer without a check and rely on it being set here.
  if (!_playerDataModel.storyData) _playerDataModel.storyData = std::make_unique<PlayerStoryData>();
  auto& story = *_playerDataModel.storyData;
  story.activeScanarioRoomNumber = ActiveScenarioRoomNumber();
  story.taskScenarioIntroScenarios = TaskScenarioIntroScenarios();
  story.taskScenarioOutroScenarios = TaskScenarioOutroScenarios();
  story.taskScenarios = PlayerTaskScenarios();

  // Set last, so that if a load or a getter above throws, the object still counts as uninitialized
  // and the next call runs all the steps again.
  _initialized = true;
}

// Initializes on demand, unlike the getters, which throw when called too early. The reference is
// to the live model: changing a field through it stores nothing and raises no notification, which
// is the setters' work.
PlayerDataModel& DataManager::PlayerDataModel() {
  Initialize();
  return _playerDataModel;
}

// --- keys and catalogues ---

const std::string& DataManager::Key(PlayerPersonalDataType type) const {
  // The returned reference points into the loaded repository, which this object keeps alive. If
  // the asset has no entry for the type, at throws std::out_of_range, so each enumerator used here
  // needs a key in the configuration.
  if (!_playerPersonalDataKeyRepo) throw std::logic_error(kUsedBeforeInitialize);
  return _playerPersonalDataKeyRepo->PlayerPersonalDataKeyCollection.at(type);
}
const std::string& DataManager::Key(PlayerInventoryDataType type) const {
  if (!_playerInventoryDataKeyRepo) throw std::logic_error(kUsedBeforeInitialize);
  return _playerInventoryDataKeyRepo->PlayerInventoryDataKeyCollection.at(type);
}
const std::string& DataManager::Key(PlayerStoryDataType type) const {
  if (!_playerStoryDataKeyRepo) throw std::logic_error(kUsedBeforeInitialize);
  return _playerStoryDataKeyRepo->PlayerStoryDataKeyCollection.at(type);
}
// The catalogue decides how many rooms and steps are read; a room or step number is a position in
// its lists.
const GameTaskScenarioRepo& DataManager::Rooms() const {
  if (!_gameTaskScenarioRepo) throw std::logic_error(kUsedBeforeInitialize);
  return *_gameTaskScenarioRepo;
}
const AvatarRepo& DataManager::Avatars() const {
  if (!_avatarRepo) throw std::logic_error(kUsedBeforeInitialize);
  return *_avatarRepo;
}

// --- personal data ---

std::string DataManager::PlayerName() const {
  return PrefManager::LoadString(Key(PlayerPersonalDataType::name), "");
}
void DataManager::SetPlayerName(const std::string& value) {
  _playerDataModel.personalData.name = value;
  PrefManager::SaveString(Key(PlayerPersonalDataType::name), value);
}

int DataManager::PlayerScore() const {
  return LoadCount(Key(PlayerPersonalDataType::score));
}
void DataManager::SetPlayerScore(int value) {
  // The limited value replaces the argument before anything is written, so the model and the store
  // receive the same number. The other count setters follow this pattern.
  value = BoundedCount(value, Key(PlayerPersonalDataType::score));
  _playerDataModel.personalData.score = value;
  PrefManager::SaveInt(Key(PlayerPersonalDataType::score), value);
}

// The device identifier is returned but not stored, so HasStoredUniqueId can still tell a real
// stored id from this fallback.
std::string DataManager::PlayerUniqueId() const {
  std::string stored = PrefManager::LoadString(Key(PlayerPersonalDataType::uniqueId), "");
  return stored.empty() ? DeviceIdentifier::Get() : stored;
}
// Reads the store directly, because PlayerUniqueId hides a missing id behind the device's
// identifier. An id stored as empty text counts as not stored.
bool DataManager::HasStoredUniqueId() const {
  return !PrefManager::LoadString(Key(PlayerPersonalDataType::uniqueId), "").empty();
}
void DataManager::SetPlayerUniqueId(const std::string& value) {
  _playerDataModel.personalData.uniqueId = value;
  PrefManager::SaveString(Key(PlayerPersonalDataType::uniqueId), value);
}

std::string DataManager::PlayerPhoneNumber() const {
  return PrefManager::LoadString(Key(PlayerPersonalDataType::phoneNumber), "");
}
void DataManager::SetPlayerPhoneNumber(const std::string& value) {
  _playerDataModel.personalData.phoneNumber = value;
  PrefManager::SaveString(Key(PlayerPersonalDataType::phoneNumber), value);
}

std::string DataManager::PlayerAvatarKey() const {
  // Empty text counts as no choice. The default is not written back, so a player who never chose
  // follows whichever avatar comes first in the catalogue.
  std::string stored = PrefManager::LoadString(Key(PlayerPersonalDataType::AvatarKey), "");
  if (!stored.empty()) return stored;
  // front on an empty vector is undefined behaviour, so an empty catalogue is turned into an
  // exception. Initialize calls this getter too, so with no stored choice it fails there.
  if (Avatars().GetAvatars().empty()) throw std::out_of_range("AvatarRepo holds no avatar to default to");
  return Avatars().GetAvatars().front().AddressKey;
}
void DataManager::SetPlayerAvatarKey(const std::string& value) {
  _playerDataModel.personalData.avatarKey = value;
  PrefManager::SaveString(Key(PlayerPersonalDataType::AvatarKey), value);
  // Raised after the store is written, because a listener calling PlayerAvatarKey reads the store
  // and not the model.
  OnPlayerAvatarChanged.Invoke();
}

// Works as PlayerAvatarKey does, but takes its default from the frame list, so the catalogue needs
// at least one frame as well.
std::string DataManager::PlayerAvatarFrameKey() const {
  std::string stored = PrefManager::LoadString(Key(PlayerPersonalDataType::AvatarFrame), "");
  if (!stored.empty()) return stored;
  if (Avatars().GetFrames().empty()) throw std::out_of_range("AvatarRepo holds no frame to default to");
  return Avatars().GetFrames().front().AddressKey;
}
void DataManager::SetPlayerAvatarFrameKey(const std::string& value) {
  _playerDataModel.personalData.avatarFrameKey = value;
  PrefManager::SaveString(Key(PlayerPersonalDataType::AvatarFrame), value);
  OnPlayerAvatarFrameChanged.Invoke();
}

// --- inventory ---

int DataManager::PlayerCoin() const {
  return LoadCount(Key(PlayerInventoryDataType::coin));
}
void DataManager::SetPlayerCoin(int value) {
  value = BoundedCount(value, Key(PlayerInventoryDataType::coin));
  _playerDataModel.inventoryData.coin = value;
  PrefManager::SaveInt(Key(PlayerInventoryDataType::coin), value);
  OnAfterPlayerCoinSet.Invoke();
}

int DataManager::PlayerStar() const {
  return LoadCount(Key(PlayerInventoryDataType::star));
}
void DataManager::SetPlayerStar(int value) {
  value = BoundedCount(value, Key(PlayerInventoryDataType::star));
  _playerDataModel.inventoryData.star = value;
  PrefManager::SaveInt(Key(PlayerInventoryDataType::star), value);
  OnAfterPlayerStarSet.Invoke();
}

int DataManager::PlayerCacheFromBarPowerup() const {
  return LoadCount(Key(PlayerInventoryDataType::cacheFromBarPowerup));
}
void DataManager::SetPlayerCacheFromBarPowerup(int value) {
  value = BoundedCount(value, Key(PlayerInventoryDataType::cacheFromBarPowerup));
  _playerDataModel.inventoryData.cacheFromBarPowerup = value;
  PrefManager::SaveInt(Key(PlayerInventoryDataType::cacheFromBarPowerup), value);
  OnAfterPlayerCacheFromBarPowerupSet.Invoke();
}

int DataManager::PlayerCacheFromGamePowerup() const {
  return LoadCount(Key(PlayerInventoryDataType::cacheFromGamePowerup));
}
void DataManager::SetPlayerCacheFromGamePowerup(int value) {
  value = BoundedCount(value, Key(PlayerInventoryDataType::cacheFromGamePowerup));
  _playerDataModel.inventoryData.cacheFromGamePowerup = value;
  PrefManager::SaveInt(Key(PlayerInventoryDataType::cacheFromGamePowerup), value);
  OnAfterPlayerCacheFromGamePowerupSet.Invoke();
}

int DataManager::PlayerMagnetPowerup() const {
  return LoadCount(Key(PlayerInventoryDataType::magnetPowerup));
}
void DataManager::SetPlayerMagnetPowerup(int value) {
  value = BoundedCount(value, Key(PlayerInventoryDataType::magnetPowerup));
  _playerDataModel.inventoryData.magnetPowerup = value;
  PrefManager::SaveInt(Key(PlayerInventoryDataType::magnetPowerup), value);
  OnAfterPlayerMagnetPowerupSet.Invoke();
}

int DataManager::PlayerShufflePowerup() const {
  return LoadCount(Key(PlayerInventoryDataType::shufflePowerup));
}
void DataManager::SetPlayerShufflePowerup(int value) {
  value = BoundedCount(value, Key(PlayerInventoryDataType::shufflePowerup));
  _playerDataModel.inventoryData.shufflePowerup = value;
  PrefManager::SaveInt(Key(PlayerInventoryDataType::shufflePowerup), value);
}

// The stored key comes from the enumerator lastTilePlusPowerup, while the model field is
// plusOnePowerup; both stand for this one count.
int DataManager::PlayerPlusOnePowerup() const {
  return LoadCount(Key(PlayerInventoryDataType::lastTilePlusPowerup));
}
void DataManager::SetPlayerPlusOnePowerup(int value) {
  value = BoundedCount(value, Key(PlayerInventoryDataType::lastTilePlusPowerup));
  _playerDataModel.inventoryData.plusOnePowerup = value;
  PrefManager::SaveInt(Key(PlayerInventoryDataType::lastTilePlusPowerup), value);
  OnAfterPlusOnePowerupSet.Invoke();
}

int DataManager::PlayerHeart() const {
  return LoadCount(Key(PlayerInventoryDataType::heart));
}
void DataManager::SetPlayerHeart(int value) {
  value = BoundedCount(value, Key(PlayerInventoryDataType::heart));
  _playerDataModel.inventoryData.heart = value;
  PrefManager::SaveInt(Key(PlayerInventoryDataType::heart), value);
  OnPlayerHeartChange.Invoke();
}

bool DataManager::SetPlayerCoinAndHeart(int coin, int heart) {
  // Unlike the single setters, this stores first and touches the model afterwards, so a refused
  // batch leaves the model as it was and raises nothing.
  if (!PrefManager::SaveBatch(
          {{Key(PlayerInventoryDataType::coin), coin}, {Key(PlayerInventoryDataType::heart), heart}}))
    return false;
  // Both fields are set before either notification, so a listener on the coins already sees the
  // new heart count as well.
  _playerDataModel.inventoryData.coin = coin;
  _playerDataModel.inventoryData.heart = heart;
  OnAfterPlayerCoinSet.Invoke();
  OnPlayerHeartChange.Invoke();
  return true;
}

int64_t DataManager::UnlimitedHeartTime() const {
  return LoadEndTime(Key(PlayerInventoryDataType::unlimitedHeart));
}
// The notification follows each write, even one of 0, so listeners must read the time to know
// whether a period is running.
void DataManager::SetUnlimitedHeartTime(int64_t value) {
  _playerDataModel.inventoryData.unlimitedHeartTime = value;
  PrefManager::SaveLong(Key(PlayerInventoryDataType::unlimitedHeart), value);
  OnPlayerUnlimitedHeartActivated.Invoke();
}

int64_t DataManager::UnlimitedPlusOneTime() const {
  return LoadEndTime(Key(PlayerInventoryDataType::unlimitedPlusOne));
}
void DataManager::SetUnlimitedPlusOneTime(int64_t value) {
  _playerDataModel.inventoryData.unlimitedPlusOneTime = value;
  PrefManager::SaveLong(Key(PlayerInventoryDataType::unlimitedPlusOne), value);
  OnPlayerUnlimitedPlusOneActivated.Invoke();
}

int DataManager::YaldaCurrency() const {
  return LoadCount(Key(PlayerInventoryDataType::yaldaCurrency));
}
// Raises no notification, so whoever changes this value also has to refresh what displays it. The
// same holds for the level and the tournament currency.
void DataManager::SetYaldaCurrency(int value) {
  value = BoundedCount(value, Key(PlayerInventoryDataType::yaldaCurrency));
  _playerDataModel.inventoryData.yaldaCurrency = value;
  PrefManager::SaveInt(Key(PlayerInventoryDataType::yaldaCurrency), value);
}

int DataManager::YaldaLevel() const {
  return LoadCount(Key(PlayerInventoryDataType::yaldaLevel));
}
void DataManager::SetYaldaLevel(int value) {
  value = BoundedCount(value, Key(PlayerInventoryDataType::yaldaLevel));
  _playerDataModel.inventoryData.yaldaLevel = value;
  PrefManager::SaveInt(Key(PlayerInventoryDataType::yaldaLevel), value);
}

// Uses a fixed key instead of one from the key repositories, and has no field in the model: the
// store is the only place that holds it.
int DataManager::TournamentCurrency() const {
  return LoadCount(TournamentCurrencyKey);
}
void DataManager::SetTournamentCurrency(int value) {
  value = BoundedCount(value, TournamentCurrencyKey);
  PrefManager::SaveInt(TournamentCurrencyKey, value);
}

// --- story ---

int DataManager::ActiveScenarioRoomNumber() const {
  return PrefManager::LoadInt(Key(PlayerStoryDataType::ActiveTaskScenarioRoom), 0);
}
void DataManager::SetActiveScenarioRoomNumber(int value) {
  _playerDataModel.storyData->activeScanarioRoomNumber = value;
  PrefManager::SaveInt(LastTaskScenarioRoomKey, 0);
  PrefManager::SaveInt(Key(PlayerStoryDataType::ActiveTaskScenarioRoom), value);
}

// Joins base key and room with a dash: base key "Intro" and room 2 give "Intro-2". Changing the
// format would orphan flags that players have already stored.
std::string DataManager::RoomFlagKey(PlayerStoryDataType kind, int roomNumber) const {
  return Key(kind) + "-" + std::to_string(roomNumber);
}

// The room follows the base key directly, and a dash separates it from the step. That dash keeps
// keys distinct: with base key "Task", room 1 step 12 gives "Task1-12" and room 11 step 2 gives
// "Task11-2".
std::string DataManager::TaskStepKey(int roomNumber, int stepNumber) const {
  return Key(PlayerStoryDataType::TaskScenario) + std::to_string(roomNumber) + "-" +
         std::to_string(stepNumber);
}

std::vector<bool> DataManager::LoadRoomFlags(PlayerStoryDataType kind) const {
  // The result has one entry per catalogue room, whatever was stored. A room without a stored flag
  // reads as false, so rooms added to the catalogue later need no migration.
  std::vector<bool> flags;
  for (std::size_t room = 0; room < Rooms().TaskScenarioConfigs.size(); ++room)
    flags.push_back(PrefManager::LoadBool(RoomFlagKey(kind, static_cast<int>(room)), false));
  return flags;
}

void DataManager::SaveRoomFlags(PlayerStoryDataType kind, const std::vector<bool>& flags) {
  for (std::size_t room = 0; room < flags.size(); ++room)
    PrefManager::SaveBool(RoomFlagKey(kind, static_cast<int>(room)), flags[room]);
}

std::vector<bool> DataManager::TaskScenarioIntroScenarios() const {
  return LoadRoomFlags(PlayerStoryDataType::TaskScenarioIntroScenario);
}
void DataManager::SetTaskScenarioIntroScenarios(const std::vector<bool>& value) {
  _playerDataModel.storyData->taskScenarioIntroScenarios = value;
  SaveRoomFlags(PlayerStoryDataType::TaskScenarioIntroScenario, value);
}

std::vector<bool> DataManager::TaskScenarioOutroScenarios() const {
  return LoadRoomFlags(PlayerStoryDataType::TaskScenarioOutroScenario);
}
void DataManager::SetTaskScenarioOutroScenarios(const std::vector<bool>& value) {
  _playerDataModel.storyData->taskScenarioOutroScenarios = value;
  SaveRoomFlags(PlayerStoryDataType::TaskScenarioOutroScenario, value);
}

std::vector<PlayerTaskScenarioData> DataManager::PlayerTaskScenarios() const {
  // Built by walking the catalogue, not the store. Two rooms with two and one steps give (0,0),
  // (0,1), (1,0), and a cost stored for a step no longer in the catalogue is left out.
  std::vector<PlayerTaskScenarioData> steps;
  const auto& rooms = Rooms().TaskScenarioConfigs;
  for (std::size_t r = 0; r < rooms.size(); ++r)
    for (std::size_t s = 0; s < rooms[r].taskScenarioModels.size(); ++s) {
      int room = static_cast<int>(r), step = static_cast<int>(s);
      steps.push_back({room, step, GetPlayerTaskScenarioData(room, step)});
    }
  return steps;
}
// Saves through SavePaidCost and not SetPlayerTaskScenarioData, so writing a whole list does not
// raise the task-done notification for each step.
void DataManager::SetPlayerTaskScenarios(const std::vector<PlayerTaskScenarioData>& value) {
  for (const auto& step : value) SavePaidCost(step.roomNumber, step.stepNumber, step.paidCost);
}

int DataManager::GetPlayerTaskScenarioData(int roomNumber, int stepNumber) const {
  return PrefManager::LoadInt(TaskStepKey(roomNumber, stepNumber), 0);
}

void DataManager::SavePaidCost(int roomNumber, int stepNumber, int paidCost) {
  PrefManager::SaveInt(TaskStepKey(roomNumber, stepNumber), paidCost);
  PrefManager::SaveInt(LastTaskScenarioRoomKey, PrefManager::LoadInt(LastTaskScenarioRoomKey, 0));
}

// The path for a single finished step: it stores the cost and then tells listeners, who can
// already read the new cost.
void DataManager::SetPlayerTaskScenarioData(int roomNumber, int stepNumber, int paidCost) {
  SavePaidCost(roomNumber, stepNumber, paidCost);
  OnAfterPlayerTaskScenarioDone.Invoke();
}

// Deletes the entry instead of storing 0; the getter's default makes the step read as 0 either
// way.
void DataManager::ClearPlayerTaskScenarioData(int roomNumber, int stepNumber) {
  PrefManager::DeleteData(TaskStepKey(roomNumber, stepNumber));
}

void DataManager::ClearPlayerTaskScenarioAllData() {
  const auto& rooms = Rooms().TaskScenarioConfigs;
  for (std::size_t r = 0; r < rooms.size(); ++r)
    for (std::size_t s = 0; s < rooms[r].taskScenarioModels.size(); ++s)
      ClearPlayerTaskScenarioData(static_cast<int>(r), static_cast<int>(s));
  // This step depends on the stored active room number, which the loop above leaves in place.
  ClearAllIntroOutroData();
}

void DataManager::ClearAllIntroOutroData() {
  // Read once before the loop, as the upper bound. The bound is inclusive: with active room 2, the
  // flags of rooms 0, 1 and 2 are deleted.
  int activeRoom = ActiveScenarioRoomNumber();
  for (int room = 0; room <= activeRoom; ++room) {
    ClearPlayerRoomIntroData(room);
    ClearPlayerRoomOutroData(room);
  }
}

void DataManager::ClearPlayerRoomIntroData(int roomNumber) {
  PrefManager::DeleteData(RoomFlagKey(PlayerStoryDataType::TaskScenarioIntroScenario, roomNumber));
}

void DataManager::ClearPlayerRoomOutroData(int roomNumber) {
  PrefManager::DeleteData(RoomFlagKey(PlayerStoryDataType::TaskScenarioOutroScenario, roomNumber));
}

// --- purchased avatars and frames ---

std::vector<std::string>& DataManager::PurchasedSet(std::optional<std::vector<std::string>>& kept,
                                                    const char* key) {
  // A disengaged optional means the store has not been read yet, while an engaged empty list means
  // nothing was purchased. Telling them apart lets an empty list be read just once.
  if (!kept) {
    kept.emplace();
    std::string text = PrefManager::LoadString(key, "");
    if (!text.empty()) {
      std::vector<std::string> pieces;
      std::stringstream in(text);
      for (std::string piece; std::getline(in, piece, ',');) pieces.push_back(piece);
      // getline drops a final empty piece after a trailing comma; splitting keeps it.
      if (text.back() == ',') pieces.emplace_back();
      *kept = Unique(pieces);
    }
  }
  // Returns the kept list itself, so the Add methods change the memory copy in place and then
  // store that same list.
  return *kept;
}

void DataManager::StorePurchasedSet(const std::vector<std::string>& set, const char* key) {
  std::string joined;
  // The separator goes before each entry but the first, so {"a1", "a2"} is stored as "a1,a2" and
  // an empty list as empty text. Keys must not contain a comma, or they would be split when read
  // back.
  for (std::size_t i = 0; i < set.size(); ++i) joined += (i ? "," : "") + set[i];
  PrefManager::SaveString(key, joined);
}

const std::vector<std::string>& DataManager::PurchasedAvatars() {
  return PurchasedSet(_purchasedAvatars, PurchasedAvatarsKey);
}
void DataManager::SetPurchasedAvatars(const std::vector<std::string>& value) {
  // Replaces the list without reading the old one. The duplicates are removed before storing, so
  // memory and store agree.
  _purchasedAvatars = Unique(value);
  StorePurchasedSet(*_purchasedAvatars, PurchasedAvatarsKey);
}
void DataManager::AddPurchasedAvatar(const std::string& key) {
  // Loading the list first matters: on the first call after start-up it brings in the earlier
  // purchases, which the write below would otherwise replace with just this key.
  auto& set = PurchasedSet(_purchasedAvatars, PurchasedAvatarsKey);
  // A key already present keeps its place and is not added twice, so repeating the call is
  // harmless.
  if (std::find(set.begin(), set.end(), key) == set.end()) set.push_back(key);
  StorePurchasedSet(set, PurchasedAvatarsKey);
}

const std::vector<std::string>& DataManager::PurchasedFrames() {
  return PurchasedSet(_purchasedFrames, PurchasedFramesKey);
}
void DataManager::SetPurchasedFrames(const std::vector<std::string>& value) {
  _purchasedFrames = Unique(value);
  StorePurchasedSet(*_purchasedFrames, PurchasedFramesKey);
}
void DataManager::AddPurchasedFrame(const std::string& key) {
  // The same load, add and store sequence as for avatars, on the separate frame list and key.
  auto& set = PurchasedSet(_purchasedFrames, PurchasedFramesKey);
  if (std::find(set.begin(), set.end(), key) == set.end()) set.push_back(key);
  StorePurchasedSet(set, PurchasedFramesKey);
}

// --- sound settings ---

void DataManager::SaveSfxSettingData(bool active) {
  PrefManager::SaveBool(SfxSettingKey, active);
  OnSfxSettingValueChanged.Invoke();
}
bool DataManager::LoadSfxSettingData() const {
  // Sound effects are on until a setting has been saved; the music setting below uses the same
  // default.
  return PrefManager::LoadBool(SfxSettingKey, true);
}

void DataManager::SaveMusicSettingData(bool active) {
  PrefManager::SaveBool(MusicSettingKey, active);
  OnMusicSettingValueChanged.Invoke();
}
bool DataManager::LoadMusicSettingData() const {
  return PrefManager::LoadBool(MusicSettingKey, true);
}

}  // namespace foundation
