/*
 * Writes the player's star count to a label in Persian digits, once on waking and again after each
 * star notification.
 */
#include "home/decoration/decoration_player_data_update.h"

#include <string>

#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/localization_utils.h"
#include "platform/engine/ui/text.h"

namespace home {

void DecorationPlayerDataUpdate::Awake() {
  UpdateStarUi();
  _onStar = foundation::FoundationServices::DataManager()->OnAfterPlayerStarSet.Subscribe(
      [this] { UpdateStarUi(); });
}

void DecorationPlayerDataUpdate::OnDestroy() {
  // The callback captures a bare this, so it must not outlive the component.
  _onStar.Unsubscribe();
}

void DecorationPlayerDataUpdate::UpdateStarUi() {
  auto& data = *foundation::FoundationServices::DataManager();
  // Comes before the read, so a refresh does not depend on someone else having initialised the
  // data.
  data.Initialize();
  if (engine::Text* text = starCount.Get())
    text->text = foundation::LocalizationUtils::ToPersianNumbers(std::to_string(data.PlayerStar()));
}

}  // namespace home
