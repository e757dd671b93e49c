/*
 * Runs the profile editor: it lists avatars and frames from the catalogue, previews a choice, and
 * saves it together with the player's name. A click changes only the preview, the selected item
 * and its cached cost; nothing is stored until a save. A save with nothing to pay is written
 * straight away, while one with a cost goes through a confirmation popup and a coin check first.
 * Both paths end in the same finishing step, which starts the backup, reports the save and closes
 * the editor. One flag blocks a second save, and the back key, in the meantime.
 */
#include "home/profile/profile_popup.h"

#include <algorithm>

#include "foundation/player_data/data_manager.h"
#include "foundation/popups/flow_text_popup.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/localization_utils.h"
#include "home/main_menu/main_menu_manager.h"
#include "home/profile/verify_purchase_popup.h"
#include "home/services/home_services.h"
#include "online/analytics/game_event_sender.h"
#include "online/nakama/nakama_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/world.h"

namespace home {
namespace {

using foundation::AvatarItemData;
using foundation::FoundationServices;

// Initialize runs before each use, so no method here depends on another having prepared the data.
foundation::DataManager& Data() {
  auto& data = *FoundationServices::DataManager();
  data.Initialize();
  return data;
}

bool Contains(const std::vector<std::string>& set, const std::string& key) {
  return std::find(set.begin(), set.end(), key) != set.end();
}

// The catalogue item under `key`, or the list's first when the key is not in it.
const AvatarItemData* ItemOrFirst(const std::vector<AvatarItemData>& items, const std::string& key) {
  for (const auto& item : items)
    if (item.AddressKey == key) return &item;
  // Null only when the catalogue list is empty, which the callers test for.
  return items.empty() ? nullptr : &items.front();
}

void Tint(const engine::Ref<engine::Button>& button, engine::Color colour) {
  if (engine::Button* b = button.Get())
    if (auto* image = b->gameObject().GetComponent<engine::Image>()) image->color = colour;
}

}  // namespace

ProfilePopup* ProfilePopup::Open(std::function<void()> onProfileSave) {
  try {
    ProfilePopup* popup = FoundationServices::PopupManager()->ShowPopup<ProfilePopup>(PopupKey);
    if (popup) popup->Setup(std::move(onProfileSave));
    // A popup that was not shown gives null here as well, and the callback is then dropped.
    return popup;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("The profile popup cannot open: ") + e.what());
    return nullptr;
  }
}

// The order matters: the texture step also fetches the catalogue that the later steps read, the
// buttons take their pictures from the loaded textures, and the preview comes last.
void ProfilePopup::Awake() {
  SetButtonActions();
  LoadAllNeededTextures();
  AddAllAvatarButtons();
  AddAllFrameButtons();
  InitProfilePopup();
}

void ProfilePopup::Update() {
  // While a confirmation is asked the back key leaves the editor as it is.
  if (!_isSaving && engine::Input::GetKeyUp(engine::KeyCode::Escape)) Close();
}

void ProfilePopup::SetButtonActions() {
  for (auto& close : closeButtons)
    if (engine::Button* b = close.Get()) b->onClick.AddListener([this] { Close(); });
  if (engine::Button* b = saveButton.Get()) b->onClick.AddListener([this] { SavePlayerData(); });
  if (engine::Button* b = profileTabButton.Get()) b->onClick.AddListener([this] { SetProfilePanelTab(); });
  if (engine::Button* b = frameTabButton.Get()) b->onClick.AddListener([this] { SetFramePanelTab(); });
}

