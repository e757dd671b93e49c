#pragma once
#include <string>
#include <string_view>

namespace foundation {

class LocalizationUtils {
 public:
  // Every ASCII digit becomes the Persian digit of the same value; nothing else changes. Numbers are
  // turned into plain decimal text before the call.
  static std::string ToPersianNumbers(std::string_view text);
};

}  // namespace foundation
