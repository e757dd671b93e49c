#include "platform/engine/object.h"

#include <vector>

namespace engine {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// Process-wide, so that a handle kept from an earlier world (a test, a restart) can never alias.
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);  // slot 0 is never used
  return slots;
}
std::vector<uint32_t>& FreeList() {
  static std::vector<uint32_t> free;
  return free;
}
size_t gLive = 0;
}  // namespace

Object::Object() {
  auto& slots = Slots();
  auto& free = FreeList();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[index].object = this;
  _id = {index, slots[index].generation};
  ++gLive;
}

Object::~Object() {
  auto& slot = Slots()[_id.index];
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;
  FreeList().push_back(_id.index);
  --gLive;
}

size_t Object::LiveCount() { return gLive; }

Object* detail::Resolve(ObjectId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size()) return nullptr;
  const Slot& s = slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace engine
