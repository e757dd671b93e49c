#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/assets.h"

namespace platform {

// A video as the game ships it: a run of pictures shown at a fixed rate, or one still picture held for
// a duration, with an optional sound track. Stored as video/<key>.json:
//   {"frames": ["video/splash/000", ...], "frameRate": 24, "audio": "splash_jingle"}
//   {"still": "video/card", "duration": 2.5}
// Frame and still names are texture keys; `audio` is an audio clip key.
struct VideoClip {
  std::string key;
  std::vector<std::string> frames;
  float frameRate = 24;
  std::string still;
  double duration = 0;  // of a still; a run of frames lasts frames / frameRate
  std::string audio;

  double length() const { return frames.empty() ? duration : frames.size() / static_cast<double>(frameRate); }
  size_t frameCount() const { return frames.empty() ? (still.empty() ? 0 : 1) : frames.size(); }
  // The texture key shown `seconds` into the clip (clamped to the clip).
  const std::string& FrameAt(double seconds) const;
};

}  // namespace platform

namespace engine {

template <>
struct AssetKind<platform::VideoClip> {
  static constexpr std::string_view kName = "video clip";
  static constexpr std::string_view kFolder = "video";
  static constexpr std::array<std::string_view, 1> kExtensions{".json"};
  // Throws AssetLoadError for a clip with neither frames nor a still, a rate or duration that is not
  // positive, or members of the wrong type.
  static std::shared_ptr<platform::VideoClip> Read(Assets& assets, const std::string& key,
                                                   const std::filesystem::path& path);
};

}  // namespace engine
