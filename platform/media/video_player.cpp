/*
 * Takes a clip through preparation and playback, one step per Update. Prepare only marks the work
 * as pending; FinishPreparing then finds the picture files and shows the first one. While playing,
 * Update advances the time and ShowFrame swaps the texture when the picture key changes. A picture
 * that cannot be found or decoded leaves the player unprepared.
 */
#include "platform/media/video_player.h"

#include <cmath>
#include <exception>

#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace platform {

void VideoPlayer::Prepare() {
  if (_prepared || _preparing == Preparing::Pending) return;
  _preparing = Preparing::Pending;
}

void VideoPlayer::Play() {
  if (!_prepared) {
    _playWhenPrepared = true;
    Prepare();
    return;
  }
  _playing = true;
}

void VideoPlayer::Pause() {
  _playing = false;
  // Withdraws only the wish to start; a pending preparation still completes.
  _playWhenPrepared = false;
}

void VideoPlayer::Stop() {
  _playing = false;
  _playWhenPrepared = false;
  _preparing = Preparing::No;
  _prepared = false;
  _time = 0;
  _shownKey.clear();
  _texture.reset();
  _paths.clear();
}

void VideoPlayer::FinishPreparing() {
  _preparing = Preparing::No;
  std::string error;
  if (!clip) {
    error = "no clip to prepare";
  } else {
    // Every picture must be there before the clip counts as prepared, so a broken clip fails here and
    // never stalls half-way through.
    const engine::Assets& assets = engine::World::Current().assets();
    using Kind = engine::AssetKind<engine::Texture>;
    _paths.clear();
    // Ends at the first error, which is the one reported. Frames that repeat a key share one path
    // entry.
    for (size_t i = 0; i < clip->frameCount() && error.empty(); ++i) {
      const std::string& key = clip->frames.empty() ? clip->still : clip->frames[i];
      try {
        engine::Assets::CheckKey(key, Kind::kName);
        auto path = assets.Find(key, Kind::kFolder, Kind::kExtensions);
        if (path)
          _paths[key] = *path;
        else
          error = "picture \"" + key + "\" of video \"" + clip->key + "\" is missing";
      } catch (const std::exception& e) {
        error = e.what();
      }
    }
  }
  if (!error.empty()) {
    _playWhenPrepared = false;
    errorReceived.Invoke(*this, error);
    return;
  }
  _time = 0;
  if (!ShowFrame()) return;
  // Set before the event, so a handler that calls Play starts playback at once and does not ask
  // for another preparation.
  _prepared = true;
  prepareCompleted.Invoke(*this);
  // Both flags are tested after the event because a handler may have called Pause or Stop.
  if (_playWhenPrepared && _prepared) {
    _playWhenPrepared = false;
    _playing = true;
  }
}

bool VideoPlayer::ShowFrame() {
  const std::string& key = clip->FrameAt(_time);
  if (key == _shownKey && _texture) return true;
  // The path lookup throws for a key not collected during preparation, for example after `clip`
  // was replaced, and is handled like a failed decode.
  try {
    // Decoded straight from its file, past the asset cache, so only the picture on show is in memory.
    _texture =
        engine::AssetKind<engine::Texture>::Read(engine::World::Current().assets(), key, _paths.at(key));
    _shownKey = key;
    return true;
  } catch (const std::exception& e) {
    // Resets the player before raising the error, so a handler can call Prepare or Play again
    // without its request being wiped.
    Stop();
    errorReceived.Invoke(*this, e.what());
    return false;
  }
}

void VideoPlayer::Update() {
  if (_preparing == Preparing::Pending) {
    FinishPreparing();
    return;  // playback starts with the next frame's time
  }
  if (!_playing || !clip) return;
  _time += engine::Time::unscaledDeltaTime();
  const double end = clip->length();
  if (_time >= end) {
    if (isLooping) {
      // The overshoot is kept so the loop stays in time: with a length of 2, a time of 2.05
      // becomes 0.05.
      _time = end > 0 ? std::fmod(_time, end) : 0;
    } else {
      _time = end;
      _playing = false;
    }
    // The picture is brought up to date before the event, so handlers see the last one, or the new
    // pass's picture when looping.
    if (!ShowFrame()) return;
    loopPointReached.Invoke(*this);
    return;
  }
  ShowFrame();
}

}  // namespace platform
