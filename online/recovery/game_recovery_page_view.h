#pragma once
#include <string>

#include "platform/engine/object.h"
#include "platform/engine/ui/text.h"

namespace online {

// The recovery page's two columns, the data on this device and in the cloud copy, side by side: room,
// level, coins and stars. Every setter shows its text with Persian digits.
class GameRecoveryPageView : public engine::Component {
 public:
  engine::Ref<engine::Text> roomNumberOffline;
  engine::Ref<engine::Text> levelOffline;
  engine::Ref<engine::Text> coinOffline;
  engine::Ref<engine::Text> starOffline;
  engine::Ref<engine::Text> roomNumberOnline;
  engine::Ref<engine::Text> levelOnline;
  engine::Ref<engine::Text> coinOnline;
  engine::Ref<engine::Text> starOnline;

  void SetRoomNumberOffline(const std::string& text) { Show(roomNumberOffline, text); }
  void SetLevelOffline(const std::string& text) { Show(levelOffline, text); }
  void SetCoinOffline(const std::string& text) { Show(coinOffline, text); }
  void SetStarOffline(const std::string& text) { Show(starOffline, text); }
  void SetRoomNumberOnline(const std::string& text) { Show(roomNumberOnline, text); }
  void SetLevelOnline(const std::string& text) { Show(levelOnline, text); }
  void SetCoinOnline(const std::string& text) { Show(coinOnline, text); }
  void SetStarOnline(const std::string& text) { Show(starOnline, text); }

 private:
  static void Show(const engine::Ref<engine::Text>& field, const std::string& text);
};

}  // namespace online
