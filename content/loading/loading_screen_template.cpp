/*
 * Builds the loading screen as two layers: a root that carries the LoadingPlayer, and a canvas
 * child with the background, texts and progress bar. The player gets pointers to the canvas, its
 * group, the slider and the percentage, and so drives what is seen.
 */
#include "content/loading/loading_screen_template.h"

#include "content/ui/ui_kit.h"
#include "foundation/loading/loading_player.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/slider.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;

void BuildLoadingScreen(GameObject& root) {
  // The root spans the screen so that the canvas under it does too.
  RectTransform& t = root.transform();
  t.anchoredPosition = Canvas::kReferenceSize / 2;
  t.sizeDelta = Canvas::kReferenceSize;
  auto* player = root.AddComponent<foundation::LoadingPlayer>();
  player->rootObject = &root;

  GameObject* canvasObject = Fill("LoadingCanvas", &root);
  MakeScreenCanvas(*canvasObject, kLoadingSortingOrder);
  auto* group = canvasObject->AddComponent<CanvasGroup>();
  player->canvasObject = canvasObject;
  player->loadingCanvas = canvasObject->GetComponent<Canvas>();
  player->loadingCanvasGroup = group;

  // Opaque and hit-testable, so nothing under the screen can be tapped while it shows.
  auto* background = Fill("Background", canvasObject)->AddComponent<Image>();
  background->color = kNightBlue;
  AddText(Child("Title", canvasObject, {0, 260}, {900, 240}), "کاشی", 150, Color::Hex(0xFFD36B), "bold");
  AddText(Child("Subtitle", canvasObject, {0, 90}, {900, 100}), "در حال بارگذاری…", 52, Color::Hex(0xC9D6EA));

  GameObject* track = Child("ProgressBar", canvasObject, {0, -300}, {820, 84});
  AddImage(track, "ui/panel");
  GameObject* fillArea = Fill("FillArea", track);
  // A stretched rect's size is its parent's plus sizeDelta, so the 820 by 84 track leaves a 792 by
  // 56 fill area, with a margin of 14 on each side.
  fillArea->transform().sizeDelta = {-28, -28};
  GameObject* fill = Fill("Fill", fillArea);
  fill->AddComponent<Image>()->color = Color::Hex(0x4CAF50);
  fill->GetComponent<Image>()->raycastTarget = false;
  auto* slider = track->AddComponent<Slider>();
  // The slider shows its value by resizing this rect, so the fill needs no size of its own.
  slider->fillRect = &fill->transform();
  // Persian reads from the right, and so does the bar.
  slider->direction = Slider::Direction::RightToLeft;
  // The bar just reports progress; a touch must not drag it.
  slider->interactable = false;
  player->slider = slider;
  player->loadPercentage =
      AddText(Child("Percentage", canvasObject, {0, -420}, {400, 90}), "۰%", 50, Color::White(), "bold");

  // Switches off the canvas and not the root, which leaves the player awake to show the screen
  // later. Done last, once the parts are wired.
  canvasObject->SetActive(false);
}

}  // namespace

void RegisterLoadingScreenTemplate(Assets& assets) {
  assets.RegisterTemplate("LoadingScreen", BuildLoadingScreen);
}

}  // namespace content