void ProfilePopup::LoadAllNeededTextures() {
  engine::Assets& assets = engine::World::Current().assets();
  _avatarRepo = assets.Load<foundation::AvatarRepo>("AvatarRepo");
  auto load = [&assets](const std::vector<AvatarItemData>& items, auto& pictures) {
    for (const auto& item : items) {
      // A key listed twice is loaded once, which matches the single release per entry in
      // OnDestroy.
      if (pictures.count(item.AddressKey)) continue;
      try {
        // The right side is evaluated first, so a load that throws leaves no empty entry behind,
        // and the other pictures still load.
        pictures[item.AddressKey] = assets.Load<engine::Texture>(item.AddressKey);
      } catch (const engine::AssetError& e) {
        engine::Debug::LogWarning(std::string("The profile popup has no picture: ") + e.what());
      }
    }
  };
  load(_avatarRepo->GetAvatars(), _avatarTextureDictionary);
  load(_avatarRepo->GetFrames(), _frameTextureDictionary);
}

void ProfilePopup::AddAllAvatarButtons() {
  foundation::DataManager& data = Data();
  const std::string current = data.PlayerAvatarKey();
  const auto& avatars = _avatarRepo->GetAvatars();
  const AvatarItemData* shown = ItemOrFirst(avatars, current);
  // The click callbacks hold this handle and not a raw pointer, so a click after the popup is gone
  // finds null and does nothing.
  engine::Ref<ProfilePopup> self(this);
  for (const auto& item : avatars) {
    engine::GameObject* made = engine::Instantiate(
        AvatarButtonKey, profilePanelParent ? &profilePanelParent->gameObject() : nullptr);
    auto* button = made ? made->GetComponent<ProfileDataButton>() : nullptr;
    if (!button) continue;
    _avatarButtonCollection[item.AddressKey] = button;
    button->SetData(item.AddressKey);
    if (auto it = _avatarTextureDictionary.find(item.AddressKey); it != _avatarTextureDictionary.end())
      button->SetImage(it->second);
    button->Init(item.AddressKey, !item.IsFree && !Contains(data.PurchasedAvatars(), item.AddressKey),
                 item.CoinCost, false);
    engine::Ref<ProfileDataButton> handle(button);
    // The item is captured by value, so the callback does not depend on the catalogue's storage.
    button->SetOnClick([self, item, handle](const std::string& key) {
      if (ProfilePopup* popup = self.Get()) popup->ManageAvatars(item, key, handle.Get());
    });
    // The shown item is also the initial selection, so a purchase made without a click in this
    // list still has its avatar.
    if (shown && item.AddressKey == shown->AddressKey) {
      button->SetAsActive();
      _selectedAvatarDataButton = button;
      _selectedAvatarItemData = item;
    } else {
      button->SetAsDeactive();
    }
  }
}

// The frames follow the same steps as the avatars, with their own stored key, purchases and button
// collection.
void ProfilePopup::AddAllFrameButtons() {
  foundation::DataManager& data = Data();
  const std::string current = data.PlayerAvatarFrameKey();
  const auto& frames = _avatarRepo->GetFrames();
  const AvatarItemData* shown = ItemOrFirst(frames, current);
  engine::Ref<ProfilePopup> self(this);
  for (const auto& item : frames) {
    engine::GameObject* made =
        engine::Instantiate(FrameButtonKey, framePanelParent ? &framePanelParent->gameObject() : nullptr);
    auto* button = made ? made->GetComponent<ProfileDataButton>() : nullptr;
    if (!button) continue;
    _frameButtonCollection[item.AddressKey] = button;
    button->SetData(item.AddressKey);
    if (auto it = _frameTextureDictionary.find(item.AddressKey); it != _frameTextureDictionary.end())
      button->SetImage(it->second);
    button->Init(item.AddressKey, !item.IsFree && !Contains(data.PurchasedFrames(), item.AddressKey),
                 item.CoinCost, true);
    engine::Ref<ProfileDataButton> handle(button);
    button->SetOnClick([self, item, handle](const std::string& key) {
      if (ProfilePopup* popup = self.Get()) popup->ManageFrames(item, key, handle.Get());
    });
    if (shown && item.AddressKey == shown->AddressKey) {
      button->SetAsActive();
      _selectedFrameDataButton = button;
      _selectedFrameItemData = item;
    } else {
      button->SetAsDeactive();
    }
  }
}

