/*
 * Fetches two build-number thresholds over RPC, keeps them as integers in the preferences, and
 * compares them with the shipped build number to choose an update popup. The fetch and the
 * evaluation are separate tasks that share nothing but the two preference keys, so an evaluation
 * works from whatever was stored last, even when the latest fetch failed. The configuration asset
 * loaded for an evaluation stays referenced until the close callback has run.
 */
#include "online/update/nakama_game_update_checker.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "online/nakama/nakama_manager.h"
#include "online/update/game_update_popup.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace online {
namespace {

// A signed 32-bit decimal, surrounding blanks allowed; anything else throws.
int ParseBuildNumber(const std::string& text, const char* what) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  // from_chars accepts a leading minus but not a plus, so a plus is skipped by hand.
  if (begin < end && text[begin] == '+') ++begin;
  int value = 0;
  auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
  // from_chars stops at the first character it can't use, so the end pointer must be checked too:
  // " 120 " gives 120, while "12a" stops at the 'a' and throws. A number too large for int is
  // reported through ec.
  if (begin == end || ec != std::errc() || ptr != text.data() + end)
    throw std::invalid_argument(std::string(what) + " is not a build number: \"" + text + "\"");
  return value;
}

}  // namespace

engine::Task<> NakamaGameUpdateChecker::GetUpdateBundleVersionCodes() {
  // The gateway is held as a plain reference, so this copy keeps it alive while the coroutine is
  // suspended.
  auto keep = _gateway.shared_from_this();
  auto client = co_await _gateway.GetClient();
  auto session = co_await _gateway.GetSession();
  co_await TryToGetVersionFromServer(std::move(client), std::move(session));
}

engine::Task<> NakamaGameUpdateChecker::TryToGetVersionFromServer(
    std::shared_ptr<platform::nakama::NakamaClient>, std::shared_ptr<platform::nakama::Session>) {
  auto keep = _gateway.shared_from_this();
  try {
    auto answer = co_await _gateway.CallRpcModule<NakamaGameUpdateResponse>("get_update_versions", "");
    // Thrown so that an empty answer takes the same logged path as a failed call or an unreadable
    // number.
    if (!answer) throw std::runtime_error("no answer");
    SaveServerResponse(*answer);
  } catch (const std::exception& e) {
    OnServerConnectionFailed(e);
  }
}

void NakamaGameUpdateChecker::SaveServerResponse(const NakamaGameUpdateResponse& response) {
  // Both numbers are parsed before either is saved, so a bad second one can't leave a new force
  // threshold beside an old optional one.
  int force = ParseBuildNumber(response.bundleVersionForceUpdate, "bundleVersionForceUpdate");
  int optional = ParseBuildNumber(response.bundleVersionUpdate, "bundleVersionUpdate");
  foundation::PrefManager::SaveInt(_forceUpdateToken, force);
  foundation::PrefManager::SaveInt(_normalUpdateToken, optional);
}

void NakamaGameUpdateChecker::OnServerConnectionFailed(const std::exception& ex) {
  engine::Debug::Log(std::string("Failed to fetch update versions from server: ") + ex.what());
}

engine::Task<> NakamaGameUpdateChecker::EvaluateUpdatePopup(std::function<void()> onUpdateClosed) {
  auto detail = co_await engine::World::Current().assets().LoadAsync<GameVersionDetail>("GameVersionDetail");
  // Copies of a std::function copy its captures, so the flag and the handle sit behind shared
  // pointers: whichever copy runs first settles it for all of them.
  auto done = std::make_shared<bool>(false);
  auto held = std::make_shared<std::shared_ptr<GameVersionDetail>>(detail);
  std::function<void()> continuation = [done, held, onUpdateClosed = std::move(onUpdateClosed)] {
    if (*done) return;
    *done = true;
    // The flag is already set, so a callback that re-enters the continuation does nothing. The
    // asset is released only after the callback returns.
    if (onUpdateClosed) onUpdateClosed();
    engine::World::Current().assets().Release(*held);
    held->reset();
  };
  int force = foundation::PrefManager::LoadInt(_forceUpdateToken, 0);
  int optional = foundation::PrefManager::LoadInt(_normalUpdateToken, 0);
  auto kind = Decide(detail->bundleVersion, force, optional);
  if (kind == UpdatePopupKind::None) {
    continuation();
    co_return;
  }
  // The continuation owns a handle to the configuration, so the record passed by reference here
  // lives on for as long as the callback is kept.
  ShowGameUpdatePopup(*detail, kind == UpdatePopupKind::Forced, std::move(continuation));
}

void NakamaGameUpdateChecker::ShowGameUpdatePopup(const GameVersionDetail& detail, bool isForceUpdate,
                                                  std::function<void()> onUpdateClosed) {
  auto* popup =
      foundation::FoundationServices::PopupManager()->ShowPopupByForce<GameUpdatePopup>("GameUpdatePopup");
  if (popup) popup->Setup(detail, isForceUpdate, std::move(onUpdateClosed));
}

// Both limits are inclusive and the forced one is tested first. With thresholds 10 and 20, build
// 10 is Forced, builds 11 to 20 are Optional and build 21 gets None.
UpdatePopupKind NakamaGameUpdateChecker::Decide(int bundleVersion, int forceThreshold,
                                                int optionalThreshold) {
  // One missing threshold switches off both popups, not just its own.
  if (forceThreshold == 0 || optionalThreshold == 0) return UpdatePopupKind::None;
  if (bundleVersion <= forceThreshold) return UpdatePopupKind::Forced;
  if (bundleVersion <= optionalThreshold) return UpdatePopupKind::Optional;
  return UpdatePopupKind::None;
}

}  // namespace online
