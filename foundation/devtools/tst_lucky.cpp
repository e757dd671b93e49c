/*
 * Keeps a number in the engine's preferences and raises it by a step at each button click. Start
 * loads the number before attaching the listener, so clicks add to the saved value.
 */
#include "foundation/devtools/tst_lucky.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/world.h"

namespace foundation {

void tstLucky::Start() {
  _playerCurrentLuckyPlantNumber = engine::World::Current().prefs().GetInt(LuckyPlantNumberKey, 0);
  engine::Debug::Log("Loaded LuckyPlantNumber: " + std::to_string(_playerCurrentLuckyPlantNumber));
  if (auto* button = changeButton.Get()) button->onClick.AddListener([this] { ChangeLuckyNumber(); });
}

void tstLucky::ChangeLuckyNumber() {
  _playerCurrentLuckyPlantNumber += step;
  engine::PrefsStore& store = engine::World::Current().prefs();
  store.SetInt(LuckyPlantNumberKey, _playerCurrentLuckyPlantNumber);
  // Saved at each click, so the new number does not wait for a later save.
  store.Save();
  engine::Debug::Log("LuckyPlantNumber changed to: " + std::to_string(_playerCurrentLuckyPlantNumber));
}

}  // namespace foundation