void ProfilePopup::InitProfilePopup() {
  SetProfilePanelTab();
  foundation::DataManager& data = Data();
  // A stored key the catalogue lacks previews the first item; the stored key stays until a save.
  if (const AvatarItemData* avatar = ItemOrFirst(_avatarRepo->GetAvatars(), data.PlayerAvatarKey())) {
    SetPreviewAvatarImage(avatar->AddressKey);
    // The cost is worked out here too, because a save may come without any click.
    _avatarCost = CalculateAvatarPrice(*avatar);
  }
  if (const AvatarItemData* frame = ItemOrFirst(_avatarRepo->GetFrames(), data.PlayerAvatarFrameKey())) {
    SetPreviewFrameImage(frame->AddressKey);
    _frameCost = CalculateFramePrice(*frame);
  }
  if (engine::InputField* field = nameInputField.Get())
    field->SetTextWithoutNotify(data.PlayerName());
}

// One flag drives both tabs and both panels, so showing one always hides the other.
void ProfilePopup::ShowTab(bool avatars) {
  const engine::Color active = engine::Color::White(), inactive{0.5f, 0.5f, 0.7f, 1};
  Tint(profileTabButton, avatars ? active : inactive);
  Tint(frameTabButton, avatars ? inactive : active);
  if (engine::GameObject* panel = profileTabPanel.Get()) panel->SetActive(avatars);
  if (engine::GameObject* panel = frameTabPanel.Get()) panel->SetActive(!avatars);
}

void ProfilePopup::SetProfilePanelTab() {
  ShowTab(true);
}

void ProfilePopup::SetFramePanelTab() {
  ShowTab(false);
}

void ProfilePopup::SetPreviewAvatarImage(const std::string& key) {
  if (key.empty()) return;
  // The key is kept even if the picture is missing, so the item can still be chosen and saved.
  _profileKey = key;
  if (engine::RawImage* image = profilePreviewImage.Get()) {
    auto it = _avatarTextureDictionary.find(key);
    image->texture = it == _avatarTextureDictionary.end() ? nullptr : it->second;
    image->SetNativeSize();
  }
  // Sent for each avatar previewed, including the one shown on opening; frame previews send
  // nothing.
  online::SendToGameAnalyticsAndFirebase(key);
}

void ProfilePopup::SetPreviewFrameImage(const std::string& key) {
  if (key.empty()) return;
  _frameKey = key;
  if (engine::RawImage* image = framePreviewImage.Get()) {
    auto it = _frameTextureDictionary.find(key);
    image->texture = it == _frameTextureDictionary.end() ? nullptr : it->second;
    image->SetNativeSize();
  }
}

void ProfilePopup::ManageAvatars(const AvatarItemData& avatarItem, const std::string& clickedKey,
                                 ProfileDataButton* buttonDataHandler) {
  // A click on the item already previewed changes nothing and sends no event.
  if (clickedKey == _profileKey) return;
  SetPreviewAvatarImage(clickedKey);
  // All marks are cleared before the clicked one is set, as the clicked button is in the same
  // collection.
  for (auto& [key, button] : _avatarButtonCollection)
    if (ProfileDataButton* b = button.Get()) b->SetAsDeactive();
  if (buttonDataHandler) buttonDataHandler->SetAsActive();
  _avatarCost = CalculateAvatarPrice(avatarItem);
  _selectedAvatarItemData = avatarItem;
  _selectedAvatarDataButton = buttonDataHandler;
}

void ProfilePopup::ManageFrames(const AvatarItemData& frameItem, const std::string& clickedKey,
                                ProfileDataButton* buttonDataHandler) {
  if (clickedKey == _frameKey) return;
  SetPreviewFrameImage(clickedKey);
  for (auto& [key, button] : _frameButtonCollection)
    if (ProfileDataButton* b = button.Get()) b->SetAsDeactive();
  if (buttonDataHandler) buttonDataHandler->SetAsActive();
  _frameCost = CalculateFramePrice(frameItem);
  _selectedFrameItemData = frameItem;
  _selectedFrameDataButton = buttonDataHandler;
}

