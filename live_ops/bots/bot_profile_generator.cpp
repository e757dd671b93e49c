/*
 * Builds bot identities by drawing a category and then picking entries from that category's lists
 * in the loaded catalogue. The public drawing methods call Init before the private helpers, which
 * use the catalogue without checking for it. Names pass through the right-to-left text fix on
 * their way into the profile, while picture keys are copied unchanged. One random source serves
 * every draw, so the order of the calls decides which value ends up where.
 */
#include "live_ops/bots/bot_profile_generator.h"

#include <utility>

#include "core_game/level_loading/shared_random.h"
#include "foundation/utils/localization_utils.h"
#include "foundation/utils/rtl_utils.h"
#include "platform/engine/assets.h"
#include "platform/engine/world.h"

namespace live_ops {

using State = RealPlayersCharacterState;

BotProfileGenerator::BotProfileGenerator(std::shared_ptr<core_game::IRandom> random)
    : _random(random ? std::move(random) : std::make_shared<core_game::SharedRandom>()) {}

void BotProfileGenerator::Init() {
  if (_initialized) return;
  _repo = engine::World::Current().assets().Load<BotProfileDataRepo>(BotProfileDataRepo::Key);
  // Set after the load, so a load that throws leaves the generator uninitialised and the next call
  // tries again.
  _initialized = true;
}

void BotProfileGenerator::Clear() {
  _initialized = false;
  _repo.reset();
}

State BotProfileGenerator::DrawCategory() {
  const auto values = foundation::EnumUtils<State>::Values();
  // The upper bound is exclusive: six categories give indexes 0 to 5.
  return values[_random->RangeInt(0, static_cast<int>(values.size()))];
}

const std::string& BotProfileGenerator::DrawFrom(const BotProfileDataRepo::Collection& collection,
                                                 State state) {
  // Loading refused catalogues with a missing or empty list, so the list is there.
  const std::vector<std::string>& entries = collection.at(state);
  // The result refers into the catalogue, so it must be used or copied before Clear lets the
  // catalogue go.
  return entries[_random->RangeInt(0, static_cast<int>(entries.size()))];
}

// Needs a loaded catalogue. The avatar is drawn before the frame, and Nickname stays empty for the
// caller to fill.
ProfileData BotProfileGenerator::DrawPictures(State state) {
  ProfileData profile;
  profile.AvatarKey = DrawFrom(_repo->CharacterAvatarKeyCollection, state);
  profile.AvatarFrameKey = DrawFrom(_repo->CharacterAvatarFrameKeyCollection, state);
  return profile;
}

ProfileData BotProfileGenerator::GenerateRandomIdentity() {
  Init();
  return GenerateRandomIdentityByPersonality(DrawCategory());
}

ProfileData BotProfileGenerator::GenerateRandomIdentityByPersonality(State personality) {
  Init();
  // The name is drawn before the pictures; swapping the two would change what a scripted random
  // source produces.
  const std::string& name = DrawFrom(_repo->CharacterNameCollection, personality);
  ProfileData profile = DrawPictures(personality);
  profile.Nickname = foundation::RtlUtils::FixRtlPersianText(name);
  return profile;
}

std::vector<ProfileData> BotProfileGenerator::GenerateRandomIdentities(int numberOfIdentities) {
  std::vector<ProfileData> identities;
  // A count of zero or less gives an empty list. Draws are independent, so identities can repeat.
  for (int i = 0; i < numberOfIdentities; ++i) identities.push_back(GenerateRandomIdentity());
  return identities;
}

std::vector<ProfileData> BotProfileGenerator::GenerateRandomIdentityWithUnnameDatas(
    int numberOfIdentities, int rateOfUnNamedPossibility) {
  std::vector<ProfileData> identities;
  for (int i = 0; i < numberOfIdentities; ++i) {
    // A rate of 30 makes draws 0 to 29 unnamed; 0 or less names everyone and 100 or more names no
    // one. This draw comes before those of the identity itself.
    const bool unnamed = _random->RangeInt(0, 100) < rateOfUnNamedPossibility;
    identities.push_back(unnamed ? GenerateRandomUnNamedIdentity() : GenerateRandomIdentity());
  }
  return identities;
}

ProfileData BotProfileGenerator::GenerateRandomUnNamedIdentity() {
  Init();
  // The category matters only for the pictures here, since the nickname comes from a number.
  ProfileData profile = DrawPictures(DrawCategory());
  profile.Nickname = GenerateRandomUnNamedPlayerName();
  return profile;
}

std::string BotProfileGenerator::GenerateRandomUnNamedPlayerName() {
  // Five digits from the shared source (not a generator of its own), so that tests can script them.
  const int number = _random->RangeInt(10000, 100000);
  return foundation::RtlUtils::FixRtlPersianText(
      "بازیکن " + foundation::LocalizationUtils::ToPersianNumbers(std::to_string(number)));
}

}  // namespace live_ops
