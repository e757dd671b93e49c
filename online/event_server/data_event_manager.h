#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

#include "online/event_server/data_event_settings.h"
#include "online/event_server/data_mining_authenticate_config.h"
#include "online/event_server/data_mining_config.h"
#include "online/event_server/event_data.h"
#include "online/event_server/i_repeating_data_send_manager.h"
#include "online/event_server/i_replacing_data_send_manager.h"
#include "online/event_server/jwt_token_model.h"
#include "platform/engine/task.h"

namespace platform::net {
class HttpClient;
}

namespace online::event_server {

// The event server's client. A record is queued and sent by one flow per instance: it logs in when no
// valid token is held (one login at a time, however many records wait), then sends everything that was
// waiting for that login with the token it brought. While the server refuses or cannot be reached, the
// records stay queued (a bounded queue) and logins are retried after growing pauses, a few at a time;
// after that the flow ends and the next record starts it again. Nothing runs while nothing waits.
//
// The token lives in memory only, per instance. All work runs on the main thread; sends return at once.
class DataEventManager : public IReplacingDataSendManager, public IRepeatingDataSendManager {
 public:
  static constexpr const char* kAuthenticateConfigKey = "DataMiningAuthenticateConfig";
  static constexpr const char* kEventDataConfigKey = "EventDataDataMiningConfig";
  static constexpr const char* kEventDataUnlimitedConfigKey = "EventDataUnlimitedDataMiningConfig";

  // With DefaultSettings().
  DataEventManager();
  explicit DataEventManager(DataEventSettings settings);
  ~DataEventManager() override;
  DataEventManager(const DataEventManager&) = delete;
  DataEventManager& operator=(const DataEventManager&) = delete;

  // Once per instance: an empty token, and the three configuration assets loaded (blocking). Without
  // them no record can be sent, and sends drop their records without a word.
  void Init();
  void SendReplacingData(const EventData& eventData) override;
  void SendRepeatingData(const EventData& eventData) override;

  // Makes sure a token is held: the one held while it is valid, else a login, tried up to
  // settings.loginAttempts times with the growing pauses between. Then runs onAuthSuccess (when given)
  // and answers true; false when every attempt failed. A token that was just obtained counts as held
  // even when its expiry could not be read: the records waiting for it leave with it.
  engine::Task<bool> Authenticate(DataMiningAuthenticateConfig authenticateConfig,
                                  std::function<void()> onAuthSuccess = {});

  size_t QueuedCount() const { return _queue.size(); }
  bool HasToken() const { return !_jwtToken.accessToken.empty(); }

  // What the default constructor uses: the environment's settings until replaced.
  static DataEventSettings& DefaultSettings();

 private:
  struct Pending {
    bool repeating = false;
    EventData data;
  };

  void Enqueue(bool repeating, const EventData& eventData);
  engine::Task<> Drain();
  engine::Task<bool> Login(DataMiningAuthenticateConfig authenticateConfig);
  engine::Task<> SendRecord(Pending record);
  ServerConnectionModel Endpoint(const ServerConnectionModel& configured) const;
  JwtTokenModel::TimePoint NowUtc() const;

  DataMiningConfig _eventDataConfig;
  DataMiningConfig _eventDataUnlimitedConfig;
  DataMiningAuthenticateConfig _authenticateConfig;
  JwtTokenModel _jwtToken;
  bool _initialized = false;
  bool _configured = false;

  DataEventSettings _settings;
  std::unique_ptr<platform::net::HttpClient> _http;
  std::deque<Pending> _queue;
  engine::TaskHandle _drain;
  // Back-off between logins, in the world's real time; no pause while the last login succeeded.
  float _retrySeconds = 0;
  double _nextLoginAt = 0;
  // The last login found no server to talk to; said once, until a login works again.
  bool _unreachable = false;
};

}  // namespace online::event_server
