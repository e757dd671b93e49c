#include "platform/services/ads/desktop_ad_overlay.h"

#include <cmath>
#include <utility>

#include "platform/engine/time.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/graphic_raycaster.h"

namespace platform {
namespace {

using namespace engine;

// The anchor doubles as the pivot, so the offset runs from a point of the parent to the same point
// of the child. With anchor {0, 1} and offset {150, -150}, the child's top-left corner sits 150
// right of and 150 below the parent's.
GameObject* Child(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 offset, Vec2 size) {
  auto* go = GameObject::Create(name, parent);
  RectTransform& t = go->transform();
  t.anchorMin = t.anchorMax = t.pivot = anchor;
  t.anchoredPosition = offset;
  t.sizeDelta = size;
  return go;
}

Text* AddLabel(GameObject* go, std::string text, int size, const char* font) {
  auto* label = go->AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = size;
  label->font = font;
  label->alignment = TextAnchor::MiddleCenter;
  // Labels let taps through, so a press on the close button's text still lands on the button
  // behind it.
  label->raycastTarget = false;
  return label;
}

// Persian digits are U+06F0 to U+06F9, in UTF-8 the byte DB followed by B0 to B9. So 12 becomes DB
// B1 DB B2, while a minus sign is copied as it is.
std::string PersianDigits(int value) {
  std::string out;
  for (char c : std::to_string(value)) {
    if (c >= '0' && c <= '9') {
      out += static_cast<char>(0xDB);
      out += static_cast<char>(0xB0 + (c - '0'));
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

DesktopAdOverlay* DesktopAdOverlay::Show(const std::string& network, double seconds,
                                         std::function<void()> onCompleted,
                                         std::function<void(bool)> onClosed) {
  auto* root = GameObject::Create("DesktopAd");
  DontDestroyOnLoad(root);
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
  root->AddComponent<CanvasScaler>();
  root->AddComponent<GraphicRaycaster>();
  auto* overlay = root->AddComponent<DesktopAdOverlay>();
  overlay->_remaining = seconds;
  overlay->_onCompleted = std::move(onCompleted);
  overlay->_onClosed = std::move(onClosed);

  // Catches every tap, so nothing under the ad reacts while it plays.
  auto* shade = GameObject::Create("Shade", root);
  shade->transform().Stretch();
  shade->AddComponent<Image>()->color = Color::Hex(0x0B0F14);

  auto* clip = Child("Clip", root, {0.5f, 0.5f}, {0, 60}, {1000, 1400});
  auto* clipImage = clip->AddComponent<Image>();
  clipImage->raycastTarget = false;
  overlay->clip = clipImage;
  AddLabel(Child("Title", clip, {0.5f, 0.5f}, {0, 160}, {900, 200}), "ویدیوی تبلیغاتی", 96, "bold");
  AddLabel(Child("Network", clip, {0.5f, 0.5f}, {0, 20}, {900, 100}), network, 56, "default");
  overlay->captionText = AddLabel(Child("Caption", clip, {0.5f, 0.5f}, {0, -140}, {900, 120}),
                                  "تا آخر ببین و جایزه بگیر", 52, "default");

  auto* timer = Child("Countdown", root, {0, 1}, {150, -150}, {180, 180});
  timer->AddComponent<Image>()->color = Color::Hex(0x000000, 0.55f);
  overlay->countdownText =
      AddLabel(Child("Seconds", timer, {0.5f, 0.5f}, {0, 0}, {180, 180}), "", 80, "bold");

  auto* close = Child("Close", root, {0.5f, 0}, {0, 150}, {560, 150});
  auto* closeImage = close->AddComponent<Image>();
  closeImage->color = Color::Hex(0xE2574C);
  close->AddComponent<Button>()->onClick.AddListener([overlay] { overlay->Close(); });
  overlay->closeLabel = AddLabel(Child("Label", close, {0.5f, 0.5f}, {0, 0}, {520, 130}), "بستن", 60, "bold");
  // Fills the countdown before the first Update. Rounding up shows 5 for 4.2 seconds left, and 0
  // only when the time is over.
  overlay->countdownText.Get()->text = PersianDigits(static_cast<int>(std::ceil(seconds)));
  return overlay;
}

void DesktopAdOverlay::Close() {
  if (_closed) return;
  _closed = true;
  Destroy(&gameObject());
  // The callback is taken out of the member before it runs, and _closed is already set, so a
  // callback that calls Close again does nothing.
  if (auto onClosed = std::exchange(_onClosed, nullptr)) onClosed(_completed);
}

void DesktopAdOverlay::Update() {
  if (_closed) return;
  const double dt = Time::unscaledDeltaTime();
  _played += dt;
  if (Image* image = clip.Get()) {
    // A slow colour cycle stands in for the moving picture.
    const float phase = static_cast<float>(_played * 0.8);
    // The sines are about a third of a cycle apart. Red stays within 0.10 to 0.80, green within
    // 0.05 to 0.65 and blue within 0.20 to 0.90, so no channel leaves 0 to 1.
    image->color = {0.45f + 0.35f * std::sin(phase), 0.35f + 0.3f * std::sin(phase + 2.1f),
                    0.55f + 0.35f * std::sin(phase + 4.2f), 1};
  }
  if (!_completed) {
    _remaining -= dt;
    if (_remaining <= 0) {
      _remaining = 0;
      _completed = true;
      if (Text* t = captionText.Get()) t->text = "جایزه‌ات رو گرفتی!";
      if (Text* t = countdownText.Get()) t->text = PersianDigits(0);
      // Runs last, with state and texts already final, because the callback may itself close the
      // overlay.
      if (auto onCompleted = std::exchange(_onCompleted, nullptr)) onCompleted();
      return;
    }
    if (Text* t = countdownText.Get()) t->text = PersianDigits(static_cast<int>(std::ceil(_remaining)));
  }
}

}  // namespace platform
