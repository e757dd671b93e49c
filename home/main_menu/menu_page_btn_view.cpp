/*
 * Registers each tab button in a shared table by page type and animates its look between active
 * and inactive. The highlight's position depends on the tab widths set here, so reading it forces
 * a layout pass first.
 */
#include "home/main_menu/menu_page_btn_view.h"

#include <string>

#include "home/services/home_services.h"
#include "platform/engine/ease.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_rebuilder.h"
#include "platform/engine/world.h"

namespace home {

void MenuPageBtnView::Awake() {
  if (engine::CanvasGroup* dot = notifCanvasGroup.Get()) dot->alpha = 0;
  auto& table = HomeServices::MenuPageBtnViewCollection();
  if (!table) return;
  // Only a live button blocks registration; this one then stays out of the table and the first
  // keeps its place.
  for (const auto& [type, view] : *table)
    if (type == menuType && view) {
      engine::Debug::LogError("MenuPageBtnView: a tab button of page type " +
                              std::to_string(static_cast<int>(menuType)) + " is registered already");
      return;
    }
  // What is left under this type can only be the entry of a destroyed button. Removing it keeps
  // each type in the table once.
  std::erase_if(*table, [this](const auto& entry) { return entry.first == menuType; });
  table->emplace_back(menuType, this);
}

engine::Task<> MenuPageBtnView::SetActive(bool active, float duration) {
  // The cached state starts as false, so without the first-time flag an initial call with false
  // would be skipped and the tab would keep its designer look.
  if (_hasPassedFirstTime && active == _cachedState) co_return;
  _cachedState = active;
  _hasPassedFirstTime = true;
  engine::LayoutElement* layout = layoutElement.Get();
  if (!layout) co_return;

  std::vector<engine::Tween> tweens;
  if (engine::RectTransform* icon = buttonIcon.Get()) {
    // The icon runs on its own time whatever the duration, so a jump with duration 0 still takes
    // 0.3 s to lift it.
    tweens.push_back(engine::DOLocalMoveY(icon, active ? 70.f : 25.f, IconTime));
    if (active)
      tweens.push_back(
          engine::DOScale(icon, engine::Vec3{1.3f, 1.3f, 1}, IconTime).SetEase(engine::Ease::Linear));
    else
      tweens.push_back(
          engine::DOScale(icon, engine::Vec3{1, 1, 1}, IconTime).SetEase(engine::Ease::InOutBounce));
  }
  const float width = active ? ActiveWidth : InactiveWidth;
  if (duration <= 0) {
    // A jump: the highlight, placed in this same call, reads the new widths.
    layout->preferredWidth = width;
  } else {
    tweens.push_back(engine::DOTween::To([layout] { return layout->preferredWidth; },
                                         [layout](float w) { layout->preferredWidth = w; }, width, duration)
                         .SetTarget(engine::Ref<engine::Object>(layout))
                         .SetEase(engine::Ease::Linear));
  }
  if (engine::CanvasGroup* label = textCanvasGroup.Get())
    tweens.push_back(engine::DOFade(label, active ? 1.f : 0.f, 0.1f));
  // The tweens run side by side, so waiting for them in turn ends with the longest: with a
  // duration of 0.2 s, that is the icon's 0.3 s.
  for (engine::Tween& tween : tweens) co_await engine::AwaitCompletion(tween);
}

void MenuPageBtnView::SetNotifState(bool state) {
  if (engine::CanvasGroup* dot = notifCanvasGroup.Get()) engine::DOFade(dot, state ? 1.f : 0.f, 0.1f);
}

float MenuPageBtnView::GetPageButtonLocalPosX() const {
  // Width changes reach the positions only through a layout pass; without it the x could date from
  // before the change.
  engine::LayoutRebuilder::RebuildAll(engine::World::Current());
  engine::RectTransform* rect = content.Get();
  return rect ? rect->localPosition().x : transform().localPosition().x;
}

}  // namespace home
