#pragma once
#include <functional>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace platform {

// The desktop's rewarded video: a full-screen clip with a countdown and a close button, above
// everything the game draws. Watching to the end earns the reward (onCompleted), after which the
// player closes it; closing earlier forfeits it. onClosed is told whether the reward was earned. The
// clip keeps time unscaled, so a paused game does not freeze it.
class DesktopAdOverlay : public engine::Component {
 public:
  static constexpr int kSortingOrder = 29000;

  static DesktopAdOverlay* Show(const std::string& network, double seconds, std::function<void()> onCompleted,
                                std::function<void(bool rewarded)> onClosed);

  // The close button.
  void Close();
  bool completed() const { return _completed; }
  double remaining() const { return _remaining; }

  engine::Ref<engine::Image> clip;
  engine::Ref<engine::Text> countdownText;
  engine::Ref<engine::Text> captionText;
  engine::Ref<engine::Text> closeLabel;

 protected:
  void Update() override;

 private:
  double _remaining = 0;
  double _played = 0;
  bool _completed = false;
  bool _closed = false;
  std::function<void()> _onCompleted;
  std::function<void(bool)> _onClosed;
};

}  // namespace platform
