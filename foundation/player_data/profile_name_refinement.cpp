#include "foundation/player_data/profile_name_refinement.h"

#include "foundation/utils/rtl_utils.h"
#include "foundation/utils/utf8.h"

namespace foundation {

std::string ProfileNameRefinement::EmptyProfileNameCheck(std::string_view profileName,
                                                         std::string_view uniqueIdText) {
  if (!profileName.empty()) return std::string(profileName);
  // An id shorter than five characters shows whole rather than failing.
  std::u32string id = utf8::Decode(uniqueIdText);
  return RtlUtils::FixRtlPersianText("بازیکن " + utf8::Encode(id.substr(0, 5)));
}

}  // namespace foundation
