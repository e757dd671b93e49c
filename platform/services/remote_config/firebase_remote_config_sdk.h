#pragma once
#include <functional>
#include <string>

namespace platform {

// Firebase Remote Config as the game uses it: fetch the server's values, activate what was fetched,
// read an activated value. Until an activation, reads answer the values activated in an earlier run
// (the library keeps them on the device), or nothing. Answers arrive on the main thread, between
// frames, and may never arrive; callers bound their waits.
class FirebaseRemoteConfigSdk {
 public:
  // `error` is empty on success.
  using DoneCallback = std::function<void(const std::string& error)>;

  virtual ~FirebaseRemoteConfigSdk() = default;

  // Values fetched less than `cacheExpirationSeconds` ago are not fetched again.
  virtual void Fetch(int cacheExpirationSeconds, DoneCallback onDone) = 0;
  virtual void Activate(DoneCallback onDone) = 0;
  virtual void FetchAndActivate(DoneCallback onDone) = 0;
  // The activated value of `key`; "" when it has none.
  virtual std::string GetString(const std::string& key) const = 0;

  // The library the game uses: the one installed last, else the desktop one.
  static FirebaseRemoteConfigSdk& Shared();
  // Not owned; null restores the desktop library.
  static void SetShared(FirebaseRemoteConfigSdk* sdk);
};

}  // namespace platform
