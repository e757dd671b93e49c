#pragma once
#include <memory>
#include <string>

#include "foundation/popups/base_popup_controller.h"
#include "foundation/video/video_clip_data_key_repo.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/task.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/media/audio_source.h"
#include "platform/media/video_clip.h"
#include "platform/media/video_player.h"

namespace foundation {

// Plays one video full screen (popup "VideoPlayerPopup"), fades out at the clip's end and closes
// itself. The clip's sound plays unless the player has switched sound effects off.
class VideoPlayerPopup : public BasePopupController {
 public:
  static constexpr const char* PopupKey = "VideoPlayerPopup";
  static constexpr const char* RepoKey = "VideoClipDataKeyRepo";

  engine::Ref<platform::VideoPlayer> videoPlayer;
  engine::Ref<engine::RawImage> renderImage;
  engine::Ref<engine::CanvasGroup> videoPlayerCanvasGroup;
  engine::Ref<platform::AudioSource> audioSource;

  engine::Task<> Init();
  // Ends when the clip has reached its end; the fade and the closing follow. A video that cannot be
  // shown (an unknown name, a clip that does not load or prepare) is logged, the popup closes, and
  // the task ends all the same: nothing that waits for a video may wait for ever.
  engine::Task<> PlayVideoClip(std::string videoName, float fadeDuration);

  bool isPlaying() const { return _isPlaying; }

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void OnPrepared();
  void OnEnded(float fadeDuration);
  void OnFailed(const std::string& why);
  engine::Task<> FadeAndClose(float fadeDuration);

  std::shared_ptr<VideoClipDataKeyRepo> _config;
  std::shared_ptr<platform::VideoClip> _videoClip;
  std::shared_ptr<engine::AudioClip> _soundTrack;
  bool _isPlaying = false;
  int _preparedListener = 0, _endListener = 0, _errorListener = 0;
};

}  // namespace foundation
