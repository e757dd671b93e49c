#include "foundation/video/video_player_popup.h"

#include <exception>
#include <utility>

#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/async_utils.h"
#include "platform/engine/assets.h"
#include "platform/engine/completion_source.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/engine/world.h"

namespace foundation {

engine::Task<> VideoPlayerPopup::Init() {
  if (!_config) _config = co_await engine::World::Current().assets().LoadAsync<VideoClipDataKeyRepo>(RepoKey);
}

engine::Task<> VideoPlayerPopup::PlayVideoClip(std::string videoName, float fadeDuration) {
  engine::Ref<VideoPlayerPopup> self(this);
  try {
    co_await Init();
    auto it = _config->DataKeyPairData.find(videoName);
    if (it == _config->DataKeyPairData.end())
      throw std::out_of_range("no video \"" + videoName + "\" in " + RepoKey);
    engine::Assets& assets = engine::World::Current().assets();
    _videoClip = co_await assets.LoadAsync<platform::VideoClip>(it->second);
    if (!_videoClip->audio.empty()) _soundTrack = assets.Load<engine::AudioClip>(_videoClip->audio);
  } catch (const std::exception& e) {
    OnFailed(e.what());
    co_return;
  }
  platform::VideoPlayer* player = videoPlayer.Get();
  if (!player || !self) {
    OnFailed("the popup has no video player");
    co_return;
  }
  if (renderImage) renderImage->color = engine::Color::Black();
  player->clip = _videoClip;
  if (audioSource) {
    audioSource->clip = _soundTrack;
    // Only the effects setting mutes the clip's sound; the music setting plays no part.
    audioSource->SetMute(!FoundationServices::DataManager()->LoadSfxSettingData());
  }
  _isPlaying = true;
  player->prepareCompleted.RemoveListener(_preparedListener);
  player->loopPointReached.RemoveListener(_endListener);
  player->errorReceived.RemoveListener(_errorListener);
  // The player may sit on another object than this popup; its events reach the popup only while it lives.
  _preparedListener = player->prepareCompleted.AddListener([self](platform::VideoPlayer&) {
    if (self) self->OnPrepared();
  });
  _endListener = player->loopPointReached.AddListener([self, fadeDuration](platform::VideoPlayer&) {
    if (self) self->OnEnded(fadeDuration);
  });
  _errorListener = player->errorReceived.AddListener([self](platform::VideoPlayer&, const std::string& why) {
    if (self) self->OnFailed(why);
  });
  player->Prepare();
  // The handle is tested too: a popup destroyed by someone else ends the wait rather than leaving it.
  auto ended = [self] { return !self || !self->_isPlaying; };
  co_await AsyncUtils::WaitUntil(ended);
}

void VideoPlayerPopup::OnPrepared() {
  if (renderImage) {
    renderImage->texture = videoPlayer->texture();
    renderImage->color = engine::Color::White();
  }
  videoPlayer->Play();
  if (audioSource) audioSource->Play();
}

void VideoPlayerPopup::OnEnded(float fadeDuration) {
  _isPlaying = false;
  engine::Spawn(this, FadeAndClose(fadeDuration));
}

void VideoPlayerPopup::OnFailed(const std::string& why) {
  engine::Debug::LogError("video not shown: " + why);
  _isPlaying = false;
  // A black screen that never goes would be worse than no video.
  Close();
}

engine::Task<> VideoPlayerPopup::FadeAndClose(float fadeDuration) {
  if (engine::CanvasGroup* group = videoPlayerCanvasGroup.Get()) {
    engine::CompletionSource<> faded;
    engine::DOFade(group, 0, fadeDuration).WhenEnded([faded](bool) mutable { faded.SetResult(); });
    co_await faded.Task();
  }
  co_await CloseSelf();
}

void VideoPlayerPopup::LateUpdate() {
  // The player decodes a new picture as the clip moves on; the image follows it.
  if (_isPlaying && renderImage && videoPlayer && videoPlayer->texture())
    renderImage->texture = videoPlayer->texture();
}

void VideoPlayerPopup::OnDestroy() {
  engine::Assets& assets = engine::World::Current().assets();
  if (_config) assets.Release(_config);
  if (_videoClip) assets.Release(_videoClip);
  if (_soundTrack) assets.Release(_soundTrack);
  _config.reset();
  _videoClip.reset();
  _soundTrack.reset();
}

}  // namespace foundation
