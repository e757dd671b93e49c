/*
 * Pins the text helpers that prepare Persian strings for display: digit replacement, the
 * reordering of words and letters for right-to-left reading, price grouping and the fallback for
 * an empty profile name. Expected strings are in stored character order, so a reordered Persian
 * word appears here with its letters backwards.
 */
#include "foundation/utils/rtl_utils.h"

#include <gtest/gtest.h>

#include "foundation/player_data/profile_name_refinement.h"
#include "foundation/utils/format_error.h"
#include "foundation/utils/localization_utils.h"

using foundation::LocalizationUtils;
using foundation::RtlUtils;

namespace {

TEST(LocalizationUtils, ToPersianNumbersReplacesOnlyAsciiDigits) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (Case c : {Case{"Level 12", "Level ۱۲"}, Case{"-5", "-۵"}, Case{"", ""},
                 Case{"0123456789", "۰۱۲۳۴۵۶۷۸۹"}, Case{"1.5,2", "۱.۵,۲"}, Case{"٣ ۳", "٣ ۳"},
                 // the timed-reward texts are built from these digits
                 Case{"1 دقیقه و 30 ثانیه", "۱ دقیقه و ۳۰ ثانیه"}, Case{"x50", "x۵۰"},
                 Case{"45ثانیه", "۴۵ثانیه"}, Case{"24 ساعت", "۲۴ ساعت"}})
    EXPECT_EQ(LocalizationUtils::ToPersianNumbers(c.in), c.out) << c.in;
}

TEST(RtlUtils, FixRtlPersianTextReordersWordByWord) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Words come out last first. Persian words and Persian digits are also reversed inside, while
  // Latin words and ASCII digits keep their order. Input of whitespace alone comes back unchanged,
  // but spaces around real words collapse.
  for (Case c : {
           Case{"abc 12 xyz", "xyz 12 abc"},
           Case{"Level 5!", "5 Level"},
           Case{"ali_2000 علی", "یلع ali_2000"},
           Case{"علی رضا", "اضر یلع"},
           Case{"۱۲۳", "۳۲۱"},
           Case{"می\u200cخواهم", "مهاوخ یم"},  // the zero-width non-joiner splits the word
           Case{"a (b) c?", "c b a"},
           Case{"   ", "   "},
           Case{"\t\n", "\t\n"},
           Case{"", ""},
           Case{"علیali", "ali یلع"},  // a script change splits a word
           Case{"  x   y  ", "y x"},
           Case{"😀", ""},
           Case{"user@mail.com #1", "#1 user@mail.com"},
       })
    EXPECT_EQ(RtlUtils::FixRtlPersianText(c.in), c.out) << c.in;
}

TEST(RtlUtils, DigitsAndPrices) {
  EXPECT_EQ(RtlUtils::ConvertPersianDigitToEnglishDigit("۰۹۱۲ abc ٣"), "0912 abc ٣");
  EXPECT_EQ(RtlUtils::ReverseStringWithCommas("12"), "12");
  EXPECT_EQ(RtlUtils::ReverseStringWithCommas("1,234,567"), "567,234,1");
  EXPECT_EQ(RtlUtils::ReverseStringWithCommas(",a,"), ",a,");
  // The price is divided before it is grouped: 12,500 / 10 = 1,250, whose comma groups are then
  // swapped to 250,1.
  EXPECT_EQ(RtlUtils::FormatPriceWithCommasInRtl("12,500", 10), "250,1");
  EXPECT_EQ(RtlUtils::ExtractPriceFromPersianMarkets("۱۲,۵۰۰ تومان", 10), "250,1");
  try {
    RtlUtils::FormatPriceWithCommasInRtl("abc", 10);
    FAIL();
  } catch (const foundation::FormatError& e) {
    EXPECT_STREQ(e.what(), "Invalid price format.");
  }
  EXPECT_THROW(RtlUtils::FormatPriceWithCommasInRtl("100", 0), std::invalid_argument);
}

TEST(ProfileNameRefinement, EmptyNameShowsThePlayerWordAndFiveCharactersRightToLeft) {
  using foundation::ProfileNameRefinement;
  EXPECT_EQ(ProfileNameRefinement::EmptyProfileNameCheck("", "12345"), "12345 نکیزاب");
  // Only the first five characters of the second argument are shown, and a shorter one is used
  // whole.
  EXPECT_EQ(ProfileNameRefinement::EmptyProfileNameCheck("", "88649123"), "88649 نکیزاب");
  EXPECT_EQ(ProfileNameRefinement::EmptyProfileNameCheck("", "12"), "12 نکیزاب");
  // A name that is present skips the reordering, which would drop its brackets.
  EXPECT_EQ(ProfileNameRefinement::EmptyProfileNameCheck("Sara (2)", "12345"), "Sara (2)");
}

}  // namespace
