/*
 * Turns a playing time into a picture key, and builds clips from their JSON descriptions. Read
 * first copies the members it finds and then checks them, so a clip it returns has either frames
 * with a positive rate or a still with a positive duration.
 */
#include "platform/media/video_clip.h"

#include <algorithm>
#include <cmath>

namespace platform {

const std::string& VideoClip::FrameAt(double seconds) const {
  if (frames.empty()) return still;
  // At 24 frames per second, 0.5 s gives index 12, which a clip of 10 frames holds at 9. The limit
  // is applied before the cast, since converting a double too large for size_t is undefined.
  const double index = std::floor(std::max(0.0, seconds) * frameRate);
  return frames[static_cast<size_t>(std::min(index, static_cast<double>(frames.size() - 1)))];
}

}  // namespace platform

namespace engine {

std::shared_ptr<platform::VideoClip> AssetKind<platform::VideoClip>::Read(Assets&, const std::string& key,
                                                                          const std::filesystem::path& path) {
  const std::string text = assets_detail::ReadText(key, kName, path);
  auto fail = [&](const std::string& why) {
    return AssetLoadError(key, std::string(kName), assets_detail::Describe(kName, key, path) + ": " + why);
  };
  auto clip = std::make_shared<platform::VideoClip>();
  clip->key = key;
  try {
    const nlohmann::json j = nlohmann::json::parse(text);
    // An absent member keeps the struct's default, such as a rate of 24.
    if (j.contains("frames")) j.at("frames").get_to(clip->frames);
    if (j.contains("frameRate")) j.at("frameRate").get_to(clip->frameRate);
    if (j.contains("still")) j.at("still").get_to(clip->still);
    if (j.contains("duration")) j.at("duration").get_to(clip->duration);
    if (j.contains("audio")) j.at("audio").get_to(clip->audio);
  } catch (const std::exception& e) {
    throw fail(e.what());
  }
  // Frames win over a still: when both are given, the duration is not checked.
  if (!clip->frames.empty()) {
    if (!(clip->frameRate > 0)) throw fail("frameRate must be positive");
  } else if (!clip->still.empty()) {
    if (!(clip->duration > 0)) throw fail("a still needs a positive duration");
  } else {
    throw fail("neither frames nor a still");
  }
  return clip;
}

}  // namespace engine
