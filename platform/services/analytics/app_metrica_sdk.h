#pragma once
#include <string>

namespace platform {

struct AppMetricaConfig {
  std::string apiKey;
  // Whether the first activation of an install counts as an update of an earlier one.
  bool handleFirstActivationAsUpdate = false;
};

// The AppMetrica library as the game uses it: activation only.
class AppMetricaSdk {
 public:
  virtual ~AppMetricaSdk() = default;
  virtual void Activate(const AppMetricaConfig& config) = 0;

  static AppMetricaSdk& Shared();
  static void SetShared(AppMetricaSdk* sdk);
};

}  // namespace platform
