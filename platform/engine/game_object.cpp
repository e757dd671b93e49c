/*
 * Builds and changes the tree of game objects, and turns anchors, pivots and scales into world
 * placement. Each object is owned by its parent's child list or, for a root, by its scene's root
 * list, so reparenting and reordering come down to moving one unique_ptr. Activation spreads down
 * from the object whose effective state flipped, and the world is told of the components on the
 * way. Sizes and matrices are not cached: each call works them out again, so a changed field shows
 * at the next read.
 */
#include "platform/engine/game_object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"

namespace engine {

// ---------------------------------------------------------------- Component

Component::~Component() {
  if (auto* w = World::TryCurrent()) w->Unregister(this);
}

RectTransform& Component::transform() const { return _gameObject->transform(); }
const std::string& Component::name() const { return _gameObject->name; }

void Component::SetEnabled(bool value) {
  if (_enabled == value) return;
  _enabled = value;
  if (!_gameObject->activeInHierarchy()) return;
  if (value)
    World::Current().Activate(this);
  else
    World::Current().Deactivate(this);
}

bool Component::isActiveAndEnabled() const { return _enabled && _gameObject->activeInHierarchy(); }

// ---------------------------------------------------------------- GameObject

GameObject::GameObject() {
  // The transform bypasses Attach, so it is neither registered with the world nor activated, and
  // PropagateActivation skips it to match.
  auto t = std::make_unique<RectTransform>();
  t->_gameObject = this;
  _transform = t.get();
  _components.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children first, then components, so nothing sees a half-gone parent.
  _children.clear();
  _components.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  std::unique_ptr<GameObject> go(new GameObject());
  go->name = std::move(name);
  GameObject* raw = go.get();
  if (parent) {
    raw->_parent = parent;
    parent->_children.push_back(std::move(go));
  } else {
    Scene* scene = World::Current().scenes().GetActiveScene();
    if (!scene) scene = &World::Current().scenes().PersistentScene();
    raw->_scene = scene;
    scene->_roots.push_back(std::move(go));
  }
  return raw;
}

Scene* GameObject::scene() const {
  const GameObject* g = this;
  while (g->_parent) g = g->_parent;
  return g->_scene;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g; g = g->_parent)
    if (!g->_activeSelf) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (_activeSelf == value) return;
  bool was = activeInHierarchy();
  _activeSelf = value;
  // Under an inactive parent the effective state is false before and after, so only the flag
  // changes and no component is notified.
  if (activeInHierarchy() != was) PropagateActivation(was);
}

// Call only after this object's effective state has flipped; the new state is taken as the
// opposite of `wasActive`.
void GameObject::PropagateActivation(bool wasActive) {
  World& w = World::Current();
  bool now = !wasActive;
  // Indexing and rereading size() keep the loop valid if a callback adds a component and the
  // vector reallocates; iterators would dangle.
  for (size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i].get();
    if (c == _transform) continue;
    if (now)
      w.Activate(c);
    else
      w.Deactivate(c);
  }
  // A child switched off by itself was inactive before and stays so, which rules out its whole
  // subtree.
  for (size_t i = 0; i < _children.size(); ++i)
    if (_children[i]->_activeSelf) _children[i]->PropagateActivation(wasActive);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The owner is set before the world sees the component, because transform(), name() and
  // isActiveAndEnabled() dereference it. A component's constructor runs earlier still and must not
  // call them.
  c->_gameObject = this;
  _components.push_back(std::move(component));
  World& w = World::Current();
  w.Register(c);
  if (activeInHierarchy()) w.Activate(c);
}

std::string GameObject::Path() const {
  std::string path = name;
  for (const GameObject* g = _parent; g; g = g->_parent) path = g->name + "/" + path;
  return path;
}

// ---------------------------------------------------------------- RectTransform

RectTransform* RectTransform::parent() const {
  GameObject* p = gameObject().parent();
  return p ? &p->transform() : nullptr;
}

namespace {
// A transform's ancestors from the root down to itself. Sizes and placements depend on the parent's,
// so reading them in this order computes each once: asking each parent again (as the one-level rules
// read) costs the square of the depth, and the draw walk asks for every graphic every frame.
struct TransformChain {
  static constexpr int kMax = 64;
  const RectTransform* links[kMax];
  int count = 0;
  // False when deeper than kMax; callers then fall back to the one-level rules.
  bool Fill(const RectTransform* t) {
    for (; t; t = t->parent()) {
      if (count == kMax) return false;
      links[count++] = t;
    }
    std::reverse(links, links + count);
    return true;
  }
};
// The anchors' share of the parent plus sizeDelta: anchors 0 to 1 in a 1080-wide parent with a
// delta of -40 give 1040, while equal anchors give sizeDelta itself.
Vec2 SizeIn(const RectTransform& t, Vec2 parentSize) {
  return Vec2::Scale(t.anchorMax - t.anchorMin, parentSize) + t.sizeDelta;
}
}  // namespace

