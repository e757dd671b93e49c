#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {

class GameObject;
class RectTransform;
class Scene;
class World;

// A piece of behaviour attached to a game object. The callbacks follow the usual component-engine
// contract: Awake once when the object is first active (right after the whole template or scene is
// built), OnEnable/OnDisable as the component becomes active-and-enabled or stops being it, Start once
// before the first Update, OnDestroy when the object or component goes at the end of a frame.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *_gameObject; }
  RectTransform& transform() const;
  const std::string& name() const;

  bool enabled() const { return _enabled; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
};

// The UI transform every game object carries: anchors and pivot within the parent's rectangle, an
// anchored position of the pivot, a size delta, and a rotation (degrees about the view axis) and scale.
// World space is the canvas space: reference pixels, origin at the bottom-left of the screen, y up.
class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  float localRotation = 0;  // degrees, counter-clockwise
  Vec3 localScale{1, 1, 1};

  RectTransform* parent() const;
  // The rectangle in local space (origin at the pivot).
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  void SetSize(Vec2 size);  // sets sizeDelta so that the rect has this size

  // Position of the pivot in the parent's local space.
  Vec2 localPosition() const;
  void SetLocalPosition(Vec2 p);
  Vec2 position() const;  // world
  void SetPosition(Vec2 world);
  Vec2 lossyScale() const;

  Affine LocalToWorld() const;
  Affine WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }
  // Corners of the rect in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec2 out[4]) const;
  Rect WorldRect() const;  // axis-aligned bounds of the world corners

  void SetParent(RectTransform* newParent, bool worldPositionStays = true);
  int childCount() const;
  RectTransform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Finds a descendant by a slash-separated path of names ("Panel/Button").
  RectTransform* Find(std::string_view path) const;
  // Stretches to fill the parent.
  void Stretch();

 private:
  Vec2 AnchorReference() const;  // the point anchoredPosition is measured from, in parent space
};

class GameObject final : public Object {
 public:
  // A new object under `parent`, or a root of the active scene.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  ~GameObject() override;

  std::string name;
  std::string tag;

  RectTransform& transform() const { return *_transform; }
  GameObject* parent() const { return _parent; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }
  Scene* scene() const;

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const;
  void SetActive(bool value);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : _children)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : _children) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->_parent)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  // Slash-separated path of names from the scene root, for tests and logs.
  std::string Path() const;

 private:
  friend class RectTransform;
  friend class World;
  friend class Scene;
  friend class SceneManager;
  GameObject();
  void Attach(std::unique_ptr<Component> component);
  void PropagateActivation(bool wasActive);

  RectTransform* _transform = nullptr;
  GameObject* _parent = nullptr;
  Scene* _scene = nullptr;  // set on roots
  bool _activeSelf = true;
  std::vector<std::unique_ptr<GameObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
  return _gameObject->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject->GetComponentInChildren<T>(includeInactive);
}

// Builds an object tree under its root; registered as a template under an asset key.
using TemplateFn = std::function<void(GameObject& root)>;

// Builds a tree with `build` under `parent` (or as a root of the active scene). Awake runs for the
// whole tree after `build` returns, so the builder can wire fields that Awake reads.
GameObject* Instantiate(const TemplateFn& build, GameObject* parent = nullptr, std::string name = "");
// Builds the template registered under `key` (see Assets).
GameObject* Instantiate(std::string_view key, GameObject* parent = nullptr);

// Deferred to the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps a root object alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
