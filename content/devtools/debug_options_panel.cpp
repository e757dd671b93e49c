/*
 * Builds a developer overlay once, on a persistent root with its own canvas, and keeps it in step
 * with the stored values. Install creates the root, Build lays out the hidden panel and the button
 * that toggles it, and the clicks read or write through DeveloperOptions or hand over to
 * components placed on the rows. ShowValues is the one path from storage to the screen: it runs on
 * opening, after each edit and on every Update while the panel is open. The current event is kept
 * as an index into a list that is fetched anew at each use.
 */
#include "content/devtools/debug_options_panel.h"

#include <optional>
#include <string>

#include "content/devtools/back_up_tast.h"
#include "content/devtools/bot_start_controller.h"
#include "content/devtools/screenshot_capturer.h"
#include "content/ui/ui_kit.h"
#include "foundation/devtools/tst_lucky.h"
#include "live_ops/bots/bot_performance_config.h"
#include "online/recovery/recovery_page_controller.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace content {

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr float kRowHeight = 115;
constexpr float kFirstRowY = 690;
// The box reaches from just under the DEV button to near the screen's foot; rows keep their screen places.
constexpr float kBoxY = -25;
// Centred at -25, the box spans 870 down to -920, and the DEV button's lower edge is at 915 - 40 =
// 875.
constexpr float kBoxHeight = 1790;
constexpr int kSteps[] = {-10, -1, 1, 10};

engine::Text* AddLabel(GameObject* parent, const std::string& name, Vec2 offset, Vec2 size,
                       const std::string& text, engine::TextAnchor alignment) {
  engine::Text* label = ui::AddText(ui::Child(name, parent, offset, size), text, 40, ui::kTitleColor);
  label->alignment = alignment;
  label->direction = engine::TextDirection::AsGiven;
  return label;
}

// A negative number brings its own sign, so only positive steps get one added: 10 gives "+10", -10
// gives "-10". The result also goes into the button's object name.
std::string StepLabel(int step) {
  return (step > 0 ? "+" : "") + std::to_string(step);
}

}  // namespace

DebugOptionsPanel* DebugOptionsPanel::Install(bool dev) {
  if (!dev) return nullptr;
  if (DebugOptionsPanel* existing = Find()) return existing;
  DebugOptionsPanel* panel = nullptr;
  // The builder sets the captured pointer, so returning it relies on Instantiate running the
  // builder before it returns.
  GameObject* root = engine::Instantiate(
      [&panel](GameObject& root) {
        ui::MakeScreenCanvas(root, kSortingOrder);
        panel = root.AddComponent<DebugOptionsPanel>();
        panel->Build();
        root.AddComponent<ScreenshotCapturer>();
      },
      nullptr, kObjectName);
  // Find searches only the persistent scene, so the root has to be there for a later Install to
  // recognise it instead of building a second overlay.
  engine::DontDestroyOnLoad(root);
  return panel;
}

// Both the name and the component must match, so another persistent root that happens to share the
// name is passed over.
DebugOptionsPanel* DebugOptionsPanel::Find() {
  engine::World* world = engine::World::TryCurrent();
  if (!world) return nullptr;
  for (const auto& root : world->scenes().PersistentScene().rootObjects())
    if (root->name == kObjectName)
      if (auto* panel = root->GetComponent<DebugOptionsPanel>()) return panel;
  return nullptr;
}

