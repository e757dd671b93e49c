#pragma once
#include <string>

namespace online {

// The public id of the current player (MainContainer's player data, made ready first): the id that
// third-party analytics receive in place of the unique id.
std::string PlayerPublicId();

}  // namespace online
