#include "online/recovery/game_recovery_manager.h"

#include <limits>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "foundation/player_data/data_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/sound/sound_player.h"
#include "foundation/utils/json_serialization_utility.h"
#include "online/backup/back_up_manager.h"
#include "online/nakama/nakama_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"

namespace online {

namespace {

using foundation::FoundationServices;
using foundation::PrefManager;

// The integer under "Data" of the copy's entry `key`; 0 when it is missing or not an int.
int ReadCopyInt(const foundation::OrderedDictionary<std::string, nlohmann::ordered_json>& copy,
                const std::string& key) {
  if (!copy.ContainsKey(key)) return 0;
  const auto& value = copy.Item(key);
  if (!value.is_object()) return 0;
  auto data = value.find("Data");
  if (data == value.end() || !data->is_number_integer()) return 0;
  if (data->is_number_unsigned())
    return data->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
               ? static_cast<int>(data->get<uint64_t>())
               : 0;
  int64_t number = data->get<int64_t>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(number);
}

// The root of the object a container field points at, or null when the field is empty. Resolved by id,
// since a field's component type need not be known here.
template <class T>
engine::GameObject* RootOf(const engine::Ref<T>& field) {
  auto* component = dynamic_cast<engine::Component*>(engine::detail::Resolve(field.Id()));
  if (!component) return nullptr;
  engine::GameObject* object = &component->gameObject();
  while (object->parent()) object = object->parent();
  return object;
}

}  // namespace

void GameRecoveryManager::Init() {
  if (_initialized) return;
  _config = *engine::World::Current().assets().Load<GameRecoveryConfig>(ConfigKey);
  _initialized = true;
}

engine::Task<std::shared_ptr<void>> GameRecoveryManager::TakeTurn() {
  auto keep = shared_from_this();
  co_await engine::WaitUntil([this] { return !_checking; });
  _checking = true;
  co_return std::shared_ptr<void>(nullptr, [keep](void*) { keep->_checking = false; });
}

engine::Task<GameRecoveryManager::CopyDownload> GameRecoveryManager::DownloadCopy(std::string key,
                                                                                  std::string owner) {
  std::shared_ptr<NakamaManager> gateway = OnlineServices::NakamaManager();
  CopyDownload result;
  const bool healthy = co_await gateway->GetServerHealth(2.5f);
  if (!healthy) co_return result;
  auto session = co_await gateway->GetSession();
  if (!session) co_return result;
  // A session that went back to another account meanwhile would find that account's copy, or none.
  if (!owner.empty() && session->UserId() != owner) co_return result;
  // Read directly rather than through LoadAllPlayerDataAsync, which answers "no copy" for a failed read
  // too: taking a failure for a missing copy would clear the flag and let the fresh state replace it.
  try {
    auto objects = co_await gateway->StorageManager->LoadStorageData(NakamaStorageManager::CollectionName,
                                                                     key, session->UserId());
    if (objects.empty()) {
      result.outcome = CopyDownload::NoCopy;
    } else {
      result.outcome = CopyDownload::Copy;
      result.text = std::move(objects.front().value);
    }
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("❌ LoadDataAsync Error: ") + e.what());
  }
  co_return result;
}

engine::Task<> GameRecoveryManager::CheckForInitGameRecovery() {
  auto keep = shared_from_this();
  Init();
  if (!PrefManager::LoadBool(_config.recoveryToken, false)) co_return;
  auto turn = co_await TakeTurn();
  // The other check may have recovered, or settled the flag, while this one waited.
  if (_recovering || !PrefManager::LoadBool(_config.recoveryToken, false)) co_return;
  CopyDownload download = co_await DownloadCopy(OnlineServices::NakamaManager()->PlayerUniqueId());
  if (_recovering) co_return;
  if (download.outcome == CopyDownload::Failed) co_return;
  if (download.outcome == CopyDownload::NoCopy) {
    PrefManager::SaveBool(_config.recoveryToken, false);
    co_return;
  }
  // A copy that cannot be parsed ends the check here, with the flag still set.
  auto copy =
      foundation::JsonSerializationUtility::DeserializeDictionary<std::string, nlohmann::ordered_json>(
          download.text);
  auto data = FoundationServices::DataManager();
  data->Initialize();
  if (data->PlayerScore() < ReadCopyInt(copy, _config.levelToken)) {
    engine::Spawn(RecoverData());
    co_return;
  }
  // Held within the turn, so that a server demand checked next downloads what this uploads.
  co_await DiscardDataAsync();
}