void DebugOptionsPanel::Build() {
  GameObject* root = &gameObject();
  GameObject* panel = ui::Fill("Panel", root);
  _panel = panel;
  // The backdrop takes every touch, so nothing under the open panel reacts.
  auto* backdrop = panel->AddComponent<engine::Image>();
  backdrop->color = engine::Color{0, 0, 0, 0.6f};
  GameObject* box = ui::Child("Box", panel, {0, kBoxY}, {1020, kBoxHeight});
  ui::AddImage(box, "ui/panel", engine::Color::Hex(0xF3E6CC));
  AddLabel(box, "Title", {-250, 810 - kBoxY}, {480, 100}, "Developer options",
           engine::TextAnchor::MiddleCenter);
  // Beside the title, so that every row below keeps its place on the screen.
  BuildEvents(ui::Child("Events", box, {0, 810 - kBoxY}, {1000, 100}));

  // Turns a row number into a position inside the box. Subtracting kBoxY cancels the box's own
  // offset: row 2 gets 690 - 230 + 25 = 485 in the box, which is 460 on the screen.
  auto rowY = [](int row) { return kFirstRowY - row * kRowHeight - kBoxY; };
  int row = 0;
  // Rows and listeners keep the address of each option, so the list behind Options() must stay in
  // place for as long as the panel exists.
  for (const DeveloperOptions::Option& option : DeveloperOptions::Options()) {
    GameObject* line = ui::Child(option.name, box, {0, rowY(row++)}, {1000, kRowHeight});
    AddLabel(line, "Name", {-320, 0}, {340, 100}, option.name, engine::TextAnchor::MiddleLeft)->fontSize = 31;
    engine::InputField* value = ui::AddInputField("Value", line, {-70, 0}, {150, 90}, "0",
                                                  engine::InputField::ContentType::IntegerNumber);
    // Ten characters fit the largest 32-bit int, 2147483647; with a minus sign, nine digits are
    // left.
    value->characterLimit = 10;
    const DeveloperOptions::Option* typedInto = &option;
    value->onEndEdit.AddListener([this, typedInto](const std::string& typed) { Enter(*typedInto, typed); });
    _rows.push_back({&option, value});
    float x = 80;
    // The four steppers land at x 80, 200, 320 and 440; at 110 wide they leave gaps of 10.
    for (int step : kSteps) {
      auto button = ui::AddButton("Step" + StepLabel(step), line, {x, 0}, {110, 90}, StepLabel(step), true);
      const DeveloperOptions::Option* asked = &option;
      button.button->onClick.AddListener([this, asked, step] { Step(*asked, step); });
      x += 120;
    }
  }

  GameObject* lucky = ui::Child("LuckyPlant", box, {0, rowY(row++)}, {1000, kRowHeight});
  AddLabel(lucky, "Name", {-320, 0}, {340, 100}, "LuckyPlantNumber", engine::TextAnchor::MiddleLeft)
      ->fontSize = 31;
  _luckyValue = AddLabel(lucky, "Value", {-70, 0}, {150, 100}, "0", engine::TextAnchor::MiddleCenter);
  // The component gets its button here, while the number beside it is refreshed by ShowValues from
  // the preferences.
  auto* luckyTest = lucky->AddComponent<foundation::tstLucky>();
  luckyTest->changeButton = ui::AddButton("Change", lucky, {200, 0}, {230, 90}, "+1", true).button;
  ui::AddButton("EndDuel", lucky, {410, 0}, {160, 90}, "End duel", true).button->onClick.AddListener([this] {
    Close();
    DeveloperOptions::EndDuelNow();
  });

  GameObject* backup = ui::Child("Backup", box, {0, rowY(row++)}, {1000, kRowHeight});
  // BackUpTast::Awake adds listeners only to buttons that are already assigned, so the three
  // fields must be filled before it runs.
  auto* backupTest = backup->AddComponent<BackUpTast>();
  backupTest->test = ui::AddButton("Upload", backup, {-375, 0}, {235, 90}, "Backup").button;
  backupTest->test2 = ui::AddButton("Download", backup, {-125, 0}, {235, 90}, "Download").button;
  backupTest->test3 = ui::AddButton("Restore", backup, {125, 0}, {235, 90}, "Restore").button;
  // The local data and the copy side by side, before choosing one.
  ui::AddButton("Compare", backup, {375, 0}, {235, 90}, "Compare").button->onClick.AddListener([this] {
    Close();
    online::RecoveryPageController::Open();
  });

  GameObject* actions = ui::Child("Actions", box, {0, rowY(row++)}, {1000, kRowHeight});
  ui::AddButton("PlayGame", actions, {-300, 0}, {300, 100}, "PlayGame").button->onClick.AddListener([this] {
    Close();
    DeveloperOptions::PlayGame();
  });
  ui::AddButton("PlayYalda", actions, {-20, 0}, {230, 100}, "PlayYalda").button->onClick.AddListener([this] {
    Close();
    DeveloperOptions::PlayYaldaLevel();
  });
  ui::AddButton("Close", actions, {260, 0}, {300, 100}, "Close", true).button->onClick.AddListener([this] {
    Close();
  });

  // The bots take two rows, the cells above and their buttons below.
  BuildBots(ui::Child("Bots", box, {0, rowY(row)}, {1000, kRowHeight}),
            ui::Child("BotActions", box, {0, rowY(row + 1)}, {1000, kRowHeight}));
  row += 2;
  // Only the panel is hidden. This component and the DEV button sit on the root, so they stay
  // active and can open it again.
  panel->SetActive(false);

  // Drawn last, so it stays reachable over the open panel.
  ui::AddButton("DevButton", root, {-455, 915}, {150, 80}, "DEV").button->onClick.AddListener([this] {
    Toggle();
  });
}

