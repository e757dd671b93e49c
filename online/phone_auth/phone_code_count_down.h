#pragma once
#include <cstdint>
#include <functional>

#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace online {

// The wait, on the server clock, until a new one-time code may be asked for: the number's edit button
// stays locked while its dark cover shows the share of the wait left, and the timer text the time left.
// The phone forms (the settings' account popup, the seasonal event's verification tab) share it.
struct PhoneCodeCountDown {
  static constexpr const char* kTimeError = "خطا در محاسبه زمان";

  engine::Ref<engine::Button> editPhoneNumberButton;
  engine::Ref<engine::Image> editPhoneNumberButtonDarkCover;
  engine::Ref<engine::GameObject> timerHolder;
  engine::Ref<engine::Text> timerText;

  // Counts down to `retryTicks` (100-ns ticks on the server clock) once a second. True when the wait
  // is over; false as soon as `isCurrent` says a newer count-down has taken over.
  // Taken by value: the form may go while this waits, and its handles then read as absent.
  static engine::Task<bool> Run(PhoneCodeCountDown view, int64_t retryTicks, std::function<bool()> isCurrent);
  // One second of it: shows the time left, or the end once it has come; the server time it read.
  static engine::Task<int64_t> Tick(PhoneCodeCountDown view, int64_t retryTicks, int64_t totalTicks);
  // The edit button usable again, its cover clear.
  void Unlock() const;
};

}  // namespace online
