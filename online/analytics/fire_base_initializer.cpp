/*
 * Brings Firebase up in one coroutine and lets other flows wait for it. _hasToStopCallToInit
 * admits one attempt at a time and stays set after success; Running() holds the completion source
 * that WhenBroughtUp awaits meanwhile. An unavailable dependency, or an exception before
 * _isInitialized is set, clears the flag, so the next InitFireBase starts over.
 */
#include "online/analytics/fire_base_initializer.h"

#include <memory>

#include "platform/engine/completion_source.h"
#include "platform/engine/log.h"

namespace online {
namespace {

// The bring-up under way, for the flows that must wait for it.
std::shared_ptr<engine::CompletionSource<>>& Running() {
  static std::shared_ptr<engine::CompletionSource<>> running;
  return running;
}

}  // namespace

bool FireBaseInitializer::_hasToStopCallToInit = false;
std::optional<platform::FirebaseApp> FireBaseInitializer::_app;
bool FireBaseInitializer::_isInitialized = false;

engine::Task<> FireBaseInitializer::InitFireBase() {
  if (_hasToStopCallToInit) co_return;
  // Set before the first co_await, so a second call made while the check is pending returns above
  // instead of starting another check.
  _hasToStopCallToInit = true;
  engine::Debug::Log("Start Firebase initialization");
  // The local pointer keeps the source alive for SetResult below even if ResetForTests clears
  // Running() in between.
  auto running = std::make_shared<engine::CompletionSource<>>();
  Running() = running;

  engine::CompletionSource<platform::FirebaseDependencyStatus> answer;
  auto status = platform::FirebaseDependencyStatus::UnavailableOther;
  try {
    auto& firebase = platform::FirebaseSdk::Shared();
    // The callback holds its own copy of answer, so it does not refer to this coroutine's frame.
    firebase.CheckAndFixDependencies(
        [answer](platform::FirebaseDependencyStatus s) mutable { answer.SetResult(s); });
    // Resumes in the frame loop, on the main thread, whichever thread the library answered on.
    status = co_await answer.Task();
    if (status == platform::FirebaseDependencyStatus::Available) {
      _app = firebase.DefaultApp();
      firebase.SetCrashlyticsReportUncaughtExceptionsAsFatal(true);
      firebase.SubscribeTokenReceived(&FireBaseInitializer::OnTokenReceived);
      firebase.SubscribeMessageReceived(&FireBaseInitializer::OnMessageReceived);
      // Set after the app and both subscriptions are in place, so an exception from them leaves it
      // false and the catch block allows a retry.
      _isInitialized = true;
      engine::Debug::Log("Firebase is initialized with messaging support.");
    } else {
      engine::Debug::LogError("Could not resolve all Firebase dependencies: " +
                              std::string(platform::ToString(status)));
      _hasToStopCallToInit = false;
    }
  } catch (...) {
    // A bring-up that broke is not under way any more: the next call tries again.
    if (!_isInitialized) _hasToStopCallToInit = false;
    // Waiters are released on failure too, or they would wait forever; they learn the outcome from
    // IsInitialized, not from the task.
    running->SetResult();
    // After ResetForTests a newer attempt may have put its own source here, so only this attempt's
    // source is cleared.
    if (Running() == running) Running().reset();
    throw;
  }
  running->SetResult();
  if (Running() == running) Running().reset();
}

engine::Task<> FireBaseInitializer::WhenBroughtUp() {
  // The pointer is copied, so the source outlives a reset of Running() during the wait.
  if (auto running = Running()) co_await running->Task();
}

void FireBaseInitializer::OnTokenReceived(const std::string&) {
  engine::Debug::Log("Firebase messaging registration token received.");
}

void FireBaseInitializer::OnMessageReceived(const platform::FirebaseMessage& message) {
  engine::Debug::Log("Push Notification Received: Title='" + message.title + "', Body='" + message.body +
                     "'");
}

void FireBaseInitializer::ResetForTests() {
  _hasToStopCallToInit = false;
  _app.reset();
  _isInitialized = false;
  Running().reset();
}

}  // namespace online
