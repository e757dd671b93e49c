#pragma once
#include <string_view>

namespace online {

enum class MyAttributionStatus { Attributed = 0, NotAttributedYet = 1, NotNeeded = 2, Unknown = 3 };

// The enumeration's own name ("Attributed", …).
std::string_view ToString(MyAttributionStatus status);

}  // namespace online