engine::Task<> GameRecoveryManager::CheckForForceGameRecovery() {
  auto keep = shared_from_this();
  Init();
  auto turn = co_await TakeTurn();
  if (_recovering) co_return;
  const bool demanded = co_await ShouldRecoverData();
  if (!demanded) co_return;
  CopyDownload download = co_await DownloadCopy(OnlineServices::NakamaManager()->PlayerUniqueId());
  if (_recovering) co_return;
  if (download.outcome == CopyDownload::Failed) co_return;
  if (download.outcome == CopyDownload::NoCopy) {
    // Nothing to restore: the demand is answered, or it would hold every level start for ever.
    PrefManager::SaveBool(_config.recoveryToken, false);
    co_await WriteGameDataModel();
    co_return;
  }
  FoundationServices::DataManager()->Initialize();
  engine::Spawn(RecoverData());
}

engine::Task<bool> GameRecoveryManager::ShouldRecoverData() {
  auto keep = shared_from_this();
  try {
    std::shared_ptr<NakamaManager> gateway = OnlineServices::NakamaManager();
    auto session = co_await gateway->GetSession();
    if (!session && gateway->offline()) co_return false;  // said once by the gateway
    if (!session) throw std::runtime_error("no session");
    ShouldFetchDataInput input;
    input.playerId = session->UserId();
    ShouldFetchDataResponse answer = co_await gateway->StorageManager->ShouldFetchData(std::move(input));
    if (!answer.gameDataModel) throw std::runtime_error("the answer carries no game data model");
    co_return answer.gameDataModel->shouldFetchData;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Could not ask whether to recover the player data: ") + e.what());
  }
  co_return false;
}

engine::Task<bool> GameRecoveryManager::WriteGameDataModel() {
  auto keep = shared_from_this();
  try {
    std::shared_ptr<NakamaManager> gateway = OnlineServices::NakamaManager();
    auto session = co_await gateway->GetSession();
    if (!session && gateway->offline()) co_return false;  // said once by the gateway
    if (!session) throw std::runtime_error("no session");
    WriteGameDataInput input;
    input.playerId = session->UserId();
    input.data = foundation::JsonSerializationUtility::Serialize(NakamaGameDataModel{false});
    WriteGameDataResponse answer = co_await gateway->StorageManager->WriteGameDataModel(std::move(input));
    co_return answer.status == static_cast<int>(NakamaStatus::Ok);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Could not clear the server's recovery demand: ") + e.what());
  }
  co_return false;
}

engine::Task<> GameRecoveryManager::ClearServerDemand() {
  // Awaited into a named value: g++ 12 skips the whole body of a coroutine that opens with
  // `if (!co_await ...)`.
  const bool cleared = co_await WriteGameDataModel();
  if (!cleared)
    engine::Debug::LogWarning("The server's recovery demand stays set; the next level start restores again.");
}

engine::Task<> GameRecoveryManager::RecoverData() {
  auto keep = shared_from_this();
  Init();
  if (_recovering) {
    engine::Debug::LogWarning("A recovery of the player data is already under way.");
    co_return;
  }
  _recovering = true;
  try {
    co_await FoundationServices::DataManager()->BackUpManager->RestoreAllLocalData();
  } catch (...) {
    _recovering = false;
    throw;
  }
  FinishRecovery();
}

engine::Task<bool> GameRecoveryManager::RecoverAccount(std::string accountUniqueId, std::string accountUserId,
                                                       std::function<void()> adopt) {
  auto keep = shared_from_this();
  Init();
  if (_recovering) {
    engine::Debug::LogWarning("A recovery of the player data is already under way.");
    co_return false;
  }
  CopyDownload download = co_await DownloadCopy(std::move(accountUniqueId), std::move(accountUserId));
  if (download.outcome == CopyDownload::Failed || _recovering) co_return false;
  _recovering = true;
  if (download.outcome == CopyDownload::Copy) {
    try {
      BackUpManager::RestoreFromCopy(download.text);
    } catch (const std::exception& e) {
      _recovering = false;
      engine::Debug::LogError(std::string("The account's cloud copy could not be restored: ") + e.what());
      co_return false;
    }
  }
  adopt();
  FinishRecovery();
  co_return true;
}

engine::Task<std::optional<bool>> GameRecoveryManager::AccountHasCopy(std::string accountUniqueId,
                                                                      std::string accountUserId) {
  auto keep = shared_from_this();
  CopyDownload download = co_await DownloadCopy(std::move(accountUniqueId), std::move(accountUserId));
  if (download.outcome == CopyDownload::Failed) co_return std::nullopt;
  co_return download.outcome == CopyDownload::Copy;
}

