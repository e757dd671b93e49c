#pragma once
#include "platform/engine/game_object.h"

namespace home {

struct ReferralCodeConfig;

// Puts the referral shortcut on the home page while "ReferralCodeConfig"'s conditions hold, and opens
// the popup by itself when its periodic condition holds too.
class ReferralButtonActivator : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> referralTargetPos;

 protected:
  void Awake() override;

 private:
  void MakeButton(const ReferralCodeConfig& config);
};

}  // namespace home
