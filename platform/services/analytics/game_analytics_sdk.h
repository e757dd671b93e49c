#pragma once
#include <string>

namespace platform {

// The GameAnalytics library as the game uses it: a once-per-process start, a custom user id, design
// events (a bare name) and business events (revenue).
class GameAnalyticsSdk {
 public:
  virtual ~GameAnalyticsSdk() = default;

  // The library starts once per process; later calls change nothing.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  virtual void SetCustomId(const std::string& id) = 0;
  virtual void NewDesignEvent(const std::string& eventName) = 0;
  virtual void NewBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                                const std::string& itemId, const std::string& cartType) = 0;

  // The library the game uses: the one installed last, else the desktop one.
  static GameAnalyticsSdk& Shared();
  // Not owned; null restores the desktop library.
  static void SetShared(GameAnalyticsSdk* sdk);
};

}  // namespace platform