Rect RectTransform::rect() const {
  TransformChain chain;
  Vec2 size;
  if (chain.Fill(this)) {
    Vec2 parentSize{0, 0};
    for (int i = 0; i < chain.count; ++i) parentSize = SizeIn(*chain.links[i], parentSize);
    size = parentSize;
  } else {
    // More than 64 links guarantee a parent here. The recursion climbs one level at a time until
    // the remaining chain fits.
    size = SizeIn(*this, parent()->rect().size());
  }
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSize(Vec2 size) {
  Vec2 parentSize = parent() ? parent()->rect().size() : Vec2{0, 0};
  // SizeIn solved for sizeDelta: to be 1000 wide when stretched across 1080, the delta becomes
  // -80. With stretched anchors the size changes again when the parent is resized.
  sizeDelta = size - Vec2::Scale(anchorMax - anchorMin, parentSize);
}

Vec2 RectTransform::AnchorReference() const {
  RectTransform* p = parent();
  if (!p) return {0, 0};
  Rect pr = p->rect();
  Vec2 amin = pr.min() + Vec2::Scale(anchorMin, pr.size());
  Vec2 amax = pr.min() + Vec2::Scale(anchorMax, pr.size());
  // The pivot picks the point within the anchor box. In a 200-wide parent with a centred pivot,
  // anchors 0.25 and 0.75 lie at -50 and 50, so pivot 0 measures from -50 and pivot 1 from 50.
  return {Lerp(amin.x, amax.x, pivot.x), Lerp(amin.y, amax.y, pivot.y)};
}

Vec2 RectTransform::localPosition() const { return AnchorReference() + anchoredPosition; }
void RectTransform::SetLocalPosition(Vec2 p) { anchoredPosition = p - AnchorReference(); }

Affine RectTransform::LocalToWorld() const {
  TransformChain chain;
  if (!chain.Fill(this)) {
    Affine local = Affine::TRS(localPosition(), localRotation, {localScale.x, localScale.y});
    return parent()->LocalToWorld() * local;
  }
  // The root's anchor reference is the origin; below it, the anchor box inside the parent's rect.
  Affine world;
  Vec2 parentSize{0, 0};
  for (int i = 0; i < chain.count; ++i) {
    const RectTransform& t = *chain.links[i];
    Vec2 reference{0, 0};
    if (i > 0) {
      const RectTransform& p = *chain.links[i - 1];
      // At this point parentSize is the size of link i - 1, so this is the parent's bottom-left
      // corner in its own space.
      Vec2 pmin{-p.pivot.x * parentSize.x, -p.pivot.y * parentSize.y};
      Vec2 amin = pmin + Vec2::Scale(t.anchorMin, parentSize);
      Vec2 amax = pmin + Vec2::Scale(t.anchorMax, parentSize);
      reference = {Lerp(amin.x, amax.x, t.pivot.x), Lerp(amin.y, amax.y, t.pivot.y)};
    }
    Affine local =
        Affine::TRS(reference + t.anchoredPosition, t.localRotation, {t.localScale.x, t.localScale.y});
    world = i == 0 ? local : world * local;
    // Updated last, since the reference above needs the parent's size and the next link needs this
    // one's.
    parentSize = SizeIn(t, parentSize);
  }
  return world;
}

Vec2 RectTransform::position() const { return LocalToWorld().Apply({0, 0}); }

void RectTransform::SetPosition(Vec2 world) {
  RectTransform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Vec2 RectTransform::lossyScale() const {
  Vec2 s{localScale.x, localScale.y};
  for (RectTransform* p = parent(); p; p = p->parent()) s = Vec2::Scale(s, {p->localScale.x, p->localScale.y});
  return s;
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
  Rect r = rect();
  Affine m = LocalToWorld();
  out[0] = m.Apply({r.x, r.y});
  out[1] = m.Apply({r.x, r.y + r.height});
  out[2] = m.Apply({r.x + r.width, r.y + r.height});
  out[3] = m.Apply({r.x + r.width, r.y});
}

Rect RectTransform::WorldRect() const {
  Vec2 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::SetParent(RectTransform* newParent, bool worldPositionStays) {
  GameObject& go = gameObject();
  GameObject* oldParent = go.parent();
  GameObject* target = newParent ? &newParent->gameObject() : nullptr;
  if (target == oldParent) return;
  // The walk starts at the target itself, so parenting to oneself is caught too. A cycle would
  // make every walk up the parents endless.
  for (GameObject* g = target; g; g = g->parent())
    if (g == &go) throw std::invalid_argument("SetParent: a transform cannot be parented under itself");

  // World placement must be read before the links change, because each value is built from the old
  // ancestors.
  Vec2 worldPos = position();
  float worldRot = localRotation;
  Vec2 worldScale = lossyScale();
  for (RectTransform* p = parent(); p; p = p->parent()) worldRot += p->localRotation;
  bool wasActive = go.activeInHierarchy();

  // Also read before the move: a root finds its own list through it, and an object detached to the
  // root level stays in this scene.
  Scene* scene = go.scene();
  auto& from = oldParent ? oldParent->_children : scene->_roots;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &go; });
  // Ownership leaves the slot before the erase; erasing a full slot would delete the object and
  // its subtree.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);
  if (target) {
    go._parent = target;
    go._scene = nullptr;
    target->_children.push_back(std::move(owned));
  } else {
    go._parent = nullptr;
    go._scene = scene;
    scene->_roots.push_back(std::move(owned));
  }

  // Takes the new ancestors' effect back out: a world rotation of 30 under parents adding up to 90
  // becomes -60, and a world scale of 2 under 4 becomes 0.5. Anchors and sizeDelta stay as they
  // are, so a stretched rect takes its size from the new parent.
  if (worldPositionStays) {
    float parentRot = 0;
    Vec2 parentScale{1, 1};
    for (RectTransform* p = parent(); p; p = p->parent()) parentRot += p->localRotation;
    if (RectTransform* p = parent()) parentScale = p->lossyScale();
    localRotation = worldRot - parentRot;
    if (parentScale.x != 0 && parentScale.y != 0)
      localScale = {worldScale.x / parentScale.x, worldScale.y / parentScale.y, localScale.z};
    SetPosition(worldPos);
  }
  // Done last, so components woken by the move find the object already linked and placed.
  if (go.activeInHierarchy() != wasActive) go.PropagateActivation(wasActive);
}

int RectTransform::childCount() const { return static_cast<int>(gameObject().children().size()); }

RectTransform* RectTransform::GetChild(int index) const {
  auto& ch = gameObject().children();
  if (index < 0 || index >= static_cast<int>(ch.size())) throw std::out_of_range("GetChild: index out of range");
  return &ch[index]->transform();
}

static std::vector<std::unique_ptr<GameObject>>& SiblingList(GameObject& go) {
  if (go.parent()) return const_cast<std::vector<std::unique_ptr<GameObject>>&>(go.parent()->children());
  return const_cast<std::vector<std::unique_ptr<GameObject>>&>(go.scene()->rootObjects());
}

int RectTransform::GetSiblingIndex() const {
  auto& list = SiblingList(gameObject());
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &gameObject()) return static_cast<int>(i);
  return -1;
}

