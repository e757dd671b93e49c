/*
 * Drives a list of bots on the shared BotManager and mirrors their state in cells. Clicks start,
 * remove or log bots, with Selected supplying the id for the single-bot actions. The manager holds
 * the running state, so ShowCells reads it afresh after a change and on every Update. Cells and
 * bots are matched by index, so both lists must be in the same order.
 */
#include "content/devtools/bot_start_controller.h"

#include "app/composition/main_container.h"
#include "content/ui/ui_kit.h"
#include "live_ops/bots/bot_manager.h"
#include "live_ops/bots/bot_profile_generator.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace content {

using foundation::MainContainer;

void BotStartController::Awake() {
  if (auto* b = startButton.Get()) b->onClick.AddListener([this] { StartBots(); });
  if (auto* b = nextButton.Get()) b->onClick.AddListener([this] { SelectNext(); });
  if (auto* b = deleteButton.Get()) b->onClick.AddListener([this] { DeleteBot(Selected()); });
  if (auto* b = profileButton.Get()) b->onClick.AddListener([this] { GetBotProfile(Selected()); });
  if (auto* b = scoreButton.Get()) b->onClick.AddListener([this] { GetBotScore(Selected()); });
}

void BotStartController::StartBots() {
  live_ops::BotManager& manager = *MainContainer::BotManager();
  live_ops::BotProfileGenerator& generator = *MainContainer::BotProfileGenerator();
  for (const auto& [id, config] : bots) {
    manager.StartTrackBot(id, generator.GenerateRandomIdentity(), config, live_ops::BotManager::kNeverEnds);
    engine::Debug::Log("Bot " + id + " started");
  }
  ShowCells();
}

// Removes the bot from the manager only. It stays in the bots list, so its cell remains and reads
// "not running", and StartBots can start it again.
void BotStartController::DeleteBot(const std::string& id) {
  MainContainer::BotManager()->RemoveBot(id);
  engine::Debug::Log("Bot " + id + " removed");
  ShowCells();
}

void BotStartController::GetBotProfile(const std::string& id) {
  const auto profile = MainContainer::BotManager()->GetBotProfileData(id);
  engine::Debug::Log("Bot " + id + " profile: " +
                     (profile ? foundation::JsonSerializationUtility::Serialize(*profile) : "null"));
}

void BotStartController::GetBotScore(const std::string& id) {
  const auto score = MainContainer::BotManager()->GetBotScoreRecord(id);
  engine::Debug::Log("Bot " + id +
                     " score: " + (score ? foundation::JsonSerializationUtility::Serialize(*score) : "null"));
}

void BotStartController::SelectNext() {
  // Wraps round: with two bots, 1 goes to (1 + 1) % 2 = 0. The check for an empty list also
  // prevents a modulo by zero.
  if (bots.Count() > 0) _selected = (_selected + 1) % bots.Count();
  ShowCells();
}

std::string BotStartController::Selected() const {
  return bots.Count() > 0 ? bots.Keys()[_selected % bots.Count()] : "";
}

std::string BotStartController::Describe(const std::string& id) const {
  live_ops::BotManager& manager = *MainContainer::BotManager();
  const auto score = manager.GetBotScoreRecord(id);
  if (!score) return id + ": not running";
  const auto profile = manager.GetBotProfileData(id);
  return id + ": " + std::to_string(score->Score) + " (" + std::to_string(score->ScoreState) + ")\n" +
         (profile ? profile->Nickname : "");
}

void BotStartController::Update() {
  ShowCells();
}

void BotStartController::ShowCells() {
  // Two remembered keys a cell, avatar at 2i and frame at 2i + 1, so cell 1 uses entries 2 and 3.
  // Resizing keeps the existing entries and adds empty ones, which match a bot without a profile,
  // so its images stay as they were built.
  _shownPictures.resize(cells.size() * 2);
  for (size_t i = 0; i < cells.size() && i < bots.Keys().size(); ++i) {
    const std::string& id = bots.Keys()[i];
    if (engine::Text* text = cells[i].text.Get()) text->text = (id == Selected() ? "> " : "") + Describe(id);
    const auto profile = MainContainer::BotManager()->GetBotProfileData(id);
    // Pictures are looked up only when the bot's identity changes.
    const std::string avatarKey = profile ? profile->AvatarKey : "",
                      frameKey = profile ? profile->AvatarFrameKey : "";
    // An empty key clears and hides the image, as after a removal. The key is remembered even when
    // no sprite was found, so a missing picture is not looked up again every frame.
    if (engine::Image* avatar = cells[i].avatar.Get(); avatar && _shownPictures[2 * i] != avatarKey) {
      avatar->sprite = avatarKey.empty() ? nullptr : ui::TrySprite(avatarKey);
      avatar->SetEnabled(avatar->sprite != nullptr);
      _shownPictures[2 * i] = avatarKey;
    }
    if (engine::Image* frame = cells[i].frame.Get(); frame && _shownPictures[2 * i + 1] != frameKey) {
      frame->sprite = frameKey.empty() ? nullptr : ui::TrySprite(frameKey);
      frame->SetEnabled(frame->sprite != nullptr);
      _shownPictures[2 * i + 1] = frameKey;
    }
  }
}

}  // namespace content
