/*
 * Builds small scenes in memory and reads back the pixels they render to. A test makes textures
 * and sprites, places images or text under the canvas that SetUp creates, then passes a renderer
 * to Draw. The objects stay in the world held by h, so a change made to one between two calls of
 * Draw shows up in the second. The channel helpers split a pixel for comparisons that need a
 * tolerance.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/scene.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/render/offscreen_renderer.h"

namespace rendertest {

using namespace engine;

// 0xAARRGGBB, premultiplied, as the surface stores it.
inline uint8_t A(uint32_t p) {
  return p >> 24;
}
inline uint8_t R(uint32_t p) {
  return (p >> 16) & 0xff;
}
inline uint8_t G(uint32_t p) {
  return (p >> 8) & 0xff;
}
inline uint8_t B(uint32_t p) {
  return p & 0xff;
}

// A texture of one opaque colour, or of four quadrants (top-left, top-right, bottom-left, bottom-right).
inline std::shared_ptr<Texture> MakeTexture(int w, int h, uint32_t tl, uint32_t tr, uint32_t bl,
                                            uint32_t br) {
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  t->pixels.resize(static_cast<size_t>(w) * h);
  // Row 0 is the top. The halves are integer divisions, so an odd size gives its extra row or
  // column to the bottom or right: for h = 5, rows 0 and 1 are top and rows 2 to 4 bottom.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->pixels[static_cast<size_t>(y) * w + x] = (y < h / 2) ? (x < w / 2 ? tl : tr) : (x < w / 2 ? bl : br);
  return t;
}
inline std::shared_ptr<Texture> MakeTexture(int w, int h, uint32_t argb) {
  return MakeTexture(w, h, argb, argb, argb, argb);
}

inline std::shared_ptr<Sprite> MakeSprite(std::shared_ptr<Texture> t) {
  auto s = std::make_shared<Sprite>();
  s->texture = t;
  // The sprite spans the whole texture, so t must not be null and must already have its size.
  s->rect = {0, 0, static_cast<float>(t->width), static_cast<float>(t->height)};
  return s;
}

// A scene with one root canvas; objects are placed by their world rect in canvas units.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.world().scenes().Register("Render", 0, [](Scene&) {});
    h.world().scenes().LoadScene("Render");
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  GameObject* Place(const std::string& name, Rect r, GameObject* parent = nullptr) {
    auto* go = GameObject::Create(name, parent ? parent : canvas);
    RectTransform& t = go->transform();
    // With anchors and pivot at (0, 0), r.x and r.y place the lower-left corner. A test that
    // changes the pivot afterwards has to set the position again.
    t.anchorMin = t.anchorMax = t.pivot = {0, 0};
    t.anchoredPosition = {r.x, r.y};
    t.sizeDelta = {r.width, r.height};
    return go;
  }
  Image* AddImage(const std::string& name, Rect r, Color color, GameObject* parent = nullptr) {
    auto* img = Place(name, r, parent)->AddComponent<Image>();
    img->color = color;
    return img;
  }
  Text* AddText(const std::string& name, Rect r, std::string text, int size,
                TextAnchor anchor = TextAnchor::MiddleCenter) {
    auto* t = Place(name, r)->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->alignment = anchor;
    return t;
  }
  // Renders at `w` × `h` and returns the surface.
  const platform::SoftwareSurface& Draw(platform::OffscreenRenderer& r) {
    // The size is the one r was built with. The returned reference shows r's current surface, so r
    // must outlive it.
    r.Render(h.world());
    return r.surface();
  }

  testkit::Harness h;
  GameObject* canvas = nullptr;
};

}  // namespace rendertest
