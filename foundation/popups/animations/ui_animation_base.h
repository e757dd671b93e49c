#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/ease.h"
#include "platform/engine/math.h"
#include "platform/engine/tween.h"

namespace engine {
class RectTransform;
}

namespace foundation {

// A keyed tween recipe for a popup's entrance or exit, read from "UIAnimationRepo". Every scale is the
// rectangle's local scale and every position its anchored position.
class UIAnimationBase {
 public:
  virtual ~UIAnimationBase() = default;

  std::string key;
  engine::Ease easeType = engine::Ease::OutQuad;
  float duration = 0.5f;

  // Starts the animation on `rect` and returns the running tween or sequence.
  virtual engine::Tween Play(engine::RectTransform* rect) = 0;

  // Members absent from the JSON keep their defaults.
  virtual void FromJson(const nlohmann::json& json);

  // Registers the six kinds under the class names the repository's data uses. Idempotent.
  static void RegisterKinds();
};

namespace ui_animation_json {
// [x, y] or {"x": .., "y": ..}; absent keeps `value`.
void Read(const nlohmann::json& json, const char* name, engine::Vec2& value);
// [x, y, z] or {"x": .., "y": .., "z": ..}; absent keeps `value`.
void Read(const nlohmann::json& json, const char* name, engine::Vec3& value);
void Read(const nlohmann::json& json, const char* name, float& value);
void Read(const nlohmann::json& json, const char* name, int& value);
// The stored number of the curve.
void Read(const nlohmann::json& json, const char* name, engine::Ease& value);
}  // namespace ui_animation_json

}  // namespace foundation
