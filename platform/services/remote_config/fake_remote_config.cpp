/*
 * Plays the remote-config services from values and failures that a test sets in public fields,
 * counting calls as it goes. Both Firebase fetches go through one helper that decides whether and
 * when to answer, while activation answers inside the call.
 */
#include "platform/services/remote_config/fake_remote_config.h"

#include <stdexcept>
#include <utility>

#include "platform/engine/task.h"
#include "platform/engine/time.h"

namespace platform {
namespace {

// The delayed answer uses the fake through a raw pointer, so it runs only while the fake's _alive
// token exists; destroying the fake drops the answer.
engine::Task<> Later(double seconds, std::weak_ptr<bool> alive, std::function<void()> f) {
  co_await engine::Delay(static_cast<float>(seconds));
  if (!alive.expired()) f();
}

}  // namespace

// The outcome is worked out at delivery, not at the call: with a delay of 2, a fetchError set
// after 1 second still fails that fetch. neverAnswer is read at the call.
void FakeFirebaseRemoteConfigSdk::Answer(std::function<std::string()> outcome, DoneCallback onDone) {
  if (neverAnswer) return;
  auto deliver = [outcome = std::move(outcome), onDone = std::move(onDone)] { onDone(outcome()); };
  if (answerDelaySeconds <= 0)
    deliver();
  else
    engine::Spawn(Later(answerDelaySeconds, _alive, std::move(deliver)));
}

void FakeFirebaseRemoteConfigSdk::Fetch(int cacheExpirationSeconds, DoneCallback onDone) {
  ++fetchCalls;
  lastCacheExpirationSeconds = cacheExpirationSeconds;
  Answer(
      [this] {
        if (!fetchError.empty()) return fetchError;
        _fetched = serverValues;
        return std::string();
      },
      std::move(onDone));
}

void FakeFirebaseRemoteConfigSdk::Activate(DoneCallback onDone) {
  ++activateCalls;
  activatedValues = _fetched;
  onDone("");
}

void FakeFirebaseRemoteConfigSdk::FetchAndActivate(DoneCallback onDone) {
  ++fetchAndActivateCalls;
  Answer(
      [this] {
        if (!fetchError.empty()) return fetchError;
        _fetched = serverValues;
        activatedValues = serverValues;
        return std::string();
      },
      std::move(onDone));
}

std::string FakeFirebaseRemoteConfigSdk::GetString(const std::string& key) const {
  auto it = activatedValues.find(key);
  return it == activatedValues.end() ? "" : it->second;
}

bool FakeGameAnalyticsRemoteConfigSdk::IsRemoteConfigsReady() const {
  return ready && engine::Time::realtimeSinceStartup() >= readyAt;
}

std::string FakeGameAnalyticsRemoteConfigSdk::GetRemoteConfigsValueAsString(const std::string& key) const {
  // Counted before the failure check, so reads that throw are included.
  ++reads;
  if (!failure.empty()) throw std::runtime_error(failure);
  auto it = values.find(key);
  return it == values.end() ? "" : it->second;
}

}  // namespace platform
