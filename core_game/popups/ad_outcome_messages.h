#pragma once
#include <string>

#include "platform/engine/game_object.h"

namespace core_game {

// What a rewarded-video popup does when the video was closed early or failed: it steps aside, the
// standard message says why, and the popup comes back when the message closes.
inline constexpr const char* kAdErrorTitle = "خطا!!";
inline constexpr const char* kAdClosedText = "ویدیو رو کامل ندیدی!!";
inline constexpr const char* kAdFailedText = "پخش ویدیو با خطا مواجه شد!!";

void ShowAdMessageOver(engine::GameObject& popup, const std::string& text);

// The waiting overlay while a video loads, made directly (not queued) so that it covers the popup at once.
engine::Ref<engine::GameObject> CreateMiniLoading();
void DestroyMiniLoading(engine::Ref<engine::GameObject>& miniLoading);

}  // namespace core_game
