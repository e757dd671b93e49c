/*
 * Switches the heart widget between unlimited, refilling and full, and starts the countdown that
 * belongs to the state. HeartManager calls Show whenever the hearts or the unlimited period
 * change.
 */
#include "foundation/hearts/heart_view.h"

#include "foundation/hearts/heart_manager.h"
#include "foundation/utils/localization_utils.h"

namespace foundation {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* go = object.Get()) go->SetActive(active);
}
// For components: switches the object that owns the component. A Ref<GameObject> takes the plain
// overload above.
template <class T>
void SetActive(const engine::Ref<T>& component, bool active) {
  if (T* c = component.Get()) c->gameObject().SetActive(active);
}

}  // namespace

void HeartView::Show(bool hasUnlimitedHearts, int playerHeart, int maxHeartCount) {
  const std::string count = LocalizationUtils::ToPersianNumbers(std::to_string(playerHeart));
  // One countdown at a time: the previous one stops before the text it wrote into changes role.
  if (_hasUpdatedTimer) StopTimer(_timerType);
  // Tested first, so an unlimited period takes precedence even when the hearts are full.
  if (hasUnlimitedHearts) {
    SetActive(unlimitedHeartIcon, true);
    SetActive(unlimitedHeartTimeText, true);
    SetActive(heartCount, false);
    SetActive(plusObject, false);
    SetActive(normalTimeText, false);
    // Must be set before UpdateTimer, since the countdown writes into timerText.
    timerText = unlimitedHeartTimeText;
    UpdateTimer(HeartManager::UnlimitedTimerKey);
  } else if (playerHeart < maxHeartCount) {
    SetActive(heartCount, true);
    SetActive(normalTimeText, true);
    SetActive(plusObject, true);
    SetActive(unlimitedHeartIcon, false);
    SetActive(unlimitedHeartTimeText, false);
    if (engine::Text* t = heartCount.Get()) t->text = count;
    timerText = normalTimeText;
    // HeartManager sets this timer in CheckForHeartRefill, which it runs before it refreshes the
    // widget.
    UpdateTimer(HeartManager::HeartTimerKey);
  } else {
    SetActive(heartCount, true);
    SetActive(unlimitedHeartIcon, false);
    SetActive(plusObject, false);
    if (engine::Text* t = heartCount.Get()) t->text = count;
    if (engine::Text* t = timerText.Get()) t->text = FullText;
  }
}

}  // namespace foundation
