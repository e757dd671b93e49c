/*
 * Holds what the animation kinds share: reading the common members, registering each kind under
 * its class name, and the JSON readers that the kinds' own FromJson methods call. The readers
 * overwrite a value only when its member is present and not null, so defaults set in the class
 * survive sparse data. A kind's FromJson calls the base version first and then reads its own
 * members.
 */
#include "foundation/popups/animations/ui_animation_base.h"

#include "foundation/popups/animations/alpha_animation.h"
#include "foundation/popups/animations/jelly_enter_animation.h"
#include "foundation/popups/animations/jelly_exit_animation.h"
#include "foundation/popups/animations/scale_animation.h"
#include "foundation/popups/animations/slide_from_animation.h"
#include "foundation/popups/animations/slide_to_animation.h"
#include "platform/engine/class_registry.h"

namespace foundation {

void UIAnimationBase::FromJson(const nlohmann::json& json) {
  // A key that is not a string is passed over, leaving the animation with an empty key, whereas a
  // duration of the wrong type throws from get.
  if (auto it = json.find("key"); it != json.end() && it->is_string()) key = it->get<std::string>();
  ui_animation_json::Read(json, "easeType", easeType);
  ui_animation_json::Read(json, "duration", duration);
}

// Has to run before animations are read from JSON, because the reader finds a kind by its
// registered class name. A new kind needs a line here as well as its class.
void UIAnimationBase::RegisterKinds() {
  using engine::ClassRegistry;
  ClassRegistry::Register<UIAnimationBase, AlphaAnimation>(AlphaAnimation::kClassName);
  ClassRegistry::Register<UIAnimationBase, JellyEnterAnimation>(JellyEnterAnimation::kClassName);
  ClassRegistry::Register<UIAnimationBase, JellyExitAnimation>(JellyExitAnimation::kClassName);
  ClassRegistry::Register<UIAnimationBase, ScaleAnimation>(ScaleAnimation::kClassName);
  ClassRegistry::Register<UIAnimationBase, SlideFromAnimation>(SlideFromAnimation::kClassName);
  ClassRegistry::Register<UIAnimationBase, SlideToAnimation>(SlideToAnimation::kClassName);
}

namespace ui_animation_json {

namespace {
// Picks one component by position from an array or by name from an object, and falls back when it
// is absent. A component that is present but not a number throws.
float Component(const nlohmann::json& v, int index, const char* axis, float fallback) {
  if (v.is_array()) return index < static_cast<int>(v.size()) ? v[index].get<float>() : fallback;
  if (auto it = v.find(axis); it != v.end()) return it->get<float>();
  return fallback;
}
}  // namespace

void Read(const nlohmann::json& json, const char* name, engine::Vec2& value) {
  auto it = json.find(name);
  if (it == json.end() || it->is_null()) return;
  // Each component falls back on its own: [5] read into (1, 2) gives (5, 2), and {"y": 7} gives
  // (1, 7).
  value = {Component(*it, 0, "x", value.x), Component(*it, 1, "y", value.y)};
}

void Read(const nlohmann::json& json, const char* name, engine::Vec3& value) {
  auto it = json.find(name);
  if (it == json.end() || it->is_null()) return;
  value = {Component(*it, 0, "x", value.x), Component(*it, 1, "y", value.y), Component(*it, 2, "z", value.z)};
}

void Read(const nlohmann::json& json, const char* name, float& value) {
  if (auto it = json.find(name); it != json.end() && !it->is_null()) value = it->get<float>();
}

// A fractional number is cut to its whole part, so 2.7 is read as 2.
void Read(const nlohmann::json& json, const char* name, int& value) {
  if (auto it = json.find(name); it != json.end() && !it->is_null()) value = it->get<int>();
}

// The number is cast as it stands, so the data must use the numbering of engine::Ease.
void Read(const nlohmann::json& json, const char* name, engine::Ease& value) {
  if (auto it = json.find(name); it != json.end() && !it->is_null())
    value = static_cast<engine::Ease>(it->get<int>());
}

}  // namespace ui_animation_json

}  // namespace foundation
