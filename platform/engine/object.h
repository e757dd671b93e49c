#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// A slot in the process-wide object table. Handles name a slot and the generation it had when the
// object was made; freeing the slot bumps the generation, so every old handle reads as absent.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
};

namespace detail {
Object* Resolve(ObjectId id);
}

// Base of everything the scene holds (game objects and components).
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return _id; }
  // True from the moment Destroy was asked for; the object itself goes at the end of the frame.
  bool IsDestroyRequested() const { return _destroyRequested; }
  // Number of live objects, for tests that check nothing leaks.
  static size_t LiveCount();

 protected:
  friend class World;
  bool _destroyRequested = false;

 private:
  ObjectId _id;
};

// Weak, generation-checked handle. Reads as null once the object has been destroyed (at the end of
// the frame in which Destroy was called), never as a dangling pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : _id(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : _id(other.Id()) {}

  T* Get() const {
    if (_id.generation == 0) return nullptr;
    return static_cast<T*>(detail::Resolve(_id));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return _id == o._id; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  ObjectId Id() const { return _id; }
  void Reset() { _id = {}; }

 private:
  ObjectId _id;
};

// A handle to a T found through a dynamic cast, for when only a base pointer is at hand.
template <class T, class U>
Ref<T> RefCast(U* object) {
  return Ref<T>(dynamic_cast<T*>(object));
}

}  // namespace engine
