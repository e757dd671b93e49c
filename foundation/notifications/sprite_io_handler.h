#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/texture.h"

namespace foundation {

// Pictures for notifications, stored as PNG files in the player's data folder.
class SpriteIOHandler {
 public:
  // The path written, or "" (with the reason logged) when there is no sprite or nothing to encode.
  static std::string SaveSprite(const std::shared_ptr<engine::Sprite>& sprite, const std::string& fileName);
  static void DeleteSprite(const std::string& path);

  // Where pictures go; the app sets its data folder, and until then a folder under the system's
  // temporary directory is used.
  static void SetPersistentDataPath(std::filesystem::path path);
  static std::filesystem::path PersistentDataPath();
};

}  // namespace foundation
