#pragma once
#include <memory>
#include <string>
#include <vector>

#include "home/scenario/game_scenario_config.h"
#include "platform/engine/cancellation.h"
#include "platform/engine/object.h"
#include "platform/engine/task.h"
#include "platform/engine/texture.h"

namespace home {

class GameScenarioPlayer;

// Plays one dialogue scenario at a time in the "GameScenarioPlayer" popup and holds the popup queue
// while it does. One per app: it outlives the main-menu and core-game scenes.
class GameScenarioManager {
 public:
  static constexpr const char* PopupKey = "GameScenarioPlayer";
  static constexpr float TypeByCharSeconds = 0.05f;
  static constexpr float TypeByWordSeconds = 0.13f;
  static constexpr float AutoSkipExtraSeconds = 0.2f;
  static constexpr float BoldSize = 1.1f;
  static constexpr float DisabledGrey = 0.5f;
  static constexpr float OffSideDistance = 1000;

  GameScenarioManager() = default;
  GameScenarioManager(const GameScenarioManager&) = delete;
  GameScenarioManager& operator=(const GameScenarioManager&) = delete;

  void Init();
  // Set while a scenario is shown; the popup queue waits meanwhile.
  bool IsPlayingScenario() const { return _isPlayingScenario; }
  // Ends when the scenario has ended; at once, showing and holding nothing, for an id the catalogue
  // lacks or a scenario without steps.
  engine::Task<> PlayScenario(std::string scenarioKey);
  // A skip tap (also what the auto-skip runs).
  engine::Task<> GoNextScenarioStep();
  // A finish tap; runs on by itself.
  void FinishScenarioByButton();
  static std::string BuildScenarioEventName(const std::string& key);

  // What a test or the popup reads.
  int CurrentStepNumber() const { return _scenarioCurrentStepNumber; }
  bool IsPlayingStepScenario() const { return _isPlayingStepScenario; }
  GameScenarioPlayer* Player() const;
  const GameScenarioRepo* Repo() const { return _repo.get(); }
  const CharacterRepo* Characters() const { return _characterRepo.get(); }
  const BackgroundRepo* Backgrounds() const { return _backgroundRepo.get(); }

 private:
  bool CheckNextStep();
  void FinishScenario();
  // Ends the scenario where it is: its steps stopped, its popup closed.
  void StopScenario();
  engine::Task<> FinishScenarioByButtonAsync();
  engine::Task<> FinishStepScenario(GameScenarioStepConfig stepConfig);
  engine::Task<> PlayScenarioStep(GameScenarioStepConfig stepConfig,
                                  std::shared_ptr<engine::CancellationTokenSource> source);
  void DoSoundActions(const GameScenarioStepConfig& stepConfig);
  engine::Task<> PlayDarkScreenStep(GameScenarioDarkScreenStepConfig config, engine::CancellationToken token);
  engine::Task<> PLaySpeakStep(GameScenarioSpeakStepConfig config, engine::CancellationToken token);
  void ChangeChatBackground(const std::optional<ScenarioThemeData>& theme);
  std::shared_ptr<engine::Sprite> LoadTexture(const std::string& textureKey);
  engine::Task<> PlayCharacterAct(SpeakerData speaker, CharacterScenarioPosition side,
                                  engine::CancellationToken token);
  std::shared_ptr<engine::Sprite> LoadCharacterTexture(const SpeakerData& speaker);
  void ChangeSpeakerTexture(const SpeakerData& speaker, CharacterScenarioPosition side);
  engine::Task<> PlayChatAct(std::optional<TextData> textData, engine::CancellationToken token);
  engine::Task<> ChangeSpeakerToStableState(CharacterScenarioPosition side, engine::CancellationToken token,
                                            float duration);
  std::shared_ptr<engine::CancellationTokenSource> RenewSource();

  std::shared_ptr<const CharacterRepo> _characterRepo;
  std::shared_ptr<const GameScenarioRepo> _repo;
  std::shared_ptr<const BackgroundRepo> _backgroundRepo;
  bool _isInitialized = false;
  bool _isPlayingScenario = false;
  bool _isPlayingStepScenario = false;
  // Set once the first step of the shown scenario has started: taps before it (while the popup fades
  // in) have no step to act on.
  bool _hasStepStarted = false;
  int _scenarioCurrentStepNumber = 0;
  GameScenarioStepConfig _currentStep;
  std::shared_ptr<engine::CancellationTokenSource> _playingStepCancellationTokenSource;
  std::vector<GameScenarioStepConfig> _steps;
  engine::Ref<GameScenarioPlayer> _scenarioPlayer;
  std::string _scenarioKey;
  // Last, so gone first: for what may outlast the manager (a cancelled scenario's frame).
  std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
};

}  // namespace home
