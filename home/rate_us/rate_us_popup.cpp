/*
 * Animates the stars once the configuration is loaded and carries out a rating. SetUp hides the
 * stars, waits for the config, then connects the buttons and starts the animation. The rating
 * button runs DoRateUsAct, which stores the switches, destroys the shortcut, opens the store and
 * closes the popup. The config supplies both the switch keys and the fallback link.
 */
#include "home/rate_us/rate_us_popup.h"

#include "foundation/conditional_actions/condition_configs.h"
#include "foundation/prefs/pref_manager.h"
#include "home/rate_us/rate_us_config.h"
#include "platform/engine/assets.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/world.h"
#include "platform/services/app_info/app_info.h"
#include "platform/services/store_intent/store_intent.h"
#include "platform/services/url/url_opener.h"

namespace home {

void RateUsPopup::Setup(engine::GameObject* shortcut) {
  rateUsButton = shortcut;
}

void RateUsPopup::Awake() {
  engine::Spawn(this, SetUp());
}

engine::Task<> RateUsPopup::SetUp() {
  // Done before the wait, so the stars are not seen at full size while the config loads.
  for (const auto& star : stars)
    if (engine::RectTransform* t = star.Get()) t->localScale = {0, 0, 0};
  _config = co_await engine::World::Current().assets().LoadAsync<RateUsConfig>(RateUsConfig::Key);
  for (const auto& ref : closeButtons)
    if (engine::Button* b = ref.Get()) b->onClick.AddListener([this] { Close(); });
  // Connected only after the load, because SaveInPref stores nothing without a config.
  if (engine::Button* b = openLinkButton.Get()) b->onClick.AddListener([this] { DoRateUsAct(); });
  PlayStarAnimation();
}

void RateUsPopup::Update() {
  if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) Close();
}

void RateUsPopup::OnDestroy() {
  if (_config) engine::World::Current().assets().Release(_config);
  _config.reset();
}

void RateUsPopup::PlayStarAnimation() {
  engine::Sequence sequence = engine::DOTween::Sequence();
  for (const auto& star : stars) {
    engine::RectTransform* t = star.Get();
    if (!t) continue;
    t->localScale = {0, 0, 0};
    // Appended tweens run one after another: five stars at 0.4 s each take 2 s.
    sequence.Append(engine::DOScale(t, 1.f, StarGrowSeconds).SetEase(engine::Ease::OutBounce));
  }
}

void RateUsPopup::DoRateUsAct() {
  SaveInPref();
  if (engine::GameObject* shortcut = rateUsButton.Get()) engine::Destroy(shortcut);
  ShowRateUs();
  Close();
}

void RateUsPopup::SaveInPref() {
  if (!_config) return;
  foundation::PrefManager::Transaction rated;
  // Conditions of other kinds are passed over, since only the bool ones have a switch to set here.
  for (const auto& condition : _config->Conditions)
    if (auto* once = dynamic_cast<const foundation::BoolPrefConditionConfig*>(condition.get()))
      foundation::PrefManager::SaveBool(once->prefKey, true);
}

void RateUsPopup::ShowRateUs() {
  try {
    // A launch that throws falls back to the web link; without a config only the warning is
    // logged.
    platform::StoreIntentLauncher::Shared().StartActivity(
        {CommentAction, CommentAddress + platform::AppInfo::PackageId(), StorePackage});
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(e.what());
    if (_config) platform::UrlOpener::Shared().OpenUrl(_config->myketRateUsLink);
  }
}

}  // namespace home
