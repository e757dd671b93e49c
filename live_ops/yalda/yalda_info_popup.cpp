/*
 * Wires the popup's close button and fills its referral caption from the active event's
 * configuration, with the reward amount in Persian digits.
 */
#include "live_ops/yalda/yalda_info_popup.h"

#include <memory>
#include <string>

#include "foundation/utils/localization_utils.h"
#include "live_ops/events/event_kit.h"
#include "live_ops/yalda/yalda_event_config.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace live_ops {

void YaldaInfoPopup::Awake() {
  std::shared_ptr<YaldaEventConfig> config = ActiveEventConfig<YaldaEventConfig>();
  if (engine::Button* close = closeButton.Get()) close->onClick.AddListener([this] { Close(); });
  // With no configuration the caption keeps its text, while the close button still works.
  if (engine::Text* title = referralTitle.Get(); title && config)
    title->text = foundation::LocalizationUtils::ToPersianNumbers(
        "با هر دعوت " + std::to_string(config->ReferralRewardAmount) + " انار هدیه بگیر");
}

}  // namespace live_ops
