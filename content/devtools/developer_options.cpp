/*
 * Backs the developer panel: it edits stored player values, starts levels, and starts or ends
 * live-ops events and the duel. A value travels from typed text through ParseValue to an int, and
 * from an option name through Find to the Option that Read and Write use for its preferences key.
 * The two play methods set up the level first and request the CoreGame scene last. The event
 * methods take an index, resolve it through LoadedEvent, and then act on the activator held by the
 * live-ops container.
 */
#include "content/devtools/developer_options.h"

#include <limits>
#include <optional>

#include "app/composition/main_container.h"
#include "content/core_game/direct_level_generator.h"
#include "core_game/end_game/end_game_notifier.h"
#include "core_game/end_game/yalda_observer.h"
#include "core_game/level_modes/yalda_level_generator.h"
#include "foundation/clock/time_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/timers/timer_manager.h"
#include "foundation/utils/number_parsing.h"
#include "foundation/utils/token_generation.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/duel/duel_logic.h"
#include "live_ops/events/event_activator.h"
#include "platform/engine/prefs.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"

namespace content {
namespace {

// Shared by the option table and by the test in Write, so the name that reloads the menu stays the
// same as the one listed.
constexpr const char* kActiveRoom = "ActiveRoom";

// Scene loads skip the loading screen: a developer wants the scene, not the transition.
void LoadAlone(const char* scene) {
  engine::World::Current().scenes().LoadSceneAsync(scene, engine::LoadSceneMode::Single);
}

// The loaded event at `index`, once the events are loaded; null for a place with no event.
engine::Task<std::shared_ptr<live_ops::BaseLiveOpsEventConfig>> LoadedEvent(int index) {
  // The order matters: the container's Init runs before its EventActivator is read, and the
  // activator's Init is awaited before the configs are taken.
  std::shared_ptr<live_ops::LiveOpsSubContainer> liveOps = foundation::MainContainer::LiveOpsSubContainer();
  liveOps->Init();
  std::shared_ptr<live_ops::EventActivator> activator = liveOps->EventActivator;
  co_await activator->Init();
  const auto configs = activator->LoadedConfigs();
  // The size is cast to int so that both bounds are compared as signed numbers. With three
  // configs, 0 to 2 are found, while -1 and 3 give null.
  if (index < 0 || index >= static_cast<int>(configs.size())) co_return nullptr;
  co_return configs[index];
}

}  // namespace

const std::vector<DeveloperOptions::Option>& DeveloperOptions::Options() {
  // Built on the first call and const afterwards, so the pointers that Find returns into this
  // vector stay valid until the program ends.
  static const std::vector<Option> options = {
      {"PlayerScore", "PlayerScore"},
      {"PlayerCoin", "PlayerCoin"},
      {"PlayerStar", "PlayerStar"},
      {"PlayerHeart", "PlayerHeart"},
      {"PlayerFirstPowerup", "PlayerCacheFromBarPowerup"},
      {"PlayerSecondPowerup", "PlayerCacheFromGamePowerup"},
      {"PlayerThirdPowerup", "PlayerMagnetPowerup"},
      {"PlayerPlusOnePowerup", "PlayerLastTilePlusPowerup"},
      {kActiveRoom, "ActiveTaskScenarioRoom"},
  };
  return options;
}

const DeveloperOptions::Option* DeveloperOptions::Find(std::string_view name) {
  // Exact, case-sensitive match on the option's name, not on its preferences key; the two differ
  // for several entries.
  for (const Option& option : Options())
    if (name == option.name) return &option;
  return nullptr;
}

int DeveloperOptions::Read(const Option& option) {
  return engine::World::Current().prefs().GetInt(option.key, 0);
}

void DeveloperOptions::Write(const Option& option, int value) {
  engine::World::Current().prefs().SetInt(option.key, value);
  // The string_view makes this a comparison of characters; two bare char pointers would be
  // compared by address. The value is stored before the load is requested, so the new menu can
  // read it.
  if (std::string_view(option.name) == kActiveRoom) LoadAlone("MainMenu");
}

// Rewrites the two-byte digits as ASCII and copies every other byte unchanged, leaving the number
// parser to accept or refuse the result. For example, DB B1 DB B2 becomes "12".
std::optional<int> DeveloperOptions::ParseValue(std::string_view typed) {
  std::string latin;
  for (size_t i = 0; i < typed.size(); ++i) {
    // Unsigned, because a plain char may be negative here and would then never equal 0xDB or 0xD9.
    const unsigned char lead = typed[i];
    // Persian digits are U+06F0..U+06F9 (DB B0..B9), Arabic-Indic ones U+0660..U+0669 (D9 A0..A9).
    if ((lead == 0xDB || lead == 0xD9) && i + 1 < typed.size()) {
      const unsigned char next = typed[i + 1];
      // The second byte of the digit zero in each block; the distance from it is the digit's
      // value, so DB B5 and D9 A5 both give 5.
      const unsigned char zero = lead == 0xDB ? 0xB0 : 0xA0;
      if (next >= zero && next <= zero + 9) {
        latin += static_cast<char>('0' + (next - zero));
        // Skips the second byte of the pair, which would otherwise be copied after the digit and
        // spoil the number.
        ++i;
        continue;
      }
    }
    latin += static_cast<char>(lead);
  }
  // Parsed in 64 bits so that 2147483648, one past the largest int, is recognised and refused
  // instead of being changed by the cast.
  const std::optional<int64_t> value = foundation::TryParseInt64(latin);
  if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*value);
}

