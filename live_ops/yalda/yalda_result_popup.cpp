/*
 * Shows the event's published ranking in a fixed set of profile slots, highest score first. Setup
 * puts up a waiting popup, reads the results object from the server's storage, sorts the entries
 * and hands them one by one to the slots. Each slot loads its two pictures and sets the name
 * before it is switched on, so a slot waits for the ones before it. When the list is missing,
 * unreadable or too long, the close callback runs and no slot is filled.
 */
#include "live_ops/yalda/yalda_result_popup.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "foundation/popups/base_popup_controller.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/json_serialization_utility.h"
#include "live_ops/leaderboard/leaderboard_response.h"
#include "live_ops/yalda/yalda_event_config.h"
#include "online/nakama/nakama_manager.h"
#include "online/nakama/nakama_storage_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace live_ops {

engine::Task<> YaldaResultProfile::Setup(online::LeaderboardScoreModel userData) {
  engine::Assets& assets = engine::World::Current().assets();
  for (auto [image, key] :
       {std::pair{avatarImage, userData.avatarKey}, std::pair{frameImage, userData.avatarFrameKey}}) {
    // Each picture has its own try, so a missing avatar holds back neither the frame nor the name.
    try {
      std::shared_ptr<engine::Sprite> sprite = co_await assets.LoadAsync<engine::Sprite>(key);
      _textures.push_back(sprite);
      // Looked up after the wait, since the image may have been destroyed while the sprite loaded.
      if (engine::Image* target = image.Get()) target->sprite = sprite;
    } catch (const std::exception& e) {
      engine::Debug::LogWarning(std::string("A Yalda result's picture is missing: ") + e.what());
    }
  }
  if (engine::Text* name = userName.Get()) name->text = userData.playerName;
}

namespace {

// The published ranking's entries, or none when there is no readable list.
std::optional<std::vector<online::LeaderboardScoreModel>> ReadResults(
    const std::vector<platform::nakama::ApiStorageObject>& objects) {
  if (objects.empty()) return std::nullopt;
  // The last argument turns parse exceptions off: malformed text gives a discarded value, which is
  // not an object and so fails the next check.
  const nlohmann::json value = nlohmann::json::parse(objects.front().value, nullptr, false);
  if (!value.is_object() || !value.contains("data") || !value["data"].is_array()) return std::nullopt;
  try {
    return value.get<LeaderboardResponse>().data;
  } catch (const std::exception& e) {
    engine::Debug::Log(std::string("The Yalda results are unreadable: ") + e.what());
    return std::nullopt;
  }
}

}  // namespace

engine::Task<> YaldaResultPopup::Setup(std::shared_ptr<YaldaEventConfig> config,
                                       std::function<void()> onClose) {
  // Wired before the first wait, so that the player can leave while the results are still loading.
  if (engine::Button* close = closeButton.Get()) {
    close->onClick.RemoveAllListeners();
    close->onClick.AddListener([onClose] {
      if (onClose) onClose();
    });
  }
  // The loader has no close of its own: it goes however this ends, also when closing the tab
  // cancels the read.
  struct CloseWaiting {
    engine::Ref<foundation::BasePopupController> popup;
    ~CloseWaiting() {
      if (foundation::BasePopupController* shown = popup.Get()) shown->Close();
    }
  } waiting{foundation::FoundationServices::PopupManager()->ShowPopup(WaitingPopupKey)};
  std::optional<std::vector<online::LeaderboardScoreModel>> results;
  try {
    std::shared_ptr<online::NakamaManager> gateway = online::OnlineServices::NakamaManager();
    // Thrown only to reach the catch below: a missing configuration or gateway then ends like a
    // failed read, with results left empty.
    if (!config || !gateway || !gateway->StorageManager)
      throw std::runtime_error("the game server is not set up");
    results = ReadResults(co_await gateway->StorageManager->LoadStorageData(config->ResultCollectionName,
                                                                            config->ResultCollectionKey, ""));
  } catch (const std::exception& e) {
    // Not waited for in vain: the player is back on the home screen.
    engine::Debug::Log(std::string("The Yalda results could not be read: ") + e.what());
  }
  // A list longer than the slots is refused whole. With 3 slots, 3 entries are shown and 4 close
  // the popup; an empty list passes and fills nothing.
  if (!results || results->size() > resultProfiles.size()) {
    if (onClose) onClose();
    co_return;
  }
  // Stable, so that players with equal scores keep their published order.
  std::stable_sort(results->begin(), results->end(),
                   [](const auto& a, const auto& b) { return a.score > b.score; });
  for (size_t i = 0; i < results->size(); ++i) {
    YaldaResultProfile* slot = resultProfiles[i].Get();
    // An unassigned slot drops its entry and does not shift the later ones, so slot i keeps
    // showing position i + 1.
    if (!slot) continue;
    co_await slot->Setup((*results)[i]);
    // Switched on only after its setup has ended, so it does not appear half filled.
    slot->gameObject().SetActive(true);
  }
  engine::Debug::Log("Yalda results: " + std::to_string(results->size()) + " players shown");
}

}  // namespace live_ops
