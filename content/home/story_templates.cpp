#include "content/home/story_templates.h"

#include "content/popups/popup_templates.h"
#include "content/ui/ui_kit.h"
#include "home/scenario/game_scenario_controller.h"
#include "home/scenario/game_scenario_manager.h"
#include "home/scenario/game_scenario_player.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;

// Over every other popup: a scenario shows itself only once no popup is on screen, and the popups
// asked for meanwhile wait for it.
constexpr int kScenarioSortingOrder = kPopupSortingOrder + 20;
// Where the speakers stand: their feet on this line, either side of the middle.
constexpr float kSpeakerBaseY = -520;
constexpr float kSpeakerBaseX = 250;

void BuildScenarioPlayer(GameObject& root) {
  MakeScreenCanvas(root, kScenarioSortingOrder);
  auto* player = root.AddComponent<home::GameScenarioPlayer>();
  GameObject* canvas = Fill("ScenarioCanvas", &root);
  auto* group = canvas->AddComponent<CanvasGroup>();
  player->scenarioPlayerCanvas = canvas;
  player->scenarioPlayerCanvasGroup = group;
  player->rectTransform = &canvas->transform();

  player->background = AddImage(Fill("Background", canvas), "", Color::White(), ImageType::Simple);
  player->leftCharacter =
      AddImage(Child("LeftCharacter", canvas, {-kSpeakerBaseX, kSpeakerBaseY}, {400, 700}), "",
               Color::White(), ImageType::Simple);
  player->rightCharacter =
      AddImage(Child("RightCharacter", canvas, {kSpeakerBaseX, kSpeakerBaseY}, {400, 700}), "",
               Color::White(), ImageType::Simple);

  // Any tap on the scene is a skip tap.
  GameObject* skipArea = Fill("SkipArea", canvas);
  auto* hit = skipArea->AddComponent<Image>();
  hit->color = {1, 1, 1, 0};
  auto* skip = skipArea->AddComponent<Button>();
  skip->targetGraphic = hit;

  GameObject* bubble = Child("Bubble", canvas, {0, -700}, {1000, 380});
  AddImage(bubble, "ui/panel");
  GameObject* notch = Child("Notch", bubble, {0, 200}, {1000, 40});
  AddImage(Child("Tip", notch, {300, 0}, {70, 50}), "ui/panel");
  player->notch = &notch->transform();
  player->title = AddText(Child("Title", bubble, {0, 130}, {900, 80}), "", 48, kTitleColor, "bold");
  Text* line = AddText(Child("Text", bubble, {0, -30}, {900, 240}), "", 44, kBodyColor);
  line->alignment = TextAnchor::UpperRight;
  player->text = line;

  LabelledButton finish = AddButton("FinishButton", canvas, {-360, 840}, {300, 120}, "رد کردن", true);

  GameObject* cover = Fill("Cover", canvas);
  player->fullscreenImage = AddImage(cover, "", Color::Black(), ImageType::Simple);
  auto* coverGroup = cover->AddComponent<CanvasGroup>();
  coverGroup->blocksRaycasts = false;
  player->fullscreenCanvasGroup = coverGroup;
  cover->SetActive(false);

  auto* controller = root.AddComponent<home::GameScenarioController>();
  controller->skipButtons.emplace_back(skip);
  controller->finishButton = finish.button;
}

}  // namespace

void RegisterStoryTemplates(Assets& assets) {
  assets.RegisterTemplate(home::GameScenarioManager::PopupKey, BuildScenarioPlayer);
}

}  // namespace content
