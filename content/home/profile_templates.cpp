/*
 * Builds the object trees of the profile editor, its catalogue buttons and the purchase question,
 * and hands the builder functions to Assets under the keys that the home classes declare. Each
 * builder receives a bare root, lays out children by fixed offsets, adds the home component that
 * runs it and stores pointers to the made widgets in that component's fields. The builders hold no
 * behaviour of their own: a widget that is not assigned to a field is out of the component's
 * reach. The popups start from PopupFrame, whose returned panel carries the content.
 */
#include "content/home/profile_templates.h"

#include "content/popups/popup_templates.h"
#include "content/ui/ui_kit.h"
#include "home/profile/profile_data_button.h"
#include "home/profile/profile_popup.h"
#include "home/profile/verify_purchase_popup.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/grid_layout_group.h"
#include "platform/engine/ui/raw_image.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;

// Shared by the item's root and the grid's cells, so the two stay equal when the size changes.
constexpr Vec2 kItemSize{190, 210};

// A catalogue item: its picture on a plate, the tick while it is chosen, and while it is locked a shade
// with the lock and its price in coins.
void BuildItemButton(GameObject& root) {
  root.transform().sizeDelta = kItemSize;
  Image* plate = AddImage(&root, "ui/panel");
  plate->raycastTarget = true;
  auto* button = root.AddComponent<Button>();
  button->targetGraphic = plate;
  auto* picture = Child("Picture", &root, {0, 10}, {160, 160})->AddComponent<RawImage>();
  picture->raycastTarget = false;

  // The picture, the shade and the tick are separate children, so locked and chosen can be shown
  // independently. None is switched off here; the component receives the objects and has to set
  // their state.
  GameObject* lock = Fill("LockPanel", &root);
  AddImage(lock, "ui/panel", Color{0.2f, 0.15f, 0.1f, 0.55f});
  AddImage(Child("Lock", lock, {0, 30}, {80, 80}), "Lock", Color::White(), ImageType::Simple);
  GameObject* price = Child("Price", lock, {0, -65}, {170, 60});
  AddImage(price, "ui/well");
  GameObject* coin = Child("Coin", price, {55, 0}, {48, 48});
  AddImage(coin, "rewards/coin", Color::White(), ImageType::Simple);
  Text* cost = AddText(Child("Cost", price, {-20, 0}, {110, 50}), "", 36, Color::White(), "bold");

  GameObject* tick = Child("Selected", &root, {62, 72}, {70, 70});
  AddImage(tick, "MilestoneTick", Color::White(), ImageType::Simple);

  auto* item = root.AddComponent<home::ProfileDataButton>();
  item->image = picture;
  item->button = button;
  item->lockPanel = lock;
  item->costText = cost;
  item->coinIcon = coin;
  item->confirmRawImage = tick;
}

// Returns the outer tab and not the grid inside it, so callers reach the grid by the name "Items".
// Four columns take 4 * 190 + 3 * 22 = 826 of the 880 width, and two rows take 2 * 210 + 22 = 442
// of the 470 height.
GameObject* ItemGrid(const std::string& name, GameObject* panel) {
  GameObject* tab = Child(name, panel, {0, -250}, {880, 470});
  GameObject* grid = Fill("Items", tab);
  auto* layout = grid->AddComponent<GridLayoutGroup>();
  layout->cellSize = kItemSize;
  layout->spacing = {22, 22};
  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 4;
  layout->childAlignment = TextAnchor::UpperCenter;
  // Filling starts at the upper right, so the first item of a row stands where a right-to-left
  // reader begins.
  layout->startCorner = GridLayoutGroup::Corner::UpperRight;
  return tab;
}

void BuildProfilePopup(GameObject& root) {
  const Vec2 size{960, 1560};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<home::ProfilePopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = "JellyEnter";
  popup->exitAnimationKey = "JellyExit";
  AddText(Child("Title", panel, {0, 680}, {700, 110}), "پروفایل", 64, kTitleColor, "bold");

  // The preview: the avatar inside its frame, half as large again as the pictures.
  GameObject* preview = Child("Preview", panel, {0, 430}, {160, 160});
  // Scaling the parent enlarges avatar and frame together: 160 units become 240, and the two stay
  // aligned.
  preview->transform().localScale = {1.5f, 1.5f, 1};
  auto* avatar = Child("Avatar", preview, {0, 0}, {160, 160})->AddComponent<RawImage>();
  auto* frame = Child("Frame", preview, {0, 0}, {160, 160})->AddComponent<RawImage>();
  avatar->raycastTarget = frame->raycastTarget = false;
  popup->profilePreviewImage = avatar;
  popup->framePreviewImage = frame;

  popup->nameInputField = AddInputField("NameInput", panel, {0, 200}, {720, 120}, "نامت را بنویس");
  popup->nameInputField->characterLimit = 20;

  // Right to left: the avatars' tab first, on the right.
  popup->profileTabButton = AddButton("AvatarTab", panel, {190, 50}, {340, 120}, "آواتار", true).button;
  popup->frameTabButton = AddButton("FrameTab", panel, {-190, 50}, {340, 120}, "قاب", true).button;
  // Both grids occupy the same rectangle and both are left active here, so the popup has to show
  // one and hide the other.
  GameObject* avatars = ItemGrid("AvatarPanel", panel);
  GameObject* frames = ItemGrid("FramePanel", panel);
  popup->profileTabPanel = avatars;
  popup->frameTabPanel = frames;
  // Items must go under the inner grid, since the layout group sits there and not on the tab. The
  // string has to match the name ItemGrid gives.
  popup->profilePanelParent = avatars->transform().Find("Items");
  popup->framePanelParent = frames->transform().Find("Items");

  popup->saveButton = AddButton("SaveButton", panel, {0, -650}, {420, 150}, "ذخیره").button;
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

void BuildVerifyPurchasePopup(GameObject& root) {
  const Vec2 size{860, 700};
  // PopupFrame has to run before the sorting order is set, because the canvas is looked up on the
  // root and this function adds none itself.
  GameObject* panel = PopupFrame(root, size);
  // Shown over the editor that asked for it.
  root.GetComponent<Canvas>()->sortingOrder = kPopupSortingOrder + 5;
  auto* popup = root.AddComponent<home::VerifyPurchasePopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = "JellyEnter";
  popup->exitAnimationKey = "JellyExit";
  AddText(Child("Title", panel, {0, 240}, {700, 110}), "خرید", 60, kTitleColor, "bold");
  popup->message = AddText(Child("Message", panel, {0, 40}, {760, 260}), "", 44, kBodyColor);
  // Right to left: the answer that goes on sits on the right.
  popup->confirmButton = AddButton("ConfirmButton", panel, {190, -220}, {320, 140}, "خرید").button;
  // The cancel button and the cross both go into closeButtons, so refusing takes the same path
  // either way; only the confirm button has a field of its own.
  popup->closeButtons.emplace_back(
      AddButton("CancelButton", panel, {-190, -220}, {320, 140}, "انصراف", true).button);
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

}  // namespace

void RegisterProfileTemplates(Assets& assets) {
  // One builder serves both the avatar and the frame keys, so a change to BuildItemButton alters
  // both catalogues.
  assets.RegisterTemplate(home::ProfilePopup::PopupKey, BuildProfilePopup);
  assets.RegisterTemplate(home::ProfilePopup::AvatarButtonKey, BuildItemButton);
  assets.RegisterTemplate(home::ProfilePopup::FrameButtonKey, BuildItemButton);
  assets.RegisterTemplate(home::VerifyPurchasePopup::PopupKey, BuildVerifyPurchasePopup);
}

}  // namespace content
