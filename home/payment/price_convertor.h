#pragma once
#include <optional>
#include <stdexcept>
#include <string>

namespace payment {

// A price text that holds no number.
class PriceFormatError : public std::runtime_error {
 public:
  PriceFormatError() : std::runtime_error("Invalid price format.") {}
};

// The store's price texts. A right-to-left label shows comma-separated digit groups in reverse, so
// the display form keeps the groups lowest first: 1,250,000 is written 000,250,1 and shows right.
class PriceConvertor {
 public:
  // The store's text (any digits, grouping and currency word) in display form; throws
  // PriceFormatError when it holds no number.
  static std::string ExtractPriceFromPersianMarkets(const std::string& price, int decimalPlaces);
  static std::string ConvertPersianDigitToEnglishDigit(const std::string& price);
  static std::string FormatPriceWithCommasInRtl(const std::string& price, int decimalPlaces);
  static std::string ReverseStringWithCommas(const std::string& input);
  // The amount of a price in display form or a plain number ("000,25" and "25000" both give 25000),
  // written as a plain number; none when it is not a number.
  static std::optional<std::string> ReadBackPrice(const std::string& price);
  // What a label shows for a price in display form: this engine's text is laid out right to left
  // itself, so the groups go back to reading order, in Persian digits with the Persian separator and
  // the currency word ("000,25" shows "۲۵٬۰۰۰ تومان"). A text that is no price is shown as it is.
  static std::string LabelText(const std::string& price);
};

}  // namespace payment
