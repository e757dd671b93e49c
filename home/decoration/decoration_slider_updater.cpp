/*
 * Shows the active room's progress as two counts and a sliding bar. One refresh runs at start and
 * another after each task-done notification, until the component is destroyed. A refresh takes its
 * figures from the room manager, writes the counts at once and lets a tween carry the bar to the
 * new value.
 */
#include "home/decoration/decoration_slider_updater.h"

#include <string>

#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/localization_utils.h"
#include "home/tasks/game_task_scenario_manager.h"
#include "home/tasks/story_services.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"

namespace home {
namespace {

void SetCount(const engine::Ref<engine::Text>& label, int count) {
  if (engine::Text* text = label.Get())
    text->text = foundation::LocalizationUtils::ToPersianNumbers(std::to_string(count));
}

}  // namespace

// At its start, not its creation: the room's manager reads its catalogue when the page's room starts.
void DecorationSliderUpdater::Start() {
  UpdateSliderUi();
  _onTaskDone = foundation::FoundationServices::DataManager()->OnAfterPlayerTaskScenarioDone.Subscribe(
      [this] { UpdateSliderUi(); });
}

void DecorationSliderUpdater::OnDestroy() {
  _onTaskDone.Unsubscribe();
}

void DecorationSliderUpdater::UpdateSliderUi() {
  auto rooms = StoryServices::Storage().gameTaskScenarioManager;
  if (!rooms) return;
  rooms->CheckForInitialize();
  SetCount(allTaskCountText, rooms->GetActiveRoomAllTaskCount());
  SetCount(doneTaskCountText, rooms->GetActiveRoomDoneTaskCount());
  if (engine::Slider* bar = slider.Get()) {
    // The tween outlives this call by SlideSeconds, so its lambdas hold a checked reference and do
    // nothing once the slider is gone.
    engine::Ref<engine::Slider> target = bar;
    // Stops a slide left from an earlier refresh, found by the target set below, or two tweens
    // would write one bar. The new slide starts where the bar stands: stopped at 0.3 on its way to
    // 0.4, it goes from 0.3 to the new share.
    engine::DOTween::Kill(engine::Ref<engine::Object>(bar));
    engine::DOTween::To([target] { return target ? target->value() : 0.f; },
                        [target](float v) {
                          if (target) target->SetValue(v);
                        },
                        rooms->GetRoomProgress(), SlideSeconds)
        .SetTarget(engine::Ref<engine::Object>(bar));
  }
}

}  // namespace home
