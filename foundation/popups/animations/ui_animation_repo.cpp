/*
 * Turns the JSON list into owned animation objects of the right kinds and finds them by key with a
 * scan from the front.
 */
#include "foundation/popups/animations/ui_animation_repo.h"

#include "platform/engine/polymorphic_json.h"

namespace foundation {

UIAnimationBase* UIAnimationRepo::Get(std::string_view key) const {
  for (const auto& animation : animations)
    if (animation && animation->key == key) return animation.get();
  return nullptr;
}

void from_json(const nlohmann::json& json, UIAnimationRepo& repo) {
  // Must come before the loop, which creates each entry by its registered class name.
  UIAnimationBase::RegisterKinds();
  // Cleared even when the list is absent, so a reread leaves no old animations and pointers got
  // earlier from Get become invalid.
  repo.animations.clear();
  auto it = json.find("animations");
  if (it == json.end() || it->is_null()) return;
  for (const auto& entry : *it)
    if (auto animation = engine::ReadPolymorphic<UIAnimationBase>(entry))
      repo.animations.push_back(std::move(animation));
}

}  // namespace foundation
