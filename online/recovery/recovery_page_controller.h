#pragma once

#include "online/recovery/game_recovery_page_view.h"
#include "platform/engine/object.h"
#include "platform/engine/task.h"
#include "platform/engine/ui/button.h"

namespace online {

// The recovery page (template "RecoveryPage"): the local data and the cloud copy side by side, and the
// choice between them. `recovery` restores the copy and restarts the game; `discard` keeps the local
// data, uploads it over the copy and closes the page.
class RecoveryPageController : public engine::Component {
 public:
  static constexpr const char* TemplateKey = "RecoveryPage";

  engine::Ref<engine::Button> recovery;
  engine::Ref<engine::Button> discard;
  engine::Ref<GameRecoveryPageView> pageView;

  // Opens the page over the current scene and fills it: the local side at once, the cloud side when the
  // copy has been read.
  static RecoveryPageController* Open();
  // The page's two sides; the cloud side reads "0" (room "1") while, or when, there is no copy.
  engine::Task<> ShowData();

 protected:
  void Awake() override;

 private:
  // Waits for the main menu's recovery manager, as the restore and its restart belong to it.
  engine::Task<> Recover();
};

}  // namespace online
