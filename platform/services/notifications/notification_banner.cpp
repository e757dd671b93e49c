/*
 * Shows notifications one at a time in a panel at the top of the screen. Update polls `source` for
 * new items and queues them; ShowNext fills the panel from the front of the queue, and Dismiss
 * hides it and moves on. `_shownId` carries the state between them: 0 means the banner is idle, so
 * items need a nonzero id.
 */
#include "platform/services/notifications/notification_banner.h"

#include "platform/engine/time.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/image.h"

namespace platform {
namespace {

using namespace engine;

// Above popups and the ad overlay: a notification arrives over whatever the game shows.
constexpr int kSortingOrder = 30000;

// Anchor and pivot both sit at the top centre, so a negative y is the distance down from the
// parent's top. The title at -24, 70 high, ends at 94, just above the body text at -100.
GameObject* TopChild(const std::string& name, GameObject* parent, Vec2 offset, Vec2 size) {
  auto* go = GameObject::Create(name, parent);
  RectTransform& t = go->transform();
  t.anchorMin = t.anchorMax = {0.5f, 1};
  t.pivot = {0.5f, 1};
  t.anchoredPosition = offset;
  t.sizeDelta = size;
  return go;
}

Text* AddLabel(GameObject* go, int size, const char* font, Color color) {
  auto* text = go->AddComponent<Text>();
  text->fontSize = size;
  text->font = font;
  text->color = color;
  text->alignment = TextAnchor::MiddleRight;
  text->raycastTarget = false;
  return text;
}

}  // namespace

NotificationBanner* NotificationBanner::Create(GameObject* root) {
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
  root->AddComponent<CanvasScaler>();
  root->AddComponent<GraphicRaycaster>();
  auto* banner = root->AddComponent<NotificationBanner>();

  auto* panel = TopChild("Panel", root, {0, -40}, {1000, 230});
  auto* background = panel->AddComponent<Image>();
  background->color = Color::Hex(0x1E2733, 0.94f);
  panel->AddComponent<Button>()->onClick.AddListener([banner] { banner->Dismiss(); });
  banner->panel = panel;
  banner->titleText = AddLabel(TopChild("Title", panel, {-20, -24}, {920, 70}), 46, "bold", Color::White());
  banner->bodyText =
      AddLabel(TopChild("Text", panel, {-20, -100}, {920, 110}), 38, "default", Color::Hex(0xD6DEE8));
  // Only the panel is hidden; the component sits on the root, so it goes on polling.
  panel->SetActive(false);
  return banner;
}

void NotificationBanner::Dismiss() {
  // Cleared before ShowNext, which may set it to the next item straight away.
  _shownId = 0;
  if (GameObject* p = panel.Get()) p->SetActive(false);
  ShowNext();
}

void NotificationBanner::ShowNext() {
  // A notification cancelled while it waited for the banner is never shown.
  while (!_queue.empty() && isLive && !isLive(_queue.front().id)) _queue.pop_front();
  if (_queue.empty()) return;
  Item item = std::move(_queue.front());
  _queue.pop_front();
  _shownId = item.id;
  _shownFor = 0;
  if (Text* t = titleText.Get()) t->text = item.title;
  if (Text* t = bodyText.Get()) t->text = item.text;
  if (GameObject* p = panel.Get()) p->SetActive(true);
}

void NotificationBanner::Update() {
  // Unscaled: a paused game (time scale 0) still shows its notifications.
  const double dt = Time::unscaledDeltaTime();
  _sincePoll += dt;
  // Time keeps adding up while no source is set, so a source set late is polled without a further
  // wait.
  if (_sincePoll >= kPollSeconds && source) {
    _sincePoll = 0;
    for (auto& item : source()) _queue.push_back(std::move(item));
  }
  if (_shownId != 0) {
    _shownFor += dt;
    // Ends on timeout or as soon as the shown notification is cancelled.
    if (_shownFor >= kShowSeconds || (isLive && !isLive(_shownId))) Dismiss();
  } else {
    ShowNext();
  }
}

}  // namespace platform
