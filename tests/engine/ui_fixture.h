/*
 * Gives UI tests a harness with an empty scene loaded, canvases and images at known world
 * positions, and one shared log of pointer callbacks. A test makes a canvas, puts images under it,
 * attaches recorders to the objects it watches, drives input through the harness and compares the
 * log. SetUp loads the scene the objects are built in, so a derived fixture with its own SetUp
 * calls this one before creating anything.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/event_system.h"
#include "platform/engine/scene.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/image.h"

namespace uitest {

using namespace engine;

// Places `go` so that its world rect is (x, y, w, h) when its parent spans the screen.
inline void Place(GameObject* go, Rect r) {
  RectTransform& t = go->transform();
  // With both anchors and the pivot at the lower-left corner, anchoredPosition is the plain offset
  // between the two corners. Coinciding anchors span nothing, so sizeDelta is the whole size.
  t.anchorMin = t.anchorMax = t.pivot = {0, 0};
  t.anchoredPosition = {r.x, r.y};
  t.sizeDelta = {r.width, r.height};
}

// Records every pointer callback as "name.Event".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // Not owned. While it is null, callbacks are dropped silently, so a Recorder added without
  // Record() leaves no trace.
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(PointerEventData&) override { Add("Down"); }
  void OnPointerUp(PointerEventData&) override { Add("Up"); }
  void OnPointerClick(PointerEventData&) override { Add("Click"); }
  void OnPointerEnter(PointerEventData&) override { Add("Enter"); }
  void OnPointerExit(PointerEventData&) override { Add("Exit"); }
  void OnBeginDrag(PointerEventData&) override { Add("BeginDrag"); }
  void OnDrag(PointerEventData&) override { Add("Drag"); }
  void OnEndDrag(PointerEventData&) override { Add("EndDrag"); }

 private:
  void Add(const char* what) {
    if (log) log->push_back(name() + "." + what);
  }
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.world().scenes().Register("Ui", 0, [](Scene&) {});
    h.world().scenes().LoadScene("Ui");
  }

  GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0, bool raycaster = true,
                         GameObject* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    if (parent) {
      // A nested canvas takes its order from its parent unless it overrides it, so without this
      // flag sortingOrder would have no effect.
      canvas->overrideSorting = true;
      go->transform().Stretch();
    }
    if (raycaster) go->AddComponent<GraphicRaycaster>();
    return go;
  }

  GameObject* MakeImage(const std::string& name, GameObject* parent, Rect r) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<Image>();
    Place(go, r);
    return go;
  }

  Recorder* Record(GameObject* go) {
    auto* r = go->AddComponent<Recorder>();
    r->log = &log;
    return r;
  }

  // The front of the hit list counts as the topmost object; a point that hits nothing gives null.
  GameObject* TopHit(Vec2 p) {
    auto hits = EventSystem::current()->RaycastAll(p);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
  }

  testkit::Harness h;
  std::vector<std::string> log;
};

}  // namespace uitest
