#pragma once
#include <optional>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
}

namespace content {

// Three buttons to try the cloud copy by hand: upload it, download it, write it back. The download
// is reported by its size and key count only: the copy holds the player's unique id, which is what
// logs the device in, so it never reaches the log.
class BackUpTast : public engine::Component {
 public:
  engine::Ref<engine::Button> test;   // BackupAllLocalData
  engine::Ref<engine::Button> test2;  // download and report
  engine::Ref<engine::Button> test3;  // RestoreAllLocalData, without the recovery's restart

  engine::Task<> Backup();
  engine::Task<> Download();
  engine::Task<> Restore();

  // The log line for a downloaded copy (none: there was no copy to download).
  static std::string DescribeCopy(const std::optional<std::string>& copy);

 protected:
  void Awake() override;
};

}  // namespace content
