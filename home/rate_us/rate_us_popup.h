#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
}

namespace home {

struct RateUsConfig;

// The rate-us popup ("RateUs"): five stars that grow in turn, and a rating button that opens the
// store's comment page for this game, switches the prompt off for good and removes its shortcut.
// Closing it any other way changes nothing.
class RateUsPopup : public foundation::BasePopupController {
 public:
  static constexpr const char* PopupKey = "RateUs";
  static constexpr float StarGrowSeconds = 0.4f;
  // The store's comment page for an application, as its store application takes it.
  static constexpr const char* CommentAction = "ACTION_EDIT";
  static constexpr const char* CommentAddress = "myket://comment?id=";
  static constexpr const char* StorePackage = "ir.mservices.market";

  std::vector<engine::Ref<engine::RectTransform>> stars;
  std::vector<engine::Ref<engine::Button>> closeButtons;
  engine::Ref<engine::Button> openLinkButton;
  // The home screen's shortcut that is removed after rating; none when the popup came without one.
  engine::Ref<engine::GameObject> rateUsButton;

  void Setup(engine::GameObject* shortcut);
  void PlayStarAnimation();
  void DoRateUsAct();
  // Stores every one-time switch among the prompt's conditions, in one commit.
  void SaveInPref();
  // The store's comment page, else the store's page on the web.
  void ShowRateUs();

  bool isSetUp() const { return _config != nullptr; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Task<> SetUp();

  std::shared_ptr<const RateUsConfig> _config;
};

}  // namespace home