void RectTransform::SetSiblingIndex(int index) {
  auto& list = SiblingList(gameObject());
  int from = GetSiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == index) return;
  auto owned = std::move(list[from]);
  // The index counts positions after the removal, so it is the final place: moving A to 2 in A, B,
  // C, D leaves B, C, D and then gives B, C, A, D.
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(owned));
}

void RectTransform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList(gameObject()).size()) - 1); }

// Each step looks at direct children, inactive ones included, and takes the first with the name
// without trying a later namesake. An empty path gives this transform, and a trailing slash is
// ignored.
RectTransform* RectTransform::Find(std::string_view path) const {
  const GameObject* cur = &gameObject();
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& ch : cur->children())
      if (ch->name == part) {
        next = ch.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return &cur->transform();
}

// Anchors at the parent's corners put the reference point at the pivot's share of its rect, so a
// zero offset fits exactly for any pivot.
void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

// ---------------------------------------------------------------- free functions

GameObject* Instantiate(const TemplateFn& build, GameObject* parent, std::string name) {
  World& w = World::Current();
  w.BeginConstruction();
  GameObject* root = GameObject::Create(std::move(name), parent);
  try {
    build(*root);
  } catch (...) {
    // Every BeginConstruction needs its EndConstruction, even when the builder throws.
    w.EndConstruction();
    throw;
  }
  w.EndConstruction();
  return root;
}

GameObject* Instantiate(std::string_view key, GameObject* parent) {
  const TemplateFn& build = World::Current().assets().GetTemplate(key);
  return Instantiate(build, parent, std::string(key));
}

void Destroy(GameObject* object) {
  if (object) World::Current().RequestDestroy(object);
}
void Destroy(Component* component) {
  if (!component) return;
  // The owner keeps a raw pointer to its transform, which transform() dereferences unchecked, so
  // removing it alone would leave that pointer dangling.
  if (dynamic_cast<RectTransform*>(component)) {
    Debug::LogError("Destroy: a transform cannot be destroyed on its own; destroy its game object");
    return;
  }
  World::Current().RequestDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects");
    return;
  }
  World::Current().scenes().MoveToPersistent(object);
}

}  // namespace engine
