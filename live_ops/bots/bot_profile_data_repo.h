#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "live_ops/bots/real_players_character_state.h"

namespace live_ops {

// The designers' catalogue of bot identities (configuration asset "BotProfileDataRepo"), written as
// {"CharacterNameCollection": {"boy": ["...", ...], ...}, "CharacterAvatarKeyCollection": {...},
// "CharacterAvatarFrameKeyCollection": {...}}. Names are stored as written. Reading refuses a catalogue
// that lacks a category or has an empty list in one, naming both, since every draw picks from a list.
struct BotProfileDataRepo {
  using Collection = std::map<RealPlayersCharacterState, std::vector<std::string>>;

  static constexpr const char* Key = "BotProfileDataRepo";

  Collection CharacterNameCollection;
  Collection CharacterAvatarKeyCollection;
  Collection CharacterAvatarFrameKeyCollection;
};

// Throws std::invalid_argument naming the collection and the category that is missing or empty.
void from_json(const nlohmann::json& json, BotProfileDataRepo& repo);

}  // namespace live_ops
