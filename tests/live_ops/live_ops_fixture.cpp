#include "live_ops_fixture.h"

#include "core_game/popups/level_exit_popup.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

namespace live_ops_test {

namespace {

// The component does not find its own transform here, so the template hands it over. The root
// keeps the name it came with.
template <class Popup>
void PopupTemplate(engine::GameObject& root) {
  root.AddComponent<engine::Image>();
  auto* popup = root.AddComponent<Popup>();
  popup->rectTransform = &root.transform();
}

}  // namespace

void LiveOpsFixture::RegisterFixtureTemplates() {
  engine::Assets& assets = h.world().assets();
  // The lambda copies the id pointer; it points at a string literal, so it stays valid for later
  // instantiations.
  for (const char* id : {"A", "B", "C"})
    assets.RegisterTemplate(std::string("Fixture-Button-") + id,
                            [id](engine::GameObject& root) { root.name = std::string("Button-") + id; });
  assets.RegisterTemplate("Fixture-Popup", PopupTemplate<foundation::BasePopupController>);
  assets.RegisterTemplate("Fixture-WinBlock", PopupTemplate<live_ops::BaseWinBlockPopup>);
  assets.RegisterTemplate("Fixture-WinBlock2", PopupTemplate<live_ops::BaseWinBlockPopup>);
  assets.RegisterTemplate("Fixture-LoseBlock", PopupTemplate<live_ops::BaseLoseBlockPopup>);
  assets.RegisterTemplate("Fixture-StartBlock", PopupTemplate<live_ops::BaseStartBlockPopup>);
  assets.RegisterTemplate("Fixture-Exit", [](engine::GameObject& root) {
    auto* popup = root.AddComponent<core_game::LevelExitPopup>();
    popup->rectTransform = &root.transform();
    engine::GameObject* exit = engine::GameObject::Create("Exit", &root);
    exit->AddComponent<engine::Image>();
    popup->levelExitButton = exit->AddComponent<engine::Button>();
  });
}

// Walks whole trees, so nested objects count too, and inactive ones are not skipped.
int LiveOpsFixture::Alive(const std::string& name) {
  int count = 0;
  std::function<void(engine::RectTransform&)> walk = [&](engine::RectTransform& t) {
    if (t.gameObject().name == name) ++count;
    for (int i = 0; i < t.childCount(); ++i) walk(*t.GetChild(i));
  };
  for (engine::Scene* scene : h.world().scenes().LoadedScenes())
    for (const auto& root : scene->rootObjects()) walk(root->transform());
  // Objects kept by DontDestroyOnLoad are looked up apart from the loaded scenes.
  for (const auto& root : h.world().scenes().PersistentScene().rootObjects()) walk(root->transform());
  return count;
}

}  // namespace live_ops_test