void DeveloperOptions::PlayGame() {
  // The empty optional names no particular level, so the player's current one is played.
  StartLevelDirectly(std::nullopt);
  LoadAlone("CoreGame");
}

void DeveloperOptions::PlayYaldaLevel() {
  auto observer = std::make_shared<core_game::YaldaObserver>([] {}, [] {});
  core_game::EndGameNotifier& notifier = *foundation::MainContainer::EndGameNotifier();
  notifier.AttachWinObserver(observer);
  notifier.AttachLoseObserver(observer);
  // A reference to the registry's entry for this mode, so a generator created in the next line is
  // also stored there.
  auto& mode = foundation::MainContainer::LevelGenerators()[typeid(core_game::YaldaLevelGenerator)];
  if (!mode) mode = std::make_shared<core_game::YaldaLevelGenerator>();
  // Selected before the scene load is requested, so that CoreGame starts with this mode.
  foundation::MainContainer::CurrentLevelGenerator() = mode;
  LoadAlone("CoreGame");
}

// Unlike LoadedEvent, this does not await the activator's Init, so it can be called outside a
// coroutine but reports just what is loaded at that moment.
std::vector<std::string> DeveloperOptions::LoadedEventIds() {
  std::vector<std::string> ids;
  std::shared_ptr<live_ops::LiveOpsSubContainer> liveOps = foundation::MainContainer::LiveOpsSubContainer();
  liveOps->Init();
  for (const auto& config : liveOps->EventActivator->LoadedConfigs()) ids.push_back(config->eventId);
  return ids;
}

engine::Task<> DeveloperOptions::StartEventNow(int eventIndex) {
  engine::Task<std::shared_ptr<live_ops::BaseLiveOpsEventConfig>> finding = LoadedEvent(eventIndex);
  std::shared_ptr<live_ops::BaseLiveOpsEventConfig> config = co_await std::move(finding);
  if (!config) co_return;
  std::shared_ptr<live_ops::LiveOpsSubContainer> liveOps = foundation::MainContainer::LiveOpsSubContainer();
  std::shared_ptr<live_ops::EventActivator> activator = liveOps->EventActivator;
  // A run under way ends first, timers and all, so the new one runs its whole duration.
  if (liveOps->EventModelCollection.ContainsKey(typeid(*config))) activator->EndEvent(*config);
  // Stays after the EndEvent call, so that an end record left by that call is removed as well.
  foundation::PrefManager::DeleteData(foundation::TokenGeneration::GenerateEndToken(config->eventId));
  activator->StartEvent(config, foundation::MainContainer::TimeManager()->GetEpochTime());
  co_await activator->CheckForEventsActivation();
}

engine::Task<> DeveloperOptions::EndEventNow(int eventIndex) {
  engine::Task<std::shared_ptr<live_ops::BaseLiveOpsEventConfig>> finding = LoadedEvent(eventIndex);
  std::shared_ptr<live_ops::BaseLiveOpsEventConfig> config = co_await std::move(finding);
  if (config) foundation::MainContainer::LiveOpsSubContainer()->EventActivator->EndEvent(*config);
}

void DeveloperOptions::EndDuelNow() {
  std::shared_ptr<live_ops::DuelEventConfig> duel = live_ops::DuelLogic::ActiveConfig();
  // The null test comes first because IsEventRunning needs a config to look at.
  if (!duel || !live_ops::DuelLogic::IsEventRunning(*duel)) return;
  // participantTimerId is both the preferences key of the finish time and the id of the timer, so
  // the same string is used to save and to remove.
  foundation::PrefManager::SaveLong(duel->participantTimerId,
                                    foundation::MainContainer::TimeManager()->GetEpochTime());
  foundation::MainContainer::TimerManager()->RemoveTimer(duel->participantTimerId);
}

}  // namespace content
