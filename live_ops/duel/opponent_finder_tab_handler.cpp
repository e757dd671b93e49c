/*
 * Runs the search for a duel opponent as a timed show. Pressing the button marks the duel as
 * started and spawns a coroutine that loads a batch of decoy profiles, flips the opponent pictures
 * through them for a random time, then closes the main popup, announces the opponent and reveals
 * the play button. Three parallel lists hold the decoys' profiles, avatars and frames, so one
 * index must mean the same decoy in each. The sprites stay loaded until the component is
 * destroyed.
 */
#include "live_ops/duel/opponent_finder_tab_handler.h"

#include <exception>
#include <string>

#include "foundation/utils/async_utils.h"
#include "foundation/utils/random.h"
#include "live_ops/bots/bot_profile_generator.h"
#include "live_ops/duel/duel_main_popup.h"
#include "live_ops/services/live_ops_services.h"
#include "online/analytics/game_event_sender.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/world.h"

namespace live_ops {

namespace {
// A picture that fails to load becomes null instead of an error; the caller stores the null too,
// which keeps the three decoy lists the same length.
std::shared_ptr<engine::Sprite> LoadSprite(const std::string& key) {
  try {
    return engine::World::Current().assets().Load<engine::Sprite>(key);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("No picture for the decoy key " + key + ": " + e.what());
    return nullptr;
  }
}
}  // namespace

void OpponentFinderTabHandler::Awake() {
  if (engine::Button* b = FindOpponentButton.Get())
    b->onClick.AddListener([this] { OnFindOpponentClicked(); });
}

// Releases once per successful load: a picture shared by two decoys is in the list twice and
// released twice. The world may already be gone at teardown, and then only the lists are emptied.
void OpponentFinderTabHandler::OnDestroy() {
  if (engine::World* world = engine::World::TryCurrent())
    for (auto* cache : {&_cachedAvatarIcon, &_cachedFrameIcon})
      for (const std::shared_ptr<engine::Sprite>& sprite : *cache)
        if (sprite) world->assets().Release(sprite);
  _cachedAvatarIcon.clear();
  _cachedFrameIcon.clear();
}

void OpponentFinderTabHandler::OnFindOpponentClicked() {
  // The button is no longer interactable once pressed; this guards a press the same frame.
  if (_isDuelStarted) return;
  online::SendToGameAnalyticsAndFirebase("EVE_Duel_Start");
  _isDuelStarted = true;
  engine::Spawn(this, StartFindingOpponent());
  if (engine::Button* b = FindOpponentButton.Get()) b->interactable = false;
  OnDuelStarted.Invoke();
}

engine::Task<> OpponentFinderTabHandler::StartFindingOpponent() {
  engine::Debug::Log("StartFindingOpponent");
  if (_isSearchingOpponent) co_return;
  _isSearchingOpponent = true;
  _searchSteps = 0;
  const float wait = foundation::Random::Range(MinFindOpponentDelay, MaxFindOpponentDelay);
  float elapsed = 0;
  MakeRandomAvatarBot();
  // The clock adds the nominal step, not measured time, so a wait of 1.5 gives eight steps: the
  // loop still enters at about 1.4 and stops at about 1.6. Clearing _isSearchingOpponent also ends
  // it after the current step.
  while (elapsed < wait && _isSearchingOpponent) {
    const int i = foundation::Random::Range(0, static_cast<int>(_cachedProfiles.size()));
    if (engine::Image* image = opponentAvatarImage.Get()) image->sprite = _cachedAvatarIcon[i];
    if (engine::Image* image = opponentFrameImage.Get()) image->sprite = _cachedFrameIcon[i];
    _botAvatarIndex = _botFrameIndex = i;
    engine::Task<> step = foundation::AsyncUtils::WaitForSecondsAsync(kStepSeconds);
    co_await std::move(step);
    elapsed += kStepSeconds;
    ++_searchSteps;
  }
  OpponentFindedSuccessfully();
}

void OpponentFinderTabHandler::MakeRandomAvatarBot() {
  for (ProfileData& profile :
       LiveOpsServices::BotProfileGenerator()->GenerateRandomIdentities(kDecoysPerSearch)) {
    _cachedAvatarIcon.push_back(LoadSprite(profile.AvatarKey));
    _cachedFrameIcon.push_back(LoadSprite(profile.AvatarFrameKey));
    _cachedProfiles.push_back(std::move(profile));
  }
}

// Clears the flag first, so listeners of OnOpponentFinded see IsFree() return true.
void OpponentFinderTabHandler::OpponentFindedSuccessfully() {
  _isSearchingOpponent = false;
  engine::Debug::Log("oppponent finded");
  GetRewards();
  OnOpponentFinded.Invoke();
  UpdateUIOnOpponentFound();
}

// The start rewards were recorded as owed when the search began; the duel popup pays them as it
// closes, so the player meets them right after the search.
void OpponentFinderTabHandler::GetRewards() {
  if (DuelMainPopup* popup = duelMainPopup.Get()) popup->Close();
}

void OpponentFinderTabHandler::UpdateUIOnOpponentFound() {
  engine::Debug::Log("find opppoent and active play button");
  if (engine::GameObject* fighter = OpponentFighter.Get()) fighter->SetActive(true);
  if (engine::GameObject* play = PlayGame.Get()) play->SetActive(true);
  if (engine::Button* find = FindOpponentButton.Get()) find->gameObject().SetActive(false);
}

}  // namespace live_ops
