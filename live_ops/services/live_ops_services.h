#pragma once
#include <memory>

namespace live_ops {
class BotManager;
class BotProfileGenerator;

// The app-wide live-ops services as this layer reads them: the same fields MainContainer hands out,
// kept here so that the events reach their bots without the composition root. The first read has the
// composition root make all the app's services; a program without it reads empty fields.
class LiveOpsServices {
 public:
  struct Fields {
    std::shared_ptr<live_ops::BotManager> botManager;
    std::shared_ptr<live_ops::BotProfileGenerator> botProfileGenerator;
  };

  static std::shared_ptr<live_ops::BotManager>& BotManager();
  static std::shared_ptr<live_ops::BotProfileGenerator>& BotProfileGenerator();

  // For the composition root: the fields themselves (reading them makes nothing).
  static Fields& Storage();
};

}  // namespace live_ops