void GameRecoveryManager::FinishRecovery() {
  PrefManager::SaveBool(_config.recoveryToken, false);
  // The sound manager acts on the player, which a game started without its boot scene lacks.
  if (FoundationServices::SoundPlayer()) FoundationServices::SoundManager()->StopAllSounds();
  // Both started before the restart, on the services that did the restore; nothing waits for them.
  engine::Spawn(FoundationServices::DataManager()->BackUpManager->BackupAllLocalData());
  engine::Spawn(ClearServerDemand());

  RestartGame();
}

void GameRecoveryManager::SetOfflineData(GameRecoveryPageView& pageView) {
  auto data = FoundationServices::DataManager();
  data->Initialize();
  pageView.SetCoinOffline(std::to_string(data->PlayerCoin()));
  pageView.SetStarOffline(std::to_string(data->PlayerStar()));
  pageView.SetRoomNumberOffline(std::to_string(data->ActiveScenarioRoomNumber() + 1));
  pageView.SetLevelOffline(std::to_string(data->PlayerScore()));
}

void GameRecoveryManager::SetOnlineData(
    GameRecoveryPageView& pageView,
    const foundation::OrderedDictionary<std::string, nlohmann::ordered_json>& serializedData) {
  Init();
  pageView.SetLevelOnline(std::to_string(ReadCopyInt(serializedData, _config.levelToken)));
  pageView.SetCoinOnline(std::to_string(ReadCopyInt(serializedData, _config.coinToken)));
  // A room past the last int would wrap when counted from 1.
  const int room = ReadCopyInt(serializedData, _config.roomToken);
  pageView.SetRoomNumberOnline(std::to_string(static_cast<int64_t>(room) + 1));
  pageView.SetStarOnline(std::to_string(ReadCopyInt(serializedData, _config.starToken)));
}

engine::Task<std::optional<foundation::OrderedDictionary<std::string, nlohmann::ordered_json>>>
GameRecoveryManager::ReadCopyForPage() {
  auto keep = shared_from_this();
  CopyDownload download = co_await DownloadCopy(OnlineServices::NakamaManager()->PlayerUniqueId());
  if (download.outcome != CopyDownload::Copy) co_return std::nullopt;
  try {
    co_return foundation::JsonSerializationUtility::DeserializeDictionary<std::string,
                                                                          nlohmann::ordered_json>(
        download.text);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("The cloud copy cannot be shown: ") + e.what());
  }
  co_return std::nullopt;
}

void GameRecoveryManager::DiscardData() {
  engine::Spawn(DiscardDataAsync());
}

engine::Task<> GameRecoveryManager::DiscardDataAsync() {
  auto keep = shared_from_this();
  Init();
  PrefManager::SaveBool(_config.recoveryToken, false);
  co_await FoundationServices::DataManager()->BackUpManager->BackupAllLocalData();
}

namespace {
std::function<void()>& ServicesReset() {
  static std::function<void()> reset;
  return reset;
}
}  // namespace

void GameRecoveryManager::SetServicesReset(std::function<void()> reset) {
  ServicesReset() = std::move(reset);
}

namespace {
std::vector<engine::Ref<engine::GameObject>>& KeptForTheRun() {
  static std::vector<engine::Ref<engine::GameObject>> kept;
  return kept;
}
}  // namespace

void GameRecoveryManager::KeepAcrossRestart(engine::GameObject* root) {
  if (!root) return;
  std::erase_if(KeptForTheRun(), [](const engine::Ref<engine::GameObject>& kept) { return !kept; });
  KeptForTheRun().emplace_back(root);
}

void GameRecoveryManager::RestartGame() {
  if (const auto& reset = ServicesReset()) reset();

  // What survives scene loads and is not a singleton the containers keep would otherwise be there twice
  // once the boot scene has made its own again.
  std::set<engine::GameObject*> kept = {
      RootOf(FoundationServices::CameraHandler()), RootOf(FoundationServices::EventSystemHandler()),
      RootOf(FoundationServices::SoundPlayer()), RootOf(FoundationServices::LoadingPlayer()),
      RootOf(FoundationServices::TimeTrackingController())};
  for (const auto& root : KeptForTheRun())
    if (root) kept.insert(root.Get());
  engine::SceneManager& scenes = engine::World::Current().scenes();
  std::vector<engine::GameObject*> doomed;
  for (const auto& root : scenes.PersistentScene().rootObjects())
    if (!kept.count(root.get())) doomed.push_back(root.get());
  for (engine::GameObject* object : doomed) engine::Destroy(object);

  scenes.LoadScene(0, engine::LoadSceneMode::Single);
}

}  // namespace online
