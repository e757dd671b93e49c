#pragma once
#include <chrono>
#include <string>

namespace platform {

// How loudly a channel's notifications present themselves, in the phone platform's numbering.
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
};

// One scheduled notification. Pictures are paths of files the game wrote; empty means none.
struct LocalNotification {
  std::string title;
  std::string text;
  std::chrono::system_clock::time_point fireTime{};
  std::string bigPicture;
  std::string largeIcon;
  std::string smallIcon;
  bool showTimestamp = false;
  std::string group;
  bool groupSummary = false;
};

}  // namespace platform
