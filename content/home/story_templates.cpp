/*
 * Builds the story side of the game: the full-screen dialogue scene, the decoration page with its
 * room, and the templates for the items and task buttons that appear on that page. Each builder
 * creates plain UI objects and gives pointers to them to the scenario or task component that
 * drives them. The scene and the two task templates are registered under keys owned by the classes
 * that use them, whereas BuildDecorationPage is an ordinary function for other code to call or
 * register. The decoration page keeps separate full-size layers for the room, the items and the
 * buttons.
 */
#include "content/home/story_templates.h"

#include "content/home/home_widget_templates.h"
#include "content/popups/popup_templates.h"
#include "content/ui/ui_kit.h"
#include "home/scenario/game_scenario_controller.h"
#include "home/scenario/game_scenario_manager.h"
#include "home/scenario/game_scenario_player.h"
#include "home/tasks/game_task_scenario_player.h"
#include "home/tasks/task_item_handler.h"
#include "home/tasks/task_player.h"
#include "home/tasks/task_scenario_button_handler.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/raw_image.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;

// Over every other popup: a scenario shows itself only once no popup is on screen, and the popups
// asked for meanwhile wait for it.
constexpr int kScenarioSortingOrder = kPopupSortingOrder + 20;
// Where the speakers stand: their feet on this line, either side of the middle.
constexpr float kSpeakerBaseY = -520;
// Used with both signs. With characters 400 wide, the left one spans -450 to -50 and the right one
// 50 to 450, leaving 100 free between them.
constexpr float kSpeakerBaseX = 250;

void BuildScenarioPlayer(GameObject& root) {
  MakeScreenCanvas(root, kScenarioSortingOrder);
  auto* player = root.AddComponent<home::GameScenarioPlayer>();
  GameObject* canvas = Fill("ScenarioCanvas", &root);
  auto* group = canvas->AddComponent<CanvasGroup>();
  // All the visible parts hang under this one object, so the player can hide or fade the whole
  // scene through it while the root and its components stay active.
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
  // The image is fully transparent but still needed: it is the button's target graphic and gives
  // the full-screen area something to be tapped on.
  auto* hit = skipArea->AddComponent<Image>();
  hit->color = {1, 1, 1, 0};
  auto* skip = skipArea->AddComponent<Button>();
  skip->targetGraphic = hit;

  GameObject* bubble = Child("Bubble", canvas, {0, -700}, {1000, 380});
  AddImage(bubble, "ui/panel");
  // The notch is as wide as the bubble, with its tip 300 to the right of the middle. Only the
  // notch's transform is handed over, so mirroring it in x would carry the tip to -300, on the
  // other speaker's side.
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
  // The cover fills the screen, so it must let touches through; otherwise it would swallow the
  // taps meant for the skip area and the finish button while it is shown.
  coverGroup->blocksRaycasts = false;
  player->fullscreenCanvasGroup = coverGroup;
  cover->SetActive(false);

  // The controller is wired last because it needs both buttons. Skip taps go into a list, so other
  // objects can be added as skip buttons, while finishing has a single button of its own.
  auto* controller = root.AddComponent<home::GameScenarioController>();
  controller->skipButtons.emplace_back(skip);
  controller->finishButton = finish.button;
}

void BuildTaskItem(GameObject& root) {
  auto* item = root.AddComponent<home::TaskItemHandler>();
  auto* image = root.AddComponent<RawImage>();
  // Items are pictures only; without this they could take taps meant for the task buttons.
  image->raycastTarget = false;
  item->SetRawImage(image);
  item->SetCanvasGroup(root.AddComponent<CanvasGroup>());
  item->SetRectTransform(&root.transform());
}

// A round plate with the task's icon, its star cost below, and a glow behind while it can be paid.
void BuildTaskScenarioButton(GameObject& root) {
  root.transform().sizeDelta = {190, 230};
  auto* group = root.AddComponent<CanvasGroup>();
  // The button starts invisible, and nothing in this builder raises the alpha again; that is left
  // to the handler, which receives the group.
  group->alpha = 0;
  // The visible parts sit one level below the root, and the handler gets both transforms. It can
  // move or scale the button's look without disturbing the root's place on the page.
  GameObject* main = Child("Main", &root, {0, 0}, {190, 230});
  GameObject* glow = Child("Effect", main, {0, 20}, {230, 230});
  AddImage(glow, "TaskGlow", Color::White(), ImageType::Simple);
  glow->SetActive(false);
  GameObject* plate = Child("Plate", main, {0, 20}, {170, 170});
  Image* plateImage = AddImage(plate, "TaskButtonPlate", Color::White(), ImageType::Simple);
  plateImage->raycastTarget = true;
  // The tappable part is the round plate, not the whole 190 by 230 root, so the cost label is
  // outside the button's target graphic.
  auto* button = plate->AddComponent<Button>();
  button->targetGraphic = plateImage;
  Image* icon = AddImage(Child("Icon", plate, {0, 4}, {120, 120}), "", Color::White(), ImageType::Simple);
  GameObject* cost = Child("Cost", main, {0, -88}, {150, 64});
  AddImage(cost, "ui/button");
  AddImage(Child("Star", cost, {38, 2}, {50, 50}), "tiles/Star", Color::White(), ImageType::Simple);
  Text* costText = AddText(Child("CostText", cost, {-22, 4}, {70, 56}), "", 40, Color::White(), "bold");

  auto* handler = root.AddComponent<home::TaskScenarioButtonHandler>();
  handler->rectTransform = &root.transform();
  handler->icon = icon;
  handler->costText = costText;
  handler->button = button;
  handler->canvasGroup = group;
  handler->mainButtonObjectRectTransform = &main->transform();
  handler->effect = glow;
}

}  // namespace

void BuildDecorationPage(GameObject& root) {
  auto* layout = root.AddComponent<LayoutElement>();
  layout->preferredWidth = 1080;
  layout->flexibleHeight = 1;
  root.transform().sizeDelta = {1080, 1690};
  GameObject* room = Fill("Room", &root);
  auto* background = room->AddComponent<RawImage>();
  background->raycastTarget = false;
  // Clear until the room's picture arrives.
  background->color = {1, 1, 1, 0};
  // Items and task buttons get separate parents, each filling the page, so the task player can
  // work on its items without touching the buttons.
  GameObject* items = Fill("Items", &root);
  GameObject* buttons = Fill("TaskButtons", &root);
  auto* player = root.AddComponent<home::GameTaskScenarioPlayer>();
  player->roomBackground = background;
  player->taskScenarioButtons = &buttons->transform();
  // The two players share the page root but have separate parents: the scenario player gets the
  // room background and the button layer, the task player only the item layer.
  auto* tasks = root.AddComponent<home::TaskPlayer>();
  tasks->taskScenarioCanvas = &items->transform();
  root.AddComponent<home::GameTaskScenarioController>();
  // Added after the layers above, so the page's widgets are later children than the room, the
  // items and the buttons.
  AddDecorationWidgets(&root);
}

void RegisterStoryTemplates(Assets& assets) {
  // The keys are constants of the classes that ask for these templates, so a renamed key stays in
  // step on both sides.
  assets.RegisterTemplate(home::GameScenarioManager::PopupKey, BuildScenarioPlayer);
  assets.RegisterTemplate(home::TaskPlayer::ItemTemplateKey, BuildTaskItem);
  assets.RegisterTemplate(home::GameTaskScenarioPlayer::ButtonTemplateKey, BuildTaskScenarioButton);
}

}  // namespace content
