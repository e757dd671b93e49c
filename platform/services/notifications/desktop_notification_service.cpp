/*
 * Keeps a schedule of notifications in memory and mirrors it to a JSON file after each change. The
 * constructor loads that file, and TakeDue later moves entries whose time has come from
 * `scheduled` to `shown`, saves, and passes them to the desktop's notifier. AttachBanner connects
 * a banner that drives this by polling TakeDue and asks `shown` whether an item still counts.
 * Cancelling removes an id from both places, which also takes it off the banner. There is no timer
 * here: nothing falls due until TakeDue is called.
 */
#include "platform/services/notifications/desktop_notification_service.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/services/notifications/notification_banner.h"

// POSIX leaves it to the program to declare this; the spawned notifier inherits the environment
// through it.
extern char** environ;

namespace platform {
namespace {

using Clock = NotificationService::Clock;

// Fractions of a millisecond are cut off, so a reloaded time can differ from the scheduled one by
// less than 1 ms.
int64_t ToUnixMs(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}
Clock::time_point FromUnixMs(int64_t ms) {
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(ms)));
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // Empty parts of PATH are skipped: "/a::/b" looks only in /a and /b.
    if (!dir.empty() && access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace

// State behind the service, held by shared_ptr so that the banner's callbacks can keep a weak_ptr
// and tell whether the service still exists.
struct DesktopNotificationService::Store {
  struct Entry {
    int id = 0;
    std::string channelId;
    LocalNotification notification;
  };

  std::filesystem::path file;
  bool useDesktopNotifier = false;
  bool notifierChecked = false;
  bool notifierPresent = false;
  int nextId = 1;
  std::vector<NotificationChannel> channels;
  std::vector<Entry> scheduled;
  // Not written to the file, so it starts empty in each run.
  std::set<int> shown;  // taken off the schedule and not cancelled since
  // Started notify-send processes that have not been reaped yet.
  std::vector<pid_t> children;

  void Load() {
    std::ifstream in(file);
    // No file yet, as on a first run, simply means an empty schedule.
    if (!in) return;
    try {
      // Malformed text throws here, and a field of the wrong type throws in value(); both end in
      // the catch below. A field that is absent just takes its default.
      auto json = nlohmann::json::parse(in);
      nextId = std::max(1, json.value("nextId", 1));
      for (const auto& c : json.value("channels", nlohmann::json::array()))
        channels.push_back({c.value("id", ""), c.value("name", ""), c.value("description", ""),
                            static_cast<NotificationImportance>(c.value("importance", 3))});
      for (const auto& s : json.value("scheduled", nlohmann::json::array())) {
        Entry e;
        e.id = s.value("id", 0);
        e.channelId = s.value("channel", "");
        e.notification.title = s.value("title", "");
        e.notification.text = s.value("text", "");
        e.notification.fireTime = FromUnixMs(s.value("fireTime", int64_t{0}));
        e.notification.bigPicture = s.value("bigPicture", "");
        e.notification.largeIcon = s.value("largeIcon", "");
        e.notification.smallIcon = s.value("smallIcon", "");
        e.notification.showTimestamp = s.value("showTimestamp", false);
        e.notification.group = s.value("group", "");
        e.notification.groupSummary = s.value("groupSummary", false);
        // Ids from Schedule start at 1, and the banner uses 0 for "nothing shown", so such entries
        // are dropped.
        if (e.id <= 0) continue;
        // Keeps new ids clear of loaded ones: a stored nextId of 3 beside an entry with id 7 gives
        // 8.
        nextId = std::max(nextId, e.id + 1);
        scheduled.push_back(std::move(e));
      }
    } catch (const std::exception& e) {
      // A damaged schedule loses its reminders, never the game.
      engine::Debug::LogWarning("notifications: unreadable schedule " + file.string() + ": " + e.what());
      // Entries read before the error are dropped too, so no half-loaded schedule remains. A
      // nextId already read is kept.
      channels.clear();
      scheduled.clear();
    }
  }

  void Save() const {
    nlohmann::json json;
    json["nextId"] = nextId;
    json["channels"] = nlohmann::json::array();
    for (const auto& c : channels)
      json["channels"].push_back({{"id", c.id},
                                  {"name", c.name},
                                  {"description", c.description},
                                  {"importance", static_cast<int>(c.importance)}});
    json["scheduled"] = nlohmann::json::array();
    for (const auto& e : scheduled) {
      const auto& n = e.notification;
      json["scheduled"].push_back({{"id", e.id},
                                   {"channel", e.channelId},
                                   {"title", n.title},
                                   {"text", n.text},
                                   {"fireTime", ToUnixMs(n.fireTime)},
                                   {"bigPicture", n.bigPicture},
                                   {"largeIcon", n.largeIcon},
                                   {"smallIcon", n.smallIcon},
                                   {"showTimestamp", n.showTimestamp},
                                   {"group", n.group},
                                   {"groupSummary", n.groupSummary}});
    }
    // Written beside and renamed over, so a crash mid-write leaves the previous schedule whole.
    std::error_code ec;
    // An error here is not handled on its own; without the folder, opening the temporary file
    // fails and is logged below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    auto temp = file;
    temp += ".tmp";
    {
      // The inner block closes the stream, and so flushes it, before the rename.
      std::ofstream out(temp, std::ios::trunc);
      out << json.dump(1);
      if (!out) {
        engine::Debug::LogWarning("notifications: cannot write " + temp.string());
        return;
      }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) engine::Debug::LogWarning("notifications: cannot replace " + file.string() + ": " + ec.message());
  }

  void ReapChildren() {
    // waitpid returns 0 only while the child still runs. A finished child (its pid) or an error
    // (-1) drops the entry, and WNOHANG keeps the game from waiting.
    std::erase_if(children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
  }

  // The desktop's notification daemon, when there is one; the texts are passed as arguments, never
  // through a shell.
  void NotifyDesktop(const LocalNotification& n) {
    if (!useDesktopNotifier) return;
    // Looked up once, at the first notification, and remembered for the life of the service.
    if (!notifierChecked) {
      notifierChecked = true;
      notifierPresent = std::getenv("DBUS_SESSION_BUS_ADDRESS") && OnPath("notify-send");
    }
    if (!notifierPresent) return;
    std::string app = "--app-name=Kashi";
    // The exec-style argument list needs a closing null and non-const pointers; the strings behind
    // it stay alive until the spawn returns.
    std::vector<char*> argv{const_cast<char*>("notify-send"), app.data(), const_cast<char*>(n.title.c_str()),
                            const_cast<char*>(n.text.c_str()), nullptr};
    pid_t pid = 0;
    // Returns without waiting for the notifier; the pid is kept so ReapChildren can collect it
    // later.
    if (posix_spawnp(&pid, "notify-send", nullptr, nullptr, argv.data(), environ) == 0)
      children.push_back(pid);
  }
};

DesktopNotificationService::DesktopNotificationService(Options options) : _store(std::make_shared<Store>()) {
  _store->file = std::move(options.scheduleFile);
  _store->useDesktopNotifier = options.useDesktopNotifier;
  _store->Load();
}

DesktopNotificationService::~DesktopNotificationService() {
  _store->ReapChildren();
}

std::string DesktopNotificationService::RegisterChannel(const NotificationChannel& channel) {
  auto it = std::find_if(_store->channels.begin(), _store->channels.end(),
                         [&](const NotificationChannel& c) { return c.id == channel.id; });
  // Registering the same id again replaces the channel in place, so repeating it at each start
  // adds no duplicates.
  if (it != _store->channels.end())
    *it = channel;
  else
    _store->channels.push_back(channel);
  _store->Save();
  return channel.id;
}

int DesktopNotificationService::Schedule(const std::string& channelId,
                                         const LocalNotification& notification) {
  int id = _store->nextId++;
  _store->scheduled.push_back({id, channelId, notification});
  _store->Save();
  return id;
}

void DesktopNotificationService::ScheduleAs(int id, const std::string& channelId,
                                            const LocalNotification& notification) {
  // The new notification takes over the id, so one already shown under it stops counting as live
  // and leaves the banner.
  _store->shown.erase(id);
  std::erase_if(_store->scheduled, [id](const Store::Entry& e) { return e.id == id; });
  // Later automatic ids stay above chosen ones: with nextId 5 and id 9, the next Schedule returns
  // 10.
  _store->nextId = std::max(_store->nextId, id + 1);
  _store->scheduled.push_back({id, channelId, notification});
  _store->Save();
}

void DesktopNotificationService::Cancel(int id) {
  _store->shown.erase(id);
  auto removed = std::erase_if(_store->scheduled, [id](const Store::Entry& e) { return e.id == id; });
  // `shown` is not saved, so cancelling something already shown needs no write.
  if (removed) _store->Save();
}

void DesktopNotificationService::CancelAll() {
  _store->shown.clear();
  // Channels and nextId stay, so ids handed out earlier are not given out again.
  _store->scheduled.clear();
  _store->Save();
}

std::vector<DesktopNotificationService::Due> DesktopNotificationService::TakeDue() {
  _store->ReapChildren();
  // Read once, so the collecting and the erasing below use the same moment and no entry is erased
  // without being returned.
  const auto now = Now();
  std::vector<Due> due;
  for (const auto& e : _store->scheduled)
    if (e.notification.fireTime <= now) due.push_back({e.id, e.notification});
  if (due.empty()) return due;
  std::erase_if(_store->scheduled, [now](const Store::Entry& e) { return e.notification.fireTime <= now; });
  // Entries with equal times keep the order in which they were scheduled.
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    return a.notification.fireTime < b.notification.fireTime;
  });
  // Saved before anything is shown, so a crash afterwards does not bring the same notifications
  // back at the next start.
  _store->Save();
  for (const auto& d : due) {
    // Must happen before the banner gets the items, since it drops those whose id is not in
    // `shown`.
    _store->shown.insert(d.id);
    _store->NotifyDesktop(d.notification);
  }
  return due;
}

engine::GameObject* DesktopNotificationService::AttachBanner(engine::World& world) {
  // Create takes no world argument, so the target world has to be current first.
  world.MakeCurrent();
  auto* root = engine::GameObject::Create("NotificationBanner");
  engine::DontDestroyOnLoad(root);
  auto* banner = NotificationBanner::Create(root);
  std::weak_ptr<Store> weak = _store;
  // The banner may outlive this service (world teardown order); then it simply finds nothing.
  banner->source = [this, weak] {
    std::vector<NotificationBanner::Item> items;
    // The service holds the only lasting reference to the store, so an expired one means `this` is
    // gone and must not be touched.
    if (weak.expired()) return items;
    for (auto& d : TakeDue()) items.push_back({d.id, d.notification.title, d.notification.text});
    return items;
  };
  banner->isLive = [weak](int id) {
    // False once the service is gone or the id was cancelled, which makes the banner skip or hide
    // that item.
    auto store = weak.lock();
    return store && store->shown.count(id) > 0;
  };
  return root;
}

}  // namespace platform
