#pragma once
#include <functional>
#include <string>

namespace online {

// The TapSell rewarded videos. Process-wide: initialised once the library has reported success, and
// tried again before each play until it has.
class TapSellHandler {
 public:
  using Callback = std::function<void()>;

  static void Init();
  // One video; exactly one of the three callbacks runs, at most once, whatever the library reports
  // later (a close after the reward, a repeated or late event).
  static void PlayAdd(Callback onComplete, Callback onFailure, Callback onClose);

  // The standard messages after a failed or unfinished video; returnAction runs when it is closed.
  static void ShowError(Callback returnAction);
  static void ShowCloseVideo(Callback returnAction);

  static bool initialized() { return _initialized; }
  // A new process's state; for tests.
  static void ResetForTests();

 private:
  static void ShowMessage(const std::string& text, Callback returnAction);

  static std::string _key;
  static std::string _zoneId;
  static bool _initialized;
};

}  // namespace online