// The loaded live-ops events, one at a time: tapping the name moves to the next; Start and End act on
// the one shown, then close the panel so that what they show (the start popup, the button) is seen.
void DebugOptionsPanel::BuildEvents(GameObject* row) {
  ui::LabelledButton name = ui::AddButton("Event", row, {120, 0}, {220, 90}, "", true);
  name.label->direction = engine::TextDirection::AsGiven;
  name.label->fontSize = 30;
  _eventName = name.label;
  // The list is counted at the tap, since events may have loaded or gone since the last one. With
  // three events, index 2 goes to 3 % 3 = 0; with none, the index returns to 0.
  name.button->onClick.AddListener([this] {
    const size_t count = DeveloperOptions::LoadedEventIds().size();
    _eventIndex = count ? (_eventIndex + 1) % static_cast<int>(count) : 0;
    ShowValues();
  });
  ui::AddButton("StartEvent", row, {305, 0}, {130, 90}, "Start").button->onClick.AddListener([this] {
    Close();
    engine::Spawn(DeveloperOptions::StartEventNow(_eventIndex));
  });
  ui::AddButton("EndEvent", row, {440, 0}, {120, 90}, "End").button->onClick.AddListener([this] {
    Close();
    engine::Spawn(DeveloperOptions::EndEventNow(_eventIndex));
  });
}

// Two bots of different paces, each in a cell with its picture, identity and score, and the buttons
// that act on the selected one.
void DebugOptionsPanel::BuildBots(GameObject* cellsRow, GameObject* actionsRow) {
  // The controller pairs cells with bots by index, so the cells are pushed in the order of Keys(),
  // which the two Add calls set.
  auto* bots = cellsRow->AddComponent<BotStartController>();
  engine::Assets& assets = engine::World::Current().assets();
  bots->bots.Add("DevSlowBot", assets.Load<live_ops::BotPerformanceConfig>("SlowBotPerformanceConfig"));
  bots->bots.Add("DevFastBot", assets.Load<live_ops::BotPerformanceConfig>("FastBotPerformanceConfig"));
  // The cells are centred at -250 and 250 and are 490 wide, leaving 10 between them. A third bot
  // would fall outside the 1000-wide row.
  float x = -250;
  for (const std::string& id : bots->bots.Keys()) {
    GameObject* cell = ui::Child(id, cellsRow, {x, 0}, {490, kRowHeight});
    BotStartController::Cell shown;
    // Without a picture until the bot has an identity.
    for (auto [name, image] : {std::pair{"Avatar", &shown.avatar}, std::pair{"Frame", &shown.frame}}) {
      auto* picture = ui::Child(name, cell, {-190, 0}, {100, 100})->AddComponent<engine::Image>();
      picture->raycastTarget = false;
      picture->SetEnabled(false);
      *image = picture;
    }
    shown.text = AddLabel(cell, "Text", {60, 0}, {370, 110}, id, engine::TextAnchor::MiddleLeft);
    shown.text.Get()->fontSize = 28;
    bots->cells.push_back(shown);
    x += 500;
  }
  // Labels and button fields are parallel arrays: an entry's place in one must match its place in
  // the other, and the loop's 5 must match both. The buttons run from x -400 to 400 in steps of
  // 200.
  const char* labels[] = {"StartBots", "Next", "Delete", "Profile", "Score"};
  engine::Ref<engine::Button>* buttons[] = {&bots->startButton, &bots->nextButton, &bots->deleteButton,
                                            &bots->profileButton, &bots->scoreButton};
  for (int i = 0; i < 5; ++i)
    *buttons[i] = ui::AddButton(std::string("Bot") + labels[i], actionsRow, {-400.f + i * 200, 0}, {185, 90},
                                labels[i], i > 0)
                      .button;
}

