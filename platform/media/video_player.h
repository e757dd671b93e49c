#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/unity_event.h"
#include "platform/media/video_clip.h"

namespace platform {

// Plays a VideoClip into a texture that code reads (a RawImage shows it). Preparing checks that every
// picture of the clip exists and decodes the first; it completes, or fails, in the player's next
// Update, as a real decoder's preparation does, through `prepareCompleted` or `errorReceived`. Playing
// advances on unscaled time in Update and decodes one picture at a time, so a long clip never holds
// more than the picture on show. At the clip's end `loopPointReached` is raised; a looping clip then
// starts over, any other stops on its last picture.
class VideoPlayer : public engine::Component {
 public:
  std::shared_ptr<const VideoClip> clip;
  bool isLooping = false;

  engine::UnityEvent<VideoPlayer&> prepareCompleted;
  engine::UnityEvent<VideoPlayer&> loopPointReached;
  engine::UnityEvent<VideoPlayer&, const std::string&> errorReceived;

  void Prepare();
  // Starts from where the clip stands (the beginning after Prepare or Stop). An unprepared clip is
  // prepared first and starts once that completes.
  void Play();
  void Pause();
  // Back to the beginning; the picture is dropped.
  void Stop();

  bool isPrepared() const { return _prepared; }
  bool isPlaying() const { return _playing; }
  double time() const { return _time; }
  double length() const { return clip ? clip->length() : 0; }
  // The picture on show, or null before preparation.
  const std::shared_ptr<engine::Texture>& texture() const { return _texture; }

 protected:
  void Update() override;
  void OnDestroy() override { Stop(); }

 private:
  enum class Preparing { No, Pending };
  void FinishPreparing();
  // Decodes the picture at `_time` when it is not the one on show. False (with the error raised) when
  // it cannot be read.
  bool ShowFrame();

  Preparing _preparing = Preparing::No;
  bool _prepared = false;
  bool _playing = false;
  bool _playWhenPrepared = false;
  double _time = 0;
  std::map<std::string, std::filesystem::path> _paths;  // of the clip's pictures, found when preparing
  std::string _shownKey;
  std::shared_ptr<engine::Texture> _texture;
};

}  // namespace platform
