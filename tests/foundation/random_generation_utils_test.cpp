/*
 * Checks the random helpers, token names, list shuffling and enum listing. Exact results are
 * compared where the output is fixed by the input, a seed or a supplied draw function; elsewhere
 * the tests check only ranges, alphabets and membership. The generator's state is static, so tests
 * that need a known state seed it first.
 */
#include "foundation/utils/random_generation_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "foundation/utils/enum_utils.h"
#include "foundation/utils/random.h"
#include "foundation/utils/shuffle_utils.h"
#include "foundation/utils/token_generation.h"

using foundation::RandomGenerationUtils;

namespace demo {
// The values are out of order on purpose, and 200 does not fit a signed byte: read as signed it
// would be -56 and sort before Green.
enum class Colour : uint8_t { Red = 2, Green = 0, Blue = 200, Black = 1 };
}
template <>
struct foundation::EnumTraits<demo::Colour> {
  using E = demo::Colour;
  // Entries follow the declaration, not the values, so the sorted order expected from Values
  // cannot come from this list unchanged.
  static constexpr std::array entries{EnumEntry<E>{E::Red, "Red"}, EnumEntry<E>{E::Green, "Green"},
                                      EnumEntry<E>{E::Blue, "Blue"}, EnumEntry<E>{E::Black, "Black"}};
};

namespace {

TEST(TokenGeneration, SuffixesCompose) {
  using foundation::TokenGeneration;
  EXPECT_EQ(TokenGeneration::GenerateEndToken(TokenGeneration::GenerateStartToken("Yalda")),
            "Yalda_Start_Token_End");
  EXPECT_EQ(TokenGeneration::GenerateEndToken("Yalda"), "Yalda_End");
  EXPECT_EQ(TokenGeneration::GenerateStartPopupToken("Duel"), "Duel_Start_Popup_Id");
  EXPECT_EQ(TokenGeneration::GenerateUserStartEventToken("Duel"), "Duel_User_Start_Event_Token");
}

TEST(RandomGenerationUtils, DeterministicFiveDigitNumberIsStable) {
  // These exact numbers pin the algorithm. Any change to it would give existing ids a different
  // number, and it fails here.
  EXPECT_EQ(RandomGenerationUtils::GenerateDeterministicFiveDigitNumber(""), 56595);
  EXPECT_EQ(RandomGenerationUtils::GenerateDeterministicFiveDigitNumber("12345"), 88649);
  // Ids may be short, long or non-ASCII; the result must still have five digits, from 10000 to
  // 99999.
  for (const char* id : {"a", "device-7f3a", "بازیکن", "00000000-0000-0000-0000-000000000000"}) {
    int n = RandomGenerationUtils::GenerateDeterministicFiveDigitNumber(id);
    EXPECT_GE(n, 10000) << id;
    EXPECT_LE(n, 99999) << id;
  }
}

TEST(RandomGenerationUtils, StringsAndNumbersStayInTheirAlphabetAndRange) {
  EXPECT_EQ(RandomGenerationUtils::GenerateRandomString(0), "");
  // A length of zero is valid and gives empty text, but a negative one throws.
  EXPECT_THROW(RandomGenerationUtils::GenerateRandomString(-1), std::out_of_range);
  std::string digits = RandomGenerationUtils::GenerateRandomStringByNums(200);
  EXPECT_EQ(digits.size(), 200u);
  EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), ::isdigit));
  std::string small = RandomGenerationUtils::GenerateRandomStringBySmallAlphabet(200);
  EXPECT_TRUE(std::all_of(small.begin(), small.end(), ::islower));

  for (int d : {1, 5, 9}) {
    int low = 1;
    // Gives the smallest number with d digits: 1 for one digit, 10000 for five. One digit
    // therefore never yields 0.
    for (int i = 1; i < d; ++i) low *= 10;
    for (int i = 0; i < 50; ++i) {
      int n = RandomGenerationUtils::GenerateRandomNumberWithDigitCount(d);
      EXPECT_GE(n, low);
      EXPECT_LT(static_cast<int64_t>(n), static_cast<int64_t>(low) * 10);
    }
  }
  // Ten digits are refused because such numbers can exceed a 32-bit int. The message must name
  // both the limits and the parameter.
  for (int bad : {0, 10, -3}) {
    try {
      RandomGenerationUtils::GenerateRandomNumberWithDigitCount(bad);
      FAIL() << bad;
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("Digit count must be between 1 and 9."), std::string::npos);
      EXPECT_NE(std::string(e.what()).find("digitCount"), std::string::npos);
    }
  }
}

TEST(ShuffleUtils, DrawsCountMinusOneTimesFromShrinkingRanges) {
  for (int count : {0, 1, 2, 5}) {
    std::vector<int> list(count);
    for (int i = 0; i < count; ++i) list[i] = i;
    std::vector<int> bounds;
    // The draw function receives the size of the part still to be shuffled. For five elements the
    // sizes are 5, 4, 3, 2; lists of zero or one element draw nothing.
    foundation::ShuffleUtils::ShuffleList(list, [&](int n) {
      bounds.push_back(n);
      return 0;
    });
    std::vector<int> expected;
    for (int n = count; n >= 2; --n) expected.push_back(n);
    EXPECT_EQ(bounds, expected) << count;
  }
  // Always drawing 0 moves each tail element to the front in turn: a fixed, checkable permutation.
  std::vector<int> list{0, 1, 2, 3};
  foundation::ShuffleUtils::ShuffleList(list, [](int) { return 0; });
  // Each step swaps the last open element with the drawn one: 0123 becomes 3120, then 2130, then
  // 1230.
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 0}));

  std::vector<int> shuffled{1, 2, 3, 4, 5, 6};
  foundation::ShuffleUtils::ShuffleList(shuffled);
  // The order is random, so sorting shows only that no element was lost or doubled.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(EnumUtils, ValuesInUnsignedOrderAndExclusions) {
  using demo::Colour;
  using Utils = foundation::EnumUtils<Colour>;
  EXPECT_EQ(Utils::Values(), (std::vector<Colour>{Colour::Green, Colour::Black, Colour::Red, Colour::Blue}));
  try {
    // With every value excluded there is nothing to pick, so the call throws.
    Utils::GetRandomEnumExcluding({Colour::Red, Colour::Green, Colour::Blue, Colour::Black});
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "No available values to select from.");
  }
  foundation::Random::InitState(7);
  std::set<Colour> seen;
  for (int i = 0; i < 200; ++i) seen.insert(Utils::GetRandomEnumExcluding({}));
  EXPECT_EQ(seen.size(), 4u);
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(Utils::GetRandomEnumExcluding({Colour::Red, Colour::Green, Colour::Blue}), Colour::Black);
}

TEST(Random, RangesAndSeeding) {
  foundation::Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(foundation::Random::Range(0, 3));
  // The same seed must restart the same sequence.
  foundation::Random::InitState(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(foundation::Random::Range(0, 3), first[i]);
  // For ints the upper bound is excluded, so Range(0, 3) gives 0, 1 or 2. Equal bounds are allowed
  // and return that bound.
  EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](int v) { return v >= 0 && v < 3; }));
  EXPECT_EQ(foundation::Random::Range(4, 4), 4);
  for (int i = 0; i < 100; ++i) {
    float f = foundation::Random::Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    // Unlike the int form, the float form may return its upper bound.
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_EQ(foundation::Random::Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
