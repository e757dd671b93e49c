/*
 * Creates a toast under a host object found through a callback, writes its text, then lifts and
 * fades it every frame until its time is up and it destroys itself. Show throws unless SetHost has
 * supplied a callback that returns an object. The duration is one static value, so it is shared by
 * all the toasts.
 */
#include "foundation/popups/flow_text_popup.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace foundation {

float FlowTextPopup::_duration = 1.5f;

namespace {
// Built on first use, so it is ready however early SetHost is called.
std::function<engine::GameObject*()>& Host() {
  static std::function<engine::GameObject*()> host;
  return host;
}
}  // namespace

void FlowTextPopup::SetHost(std::function<engine::GameObject*()> host) {
  Host() = std::move(host);
}

FlowTextPopup* FlowTextPopup::Show(const std::string& message, engine::Color colour, float duration) {
  _duration = duration;
  if (!engine::World::Current().assets().HasTemplate("FlowTextPopup"))
    engine::Debug::LogError("FlowTextPopup: the template \"FlowTextPopup\" was not found");
  // The first call fetches the stored function and the second runs it; an empty function gives
  // null.
  engine::GameObject* host = Host() ? Host()() : nullptr;
  if (!host) throw std::logic_error("FlowTextPopup: there is no main-menu view to show the text over");
  engine::GameObject* toast = engine::Instantiate("FlowTextPopup", host);
  toast->transform().SetLocalPosition({0, 0});
  auto* popup = toast->GetComponent<FlowTextPopup>();
  if (!popup) throw std::logic_error("FlowTextPopup: the template has no FlowTextPopup component");
  if (engine::Text* text = popup->textComponent.Get()) {
    text->text = message;
    text->color = colour;
  }
  return popup;
}

void FlowTextPopup::Awake() {
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
  startPos = transform().localPosition();
}

void FlowTextPopup::Update() {
  if (_elapsed >= _duration) return;
  _elapsed += engine::Time::deltaTime();
  // Capped at 1 so that a long last frame cannot overshoot the curves. With the default curves, a
  // duration of 1.5 and 0.75 elapsed, t is 0.5: the toast is 50 of its 100 units up and half
  // faded.
  const float t = std::min(1.f, _elapsed / _duration);
  transform().SetLocalPosition(startPos + engine::Vec2{0, moveUpDistance} * moveCurve(t));
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = fadeCurve(t);
  if (_elapsed >= _duration) engine::Destroy(&gameObject());
}

}  // namespace foundation
