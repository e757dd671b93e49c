#pragma once
#include <algorithm>
#include <memory>
#include <ranges>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace foundation {

// A dictionary that remembers the order in which its keys were first added. Enumeration walks a
// snapshot of that order and looks each value up as it goes, so the dictionary may be changed while
// it is being enumerated: new keys are not visited, changed values are seen, and a key removed before
// its turn fails its lookup.
template <class TKey, class TValue>
class OrderedDictionary {
 public:
  using KeyList = std::vector<TKey>;

  template <bool Const>
  class BasicIterator {
   public:
    using Owner = std::conditional_t<Const, const OrderedDictionary, OrderedDictionary>;
    using value_type = std::pair<const TKey&, std::conditional_t<Const, const TValue&, TValue&>>;
    using difference_type = std::ptrdiff_t;
    BasicIterator() = default;
    BasicIterator(std::shared_ptr<const KeyList> snapshot, Owner* owner)
        : _snapshot(std::move(snapshot)), _owner(owner) {}
    // Throws std::out_of_range when the key was removed after the enumeration began.
    value_type operator*() const {
      const TKey& key = (*_snapshot)[_index];
      return {key, _owner->Item(key)};
    }
    BasicIterator& operator++() {
      ++_index;
      return *this;
    }
    void operator++(int) { ++_index; }
    // An iterator is at the end once it has passed the last key of its own snapshot, so keys added
    // during an enumeration never extend it.
    bool operator==(const BasicIterator& other) const {
      if (AtEnd() || other.AtEnd()) return AtEnd() && other.AtEnd();
      return _snapshot == other._snapshot && _index == other._index;
    }

   private:
    bool AtEnd() const { return !_snapshot || _index >= _snapshot->size(); }
    std::shared_ptr<const KeyList> _snapshot;
    std::size_t _index = 0;
    Owner* _owner = nullptr;
  };
  using Iterator = BasicIterator<false>;
  using ConstIterator = BasicIterator<true>;

  OrderedDictionary() = default;

  // Throws std::invalid_argument when the key is already present.
  void Add(const TKey& key, TValue value) {
    if (_dictionary.count(key) != 0)
      throw std::invalid_argument("The key '" + KeyText(key) + "' already exists.");
    _dictionary.emplace(key, std::move(value));
    _order.push_back(key);
  }

  bool Remove(const TKey& key) {
    if (_dictionary.erase(key) == 0) return false;
    _order.erase(std::find(_order.begin(), _order.end(), key));
    return true;
  }

  // Throws std::out_of_range for an absent key.
  TValue& Item(const TKey& key) {
    auto it = _dictionary.find(key);
    if (it == _dictionary.end()) throw std::out_of_range("The key '" + KeyText(key) + "' was not found.");
    return it->second;
  }
  const TValue& Item(const TKey& key) const { return const_cast<OrderedDictionary*>(this)->Item(key); }

  // A new key goes to the end of the order; a present key keeps its place.
  void SetItem(const TKey& key, TValue value) {
    auto it = _dictionary.find(key);
    if (it != _dictionary.end()) {
      it->second = std::move(value);
      return;
    }
    _order.push_back(key);
    _dictionary.emplace(key, std::move(value));
  }

  // The live order list, not a copy.
  const KeyList& Keys() const { return _order; }

  // Looked up lazily, in key order, at the moment of enumeration.
  auto Values() const {
    return _order | std::views::transform([this](const TKey& key) -> const TValue& { return Item(key); });
  }

  int Count() const { return static_cast<int>(_dictionary.size()); }
  bool ContainsKey(const TKey& key) const { return _dictionary.count(key) != 0; }
  void Clear() {
    _dictionary.clear();
    _order.clear();
  }

  Iterator begin() { return Iterator(std::make_shared<const KeyList>(_order), this); }
  Iterator end() { return Iterator(nullptr, this); }
  ConstIterator begin() const { return ConstIterator(std::make_shared<const KeyList>(_order), this); }
  ConstIterator end() const { return ConstIterator(nullptr, this); }

 private:
  static std::string KeyText(const TKey& key) {
    if constexpr (std::is_convertible_v<const TKey&, std::string>) {
      return std::string(key);
    } else if constexpr (std::is_enum_v<TKey>) {
      return std::to_string(static_cast<std::underlying_type_t<TKey>>(key));
    } else if constexpr (std::is_arithmetic_v<TKey>) {
      return std::to_string(key);
    } else if constexpr (requires { std::string(key.name()); }) {
      return std::string(key.name());  // a class, as std::type_index names it
    } else {
      std::ostringstream out;
      out << key;
      return out.str();
    }
  }

  std::unordered_map<TKey, TValue> _dictionary;
  KeyList _order;
};

}  // namespace foundation