// A panel that was never built or no longer exists counts as closed.
bool DebugOptionsPanel::IsOpen() const {
  GameObject* panel = _panel.Get();
  return panel && panel->activeSelf();
}

// The values are refreshed at once, so the panel does not first appear with what it held when it
// was last closed. Opening an open panel does nothing.
void DebugOptionsPanel::Open() {
  GameObject* panel = _panel.Get();
  if (!panel || panel->activeSelf()) return;
  panel->SetActive(true);
  ShowValues();
}

void DebugOptionsPanel::Close() {
  if (GameObject* panel = _panel.Get()) panel->SetActive(false);
}

// Starts from the stored value, not from the field's text, so digits still being typed do not
// count. With 25 stored, a step of -10 passes 15 to Write.
void DebugOptionsPanel::Step(const DeveloperOptions::Option& option, int delta) {
  DeveloperOptions::Write(option, DeveloperOptions::Read(option) + delta);
  ShowValues();
}

void DebugOptionsPanel::Enter(const DeveloperOptions::Option& option, const std::string& typed) {
  // Anything that is not a number leaves the value as it was; the field then shows it again.
  if (const std::optional<int> value = DeveloperOptions::ParseValue(typed))
    DeveloperOptions::Write(option, *value);
  ShowValues();
}

// This runs while the panel is closed too, because the component sits on the root, hence the check
// before any value is read.
void DebugOptionsPanel::Update() {
  // The game changes these values too while the panel is open (a level won behind it, a restore).
  if (IsOpen()) ShowValues();
}

// Copies the stored values into the fields, the event name and the lucky number. A field with the
// focus is left to the player after its first pass, or the refresh on each frame would wipe out
// the typing.
void DebugOptionsPanel::ShowValues() {
  for (Row& row : _rows) {
    engine::InputField* value = row.value.Get();
    if (!value) continue;
    const std::string stored = std::to_string(DeveloperOptions::Read(*row.option));
    // Losing the focus also resets editing, so the next tap starts from an empty field again.
    // Setting the text without notifying keeps a refresh from looking like input to the field's
    // listeners.
    if (!value->isFocused()) {
      row.editing = false;
      value->SetTextWithoutNotify(stored);
    } else if (!row.editing) {
      // A new value is typed from scratch, with the old one shown behind it until the first digit.
      row.editing = true;
      // This happens once per focus: with 42 stored, the field empties and 42 moves to the
      // placeholder, and later frames skip both branches while typing goes on.
      value->SetTextWithoutNotify("");
      if (engine::Text* placeholder = value->placeholder.Get()) placeholder->text = stored;
    }
  }
  if (engine::Text* name = _eventName.Get()) {
    const std::vector<std::string> ids = DeveloperOptions::LoadedEventIds();
    // The index can point past the end once events unload. With index 2 and two events left, "No
    // event" shows until a tap moves to (2 + 1) % 2 = 1.
    name->text = _eventIndex < static_cast<int>(ids.size()) ? ids[_eventIndex] : "No event";
  }
  if (engine::Text* value = _luckyValue.Get())
    value->text =
        std::to_string(engine::World::Current().prefs().GetInt(foundation::tstLucky::LuckyPlantNumberKey, 0));
}

}  // namespace content
