#pragma once
#include <string>
#include <string_view>

namespace foundation {

class ProfileNameRefinement {
 public:
  // A player without a name shows as "بازیکن " and the first five characters of the id text, laid
  // out right-to-left; any other name is returned unchanged.
  static std::string EmptyProfileNameCheck(std::string_view profileName, std::string_view uniqueIdText);
};

}  // namespace foundation
