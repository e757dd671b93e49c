/*
 * Checks how records and dictionaries travel to JSON text and back. A record's members are listed
 * once in a macro, and that list drives both writing and reading. Dictionaries use a separate pair
 * of calls that wrap key and value pairs in an items array, so order and non-text keys survive.
 * The cases also fix which inputs give an empty result and which throw.
 */
#include "foundation/utils/json_serialization_utility.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using foundation::JsonSerializationUtility;

namespace demo {
enum class Kind { First = 0, Second = 1 };
struct Reward {
  int value = 0;
  Kind kind = Kind::First;
  std::string label = "none";
  std::vector<int> steps;
  std::map<std::string, int> byName;
};
KASHI_JSON_RECORD(Reward, value, kind, label, steps, byName)
}  // namespace demo

namespace {

TEST(JsonSerializationUtility, RecordsKeepDeclarationOrderAndDefaults) {
  demo::Reward r;
  r.value = 5;
  r.kind = demo::Kind::Second;
  r.steps = {1, 2};
  // Inserted as b then a, but std::map sorts its keys, so the expected text has a first.
  r.byName = {{"b", 2}, {"a", 1}};
  EXPECT_EQ(JsonSerializationUtility::Serialize(r),
            R"({"value":5,"kind":1,"label":"none","steps":[1,2],"byName":{"a":1,"b":2}})");

  // Members the record lacks are skipped; members the JSON lacks (or sets to null) keep their defaults.
  auto read = JsonSerializationUtility::Deserialize<demo::Reward>(R"({"value":7,"extra":true,"label":null})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->value, 7);
  EXPECT_EQ(read->label, "none");
  EXPECT_EQ(read->kind, demo::Kind::First);

  EXPECT_FALSE(JsonSerializationUtility::Deserialize<demo::Reward>(""));
  // Empty text and a JSON null both give an empty result, while text cut off half-way throws, so
  // callers must handle both outcomes.
  EXPECT_FALSE(JsonSerializationUtility::Deserialize<demo::Reward>("null"));
  EXPECT_THROW(JsonSerializationUtility::Deserialize<demo::Reward>("{\"value\":"),
               nlohmann::json::parse_error);
}

TEST(JsonSerializationUtility, ANumberTheMemberCannotHoldRefusesTheRecord) {
  // 4294967297 is 2^32 + 1, which would wrap to 1 if cut down to 32 bits. In the last text only
  // the second element is bad, yet the record is refused whole.
  for (const char* text : {R"({"value": 1e300})", R"({"value": 4294967297})", R"({"steps": [1, -1e300]})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(JsonSerializationUtility::Deserialize<demo::Reward>(text), std::out_of_range);
  }
  // The lowest 32-bit int must still be accepted, so the range check has to include its bound.
  EXPECT_EQ(JsonSerializationUtility::Deserialize<demo::Reward>(R"({"value": -2147483648})")->value,
            -2147483648);
}

TEST(JsonSerializationUtility, DictionariesUseTheItemsForm) {
  foundation::OrderedDictionary<std::string, std::string> empty;
  EXPECT_EQ(JsonSerializationUtility::SerializeDictionary(empty), R"({"items":[]})");

  foundation::OrderedDictionary<std::string, std::string> registry;
  // Added in reverse alphabetical order, so a writer or reader that sorted the keys would fail
  // here.
  registry.Add("z", "int");
  registry.Add("a", "string");
  std::string text = JsonSerializationUtility::SerializeDictionary(registry);
  EXPECT_EQ(text, R"({"items":[{"Key":"z","Value":"int"},{"Key":"a","Value":"string"}]})");

  auto back = JsonSerializationUtility::DeserializeDictionary<std::string, std::string>(text);
  EXPECT_EQ(back.Keys(), (std::vector<std::string>{"z", "a"}));
  EXPECT_EQ(back.Item("a"), "string");

  // A std::map works too. Its int key is written as the number 3, not as text, and the value uses
  // the record form.
  std::map<int, demo::Reward> records{{3, demo::Reward{}}};
  EXPECT_EQ(JsonSerializationUtility::SerializeDictionary(records),
            R"({"items":[{"Key":3,"Value":{"value":0,"kind":0,"label":"none","steps":[],"byName":{}}}]})");
}

TEST(JsonSerializationUtility, DictionaryReadingEdgeCases) {
  for (const char* blank : {"", R"({"items":[]})", "null"})
    EXPECT_EQ((JsonSerializationUtility::DeserializeDictionary<std::string, int>(blank).Count()), 0) << blank;
  // A repeated key is an error; neither the first nor the last value wins.
  EXPECT_THROW((JsonSerializationUtility::DeserializeDictionary<std::string, int>(
                   R"({"items":[{"Key":"a","Value":1},{"Key":"a","Value":2}]})")),
               std::invalid_argument);
  // A null items member throws, although null as the whole text reads as an empty dictionary.
  EXPECT_THROW((JsonSerializationUtility::DeserializeDictionary<std::string, int>(R"({"items":null})")),
               std::invalid_argument);
}

}  // namespace
