/*
 * Describes how the video popup is put together, as a builder function stored under the popup's
 * key. The root carries the canvas, fading group, player and sound source, while a stretched child
 * carries the picture. The controller comes last and receives pointers to those parts, so it does
 * not have to search for them.
 */
#include "content/video/video_templates.h"

#include "foundation/video/video_player_popup.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/media/audio_source.h"
#include "platform/media/video_player.h"

namespace content {
namespace {

// Above the scenes' canvases and the ordinary popups: nothing shows through the splash.
constexpr int kVideoSortingOrder = 900;

void VideoPlayerPopupTemplate(engine::GameObject& root) {
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->sortingOrder = kVideoSortingOrder;
  root.AddComponent<engine::GraphicRaycaster>();
  auto* group = root.AddComponent<engine::CanvasGroup>();
  auto* player = root.AddComponent<platform::VideoPlayer>();
  auto* sound = root.AddComponent<platform::AudioSource>();

  auto* picture = engine::GameObject::Create("Video", &root);
  picture->transform().Stretch();
  auto* image = picture->AddComponent<engine::RawImage>();
  image->color = engine::Color::Black();  // catches taps, so the game underneath cannot be touched

  // Every part is built by now, so each pointer below refers to an existing object; a new part has
  // to be created above this line.
  auto* popup = root.AddComponent<foundation::VideoPlayerPopup>();
  popup->rectTransform = &picture->transform();
  popup->videoPlayer = player;
  popup->renderImage = image;
  popup->videoPlayerCanvasGroup = group;
  popup->audioSource = sound;
}

}  // namespace

void RegisterVideoTemplates(engine::Assets& assets) {
  assets.RegisterTemplate(foundation::VideoPlayerPopup::PopupKey, VideoPlayerPopupTemplate);
}

}  // namespace content