// An item listed at 300 coins costs 0 if it is free or owned, and 300 otherwise.
int ProfilePopup::CalculateAvatarPrice(const AvatarItemData& item) const {
  return item.IsFree || Contains(Data().PurchasedAvatars(), item.AddressKey) ? 0 : item.CoinCost;
}

int ProfilePopup::CalculateFramePrice(const AvatarItemData& item) const {
  return item.IsFree || Contains(Data().PurchasedFrames(), item.AddressKey) ? 0 : item.CoinCost;
}

// A snapshot of both selections. The total is worked out anew from the purchases: an avatar at 300
// with an owned frame gives 300, and with an unbought frame at 200 it gives 500.
PurchaseBucket ProfilePopup::GetPurchaseBucket() const {
  PurchaseBucket bucket;
  bucket.AvatarKey = _selectedAvatarItemData.AddressKey;
  bucket.FrameKey = _selectedFrameItemData.AddressKey;
  bucket.AvatarButton = _selectedAvatarDataButton;
  bucket.FrameButton = _selectedFrameDataButton;
  bucket.TotalCost =
      CalculateAvatarPrice(_selectedAvatarItemData) + CalculateFramePrice(_selectedFrameItemData);
  return bucket;
}

void ProfilePopup::SavePlayerData() {
  // One save at a time: a second press while one runs or its confirmation is open does nothing.
  if (_isSaving || IsClosing()) return;
  _isSaving = true;
  // Both selections are free or owned, so no confirmation is needed. The flag stays set, because
  // the editor closes at the end of this path.
  if (_avatarCost <= 0 && _frameCost <= 0) {
    SaveData();
    return;
  }
  // Taken before the popup opens and copied into the callback, so the purchase covers exactly the
  // items and total the player was asked about.
  const PurchaseBucket bucket = GetPurchaseBucket();
  VerifyPurchasePopup* confirm = nullptr;
  try {
    confirm = FoundationServices::PopupManager()->ShowPopupByForce<VerifyPurchasePopup>(
        VerifyPurchasePopup::PopupKey);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("The purchase cannot be confirmed: ") + e.what());
  }
  // The flag must be released here, since no OnClose will come to do it and saving would stay
  // blocked.
  if (!confirm) {
    _isSaving = false;
    return;
  }
  std::string text = ConfirmText;
  // ConfirmText must contain {0}: without it find returns npos and replace throws
  // std::out_of_range. The 3 is the length of the placeholder.
  text.replace(text.find("{0}"), 3,
               foundation::LocalizationUtils::ToPersianNumbers(std::to_string(bucket.TotalCost)));
  engine::Ref<ProfilePopup> self(this);
  // Closed either way: confirmed, the purchase runs next; not, the editor takes a save again.
  confirm->OnClose = [self] {
    if (ProfilePopup* popup = self.Get()) popup->_isSaving = false;
  };
  confirm->Initialize(text, [self, bucket] {
    if (ProfilePopup* popup = self.Get()) popup->TryToBuy(bucket);
  });
}

void ProfilePopup::TryToBuy(const PurchaseBucket& bucket) {
  if (IsClosing()) return;
  // Set again, because the closing confirmation may have cleared it.
  _isSaving = true;
  foundation::DataManager& data = Data();
  // The balance is checked only now, after the confirmation; a total equal to the balance is
  // enough.
  if (data.PlayerCoin() < bucket.TotalCost) {
    // A message that cannot be shown does not hold up the way to the shop.
    try {
      foundation::FlowTextPopup::Show(NotEnoughCoinsText, engine::Color{1, 0, 0, 1}, 2);
    } catch (const std::exception& e) {
      engine::Debug::LogWarning(std::string("No message for the missing coins: ") + e.what());
    }
    Close();
    if (auto& menu = HomeServices::MainMenuManager()) menu->SetMenuPage(MenuType::Shop, 0.3f);
    return;
  }
  {
    // The coins, the items and the choices are one change: a kill never takes the coins alone.
    foundation::PrefManager::Transaction purchase;
    data.SetPlayerCoin(data.PlayerCoin() - bucket.TotalCost);
    // Both items are passed on even when only one of them cost anything. SaveProfileData comes
    // last, since it stores the keys that these two calls bring up to date.
    PurchaseFrame(bucket);
    PurchaseAvatar(bucket);
    SaveProfileData();
  }
  // Outside the block, so the transaction has ended before the backup starts.
  FinishSave();
}

