#pragma once
#include <string>
#include <string_view>

namespace foundation {

// Preference keys of the timed events and the conditional actions, built from an event id or a key.
class TokenGeneration {
 public:
  static std::string GenerateStartToken(std::string_view eventId) {
    return std::string(eventId) + "_Start_Token";
  }
  static std::string GenerateEndToken(std::string_view key) { return std::string(key) + "_End"; }
  static std::string GenerateStartPopupToken(std::string_view eventId) {
    return std::string(eventId) + "_Start_Popup_Id";
  }
  static std::string GenerateUserStartEventToken(std::string_view eventId) {
    return std::string(eventId) + "_User_Start_Event_Token";
  }
};

}  // namespace foundation
