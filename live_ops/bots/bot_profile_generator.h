#pragma once
#include <memory>
#include <string>
#include <vector>

#include "live_ops/bots/bot_profile_data_repo.h"
#include "live_ops/bots/profile_data.h"

namespace core_game {
class IRandom;
}

namespace live_ops {

// Draws bot identities from the designers' catalogue ("BotProfileDataRepo"): a category, then a name,
// an avatar and a frame of that category, each uniformly. Unnamed identities carry "بازیکن" and five
// Persian digits in place of a name. Each drawing operation loads the catalogue first.
class BotProfileGenerator {
 public:
  // Null draws from the game's shared random source.
  explicit BotProfileGenerator(std::shared_ptr<core_game::IRandom> random = nullptr);
  BotProfileGenerator(const BotProfileGenerator&) = delete;
  BotProfileGenerator& operator=(const BotProfileGenerator&) = delete;

  // Once until Clear: loads the catalogue, blocking; a catalogue that cannot be loaded throws the
  // asset's error.
  void Init();
  ProfileData GenerateRandomIdentity();
  std::vector<ProfileData> GenerateRandomIdentities(int numberOfIdentities);
  // Each identity is unnamed when a draw in 0..99 falls below the rate.
  std::vector<ProfileData> GenerateRandomIdentityWithUnnameDatas(int numberOfIdentities,
                                                                 int rateOfUnNamedPossibility);
  ProfileData GenerateRandomUnNamedIdentity();
  ProfileData GenerateRandomIdentityByPersonality(RealPlayersCharacterState personality);
  std::string GenerateRandomUnNamedPlayerName();
  void Clear();

 private:
  RealPlayersCharacterState DrawCategory();
  const std::string& DrawFrom(const BotProfileDataRepo::Collection& collection,
                              RealPlayersCharacterState state);
  ProfileData DrawPictures(RealPlayersCharacterState state);

  std::shared_ptr<core_game::IRandom> _random;
  std::shared_ptr<BotProfileDataRepo> _repo;
  bool _initialized = false;
};

}  // namespace live_ops