void ProfilePopup::PurchaseFrame(const PurchaseBucket& bucket) {
  Data().AddPurchasedFrame(bucket.FrameKey);
  _frameCost = 0;
  // The button may be gone by now, in which case only the data and the preview change.
  if (ProfileDataButton* button = bucket.FrameButton.Get()) {
    button->SetLockState(false);
    button->SetAsActive();
  }
  // Repeated without a check, unlike the avatar: a frame preview sends no event.
  SetPreviewFrameImage(bucket.FrameKey);
}

void ProfilePopup::PurchaseAvatar(const PurchaseBucket& bucket) {
  Data().AddPurchasedAvatar(bucket.AvatarKey);
  _avatarCost = 0;
  if (ProfileDataButton* button = bucket.AvatarButton.Get()) {
    button->SetLockState(false);
    button->SetAsActive();
  }
  // Previewed already: the preview changes only when the key does, so no second event is sent.
  if (bucket.AvatarKey != _profileKey) SetPreviewAvatarImage(bucket.AvatarKey);
}

void ProfilePopup::SaveData() {
  {
    foundation::PrefManager::Transaction save;
    SaveProfileData();
  }
  FinishSave();
}

// Stores what is previewed, so the preview keys must be current before this runs.
void ProfilePopup::SaveProfileData() {
  foundation::DataManager& data = Data();
  data.SetPlayerAvatarKey(_profileKey);
  data.SetPlayerAvatarFrameKey(_frameKey);
  const engine::InputField* field = nameInputField.Get();
  // Kept in the order it was typed: every screen that shows a name orders it for display itself.
  data.SetPlayerName(field ? field->text() : "");
}

void ProfilePopup::FinishSave() {
  foundation::DataManager& data = Data();
  // Spawned without waiting, so the editor may close while the backup still runs.
  if (data.BackUpManager) engine::Spawn(data.BackUpManager->BackupAllLocalData());
  if (auto& nakama = online::OnlineServices::NakamaManager()) nakama->ChangeDisplayName(data.PlayerName());
  const AvatarItemData* item = _avatarRepo->GetItem(_profileKey);
  // A key the catalogue does not know sends the prefix alone.
  online::SendToGameAnalyticsAndFirebase(SaveEventPrefix + (item ? item->AddressKey : std::string()));
  // Called before Close, while the editor still exists.
  if (_onProfileSave) _onProfileSave();
  Close();
}

ProfileDataButton* ProfilePopup::AvatarButton(const std::string& key) const {
  // Null for an unknown key and for a button that no longer exists.
  auto it = _avatarButtonCollection.find(key);
  return it == _avatarButtonCollection.end() ? nullptr : it->second.Get();
}

ProfileDataButton* ProfilePopup::FrameButton(const std::string& key) const {
  auto it = _frameButtonCollection.find(key);
  return it == _frameButtonCollection.end() ? nullptr : it->second.Get();
}

void ProfilePopup::OnDestroy() {
  engine::Assets& assets = engine::World::Current().assets();
  // Only this popup's own loads: the HUD holds its own for the player's current pictures.
  for (auto* pictures : {&_avatarTextureDictionary, &_frameTextureDictionary}) {
    for (auto& [key, texture] : *pictures) assets.Release(texture);
    pictures->clear();
  }
  // Null if the catalogue never loaded; the reset keeps a released asset from being used again.
  if (_avatarRepo) assets.Release(_avatarRepo);
  _avatarRepo.reset();
}

}  // namespace home
