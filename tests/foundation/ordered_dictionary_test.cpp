/*
 * Checks a dictionary that keeps its keys in insertion order beside their values. Lookups go by
 * key, while Keys, Values and enumeration follow the order list. Enumeration copies that order
 * when it begins but looks up values as it goes, which decides what a loop sees when it changes
 * the dictionary.
 */
#include "foundation/utils/ordered_dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using foundation::OrderedDictionary;

namespace {

// Goes through the iterator and not Keys, so the tests check the enumeration order itself.
std::vector<std::string> EnumeratedKeys(OrderedDictionary<std::string, int>& d) {
  std::vector<std::string> keys;
  for (auto [key, value] : d) keys.push_back(key);
  return keys;
}

TEST(OrderedDictionary, KeepsFirstInsertionOrderThroughRemoveAndRewrite) {
  OrderedDictionary<std::string, int> d;
  d.Add("k1", 1);
  d.Add("k2", 2);
  d.Add("k3", 3);
  EXPECT_TRUE(d.Remove("k2"));
  EXPECT_FALSE(d.Remove("k2"));
  // Removal gave up the old place, so setting k2 again appends it after k3.
  d.SetItem("k2", 20);
  EXPECT_EQ(EnumeratedKeys(d), (std::vector<std::string>{"k1", "k3", "k2"}));

  d.SetItem("k1", 10);  // a present key keeps its place
  EXPECT_EQ(EnumeratedKeys(d), (std::vector<std::string>{"k1", "k3", "k2"}));
  EXPECT_EQ(d.Item("k1"), 10);
  std::vector<int> values(d.Values().begin(), d.Values().end());
  EXPECT_EQ(values, (std::vector<int>{10, 3, 20}));
}

TEST(OrderedDictionary, ErrorsNameTheKey) {
  OrderedDictionary<std::string, int> d;
  d.Add("coins", 1);
  try {
    d.Add("coins", 2);
    FAIL() << "a second Add of a key must fail";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "The key 'coins' already exists.");
  }
  // The refused Add must leave the first value in place.
  EXPECT_EQ(d.Item("coins"), 1);
  EXPECT_THROW(d.Item("absent"), std::out_of_range);
  d.Clear();
  EXPECT_EQ(d.Count(), 0);
  EXPECT_TRUE(d.Keys().empty());
}

TEST(OrderedDictionary, KeysIsTheLiveOrderList) {
  OrderedDictionary<int, std::string> d;
  d.Add(1, "a");
  // This reference is taken before the second Add and still shows key 2 afterwards. A caller that
  // needs a fixed list must copy it.
  const auto& keys = d.Keys();
  d.Add(2, "b");
  EXPECT_EQ(keys, (std::vector<int>{1, 2}));
}

TEST(OrderedDictionary, EnumerationWalksASnapshotOfTheOrder) {
  OrderedDictionary<std::string, int> d;
  d.Add("a", 1);
  d.Add("b", 2);
  d.Add("c", 3);
  std::vector<std::pair<std::string, int>> seen;
  for (auto [key, value] : d) {
    seen.emplace_back(key, value);
    if (key == "a") {
      d.Add("late", 9);    // not visited
      d.SetItem("b", 20);  // seen with its new value
    }
  }
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", 20}, {"c", 3}}));

  // A key removed before its turn fails its lookup.
  auto it = d.begin();
  // The iterator's snapshot still holds b, so the increment lands on it without trouble; the
  // lookup on dereference is what throws.
  d.Remove("b");
  ++it;
  EXPECT_THROW(*it, std::out_of_range);
}

}  // namespace
