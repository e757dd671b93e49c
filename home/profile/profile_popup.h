#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/player_data/avatar_repo.h"
#include "foundation/popups/base_popup_controller.h"
#include "home/profile/purchase_bucket.h"
#include "platform/engine/texture.h"

namespace engine {
class Button;
class InputField;
class RawImage;
}  // namespace engine

namespace home {

// The profile editor (popup key "ProfilePopup"): the player picks an avatar and a frame and types a
// name. Locked items are only previewed until the save, which asks to confirm their total price,
// spends the coins and unlocks them for good.
class ProfilePopup : public foundation::BasePopupController {
 public:
  static constexpr const char* PopupKey = "ProfilePopup";
  static constexpr const char* AvatarButtonKey = "ProfileAvatarButton";
  static constexpr const char* FrameButtonKey = "ProfileFrameButton";
  static constexpr const char* ConfirmText = "آیا از خرید این آیتم اطمینان دارید؟ \n \n  کل مبلغ: {0} سکه";
  static constexpr const char* NotEnoughCoinsText = "سکه برای خرید کافی نیست!!";
  static constexpr const char* SaveEventPrefix = "Profilepic_";

  std::vector<engine::Ref<engine::Button>> closeButtons;
  engine::Ref<engine::Button> saveButton;
  engine::Ref<engine::Button> profileTabButton;
  engine::Ref<engine::Button> frameTabButton;
  engine::Ref<engine::GameObject> profileTabPanel;
  engine::Ref<engine::GameObject> frameTabPanel;
  engine::Ref<engine::RectTransform> profilePanelParent;
  engine::Ref<engine::RectTransform> framePanelParent;
  engine::Ref<engine::InputField> nameInputField;
  engine::Ref<engine::RawImage> profilePreviewImage;
  engine::Ref<engine::RawImage> framePreviewImage;

  // Queues the popup and keeps `onProfileSave` for after a save: how the HUD, the leaderboard and the
  // tournament open it. Null when the popup cannot be made (logged).
  static ProfilePopup* Open(std::function<void()> onProfileSave = {});
  void Setup(std::function<void()> onProfileSave) { _onProfileSave = std::move(onProfileSave); }

  void SetProfilePanelTab();
  void SetFramePanelTab();
  void ManageAvatars(const foundation::AvatarItemData& avatarItem, const std::string& clickedKey,
                     ProfileDataButton* buttonDataHandler);
  void ManageFrames(const foundation::AvatarItemData& frameItem, const std::string& clickedKey,
                    ProfileDataButton* buttonDataHandler);
  void SetPreviewAvatarImage(const std::string& key);
  void SetPreviewFrameImage(const std::string& key);

  void SavePlayerData();
  PurchaseBucket GetPurchaseBucket() const;
  int CalculateAvatarPrice(const foundation::AvatarItemData& item) const;
  int CalculateFramePrice(const foundation::AvatarItemData& item) const;
  void TryToBuy(const PurchaseBucket& bucket);
  void SaveData();

  const std::string& ProfileKey() const { return _profileKey; }
  const std::string& FrameKey() const { return _frameKey; }
  int AvatarCost() const { return _avatarCost; }
  int FrameCost() const { return _frameCost; }
  ProfileDataButton* AvatarButton(const std::string& key) const;
  ProfileDataButton* FrameButton(const std::string& key) const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetButtonActions();
  void LoadAllNeededTextures();
  void AddAllAvatarButtons();
  void AddAllFrameButtons();
  void InitProfilePopup();
  void PurchaseAvatar(const PurchaseBucket& bucket);
  void PurchaseFrame(const PurchaseBucket& bucket);
  void SaveProfileData();
  // What a save does once the values are stored: the backup, the server's name, the event, the
  // caller's continuation, and the close.
  void FinishSave();
  void ShowTab(bool avatars);

  std::string _profileKey;
  std::string _frameKey;
  std::map<std::string, std::shared_ptr<engine::Texture>> _avatarTextureDictionary;
  std::map<std::string, std::shared_ptr<engine::Texture>> _frameTextureDictionary;
  std::map<std::string, engine::Ref<ProfileDataButton>> _avatarButtonCollection;
  std::map<std::string, engine::Ref<ProfileDataButton>> _frameButtonCollection;
  std::shared_ptr<const foundation::AvatarRepo> _avatarRepo;
  std::function<void()> _onProfileSave;
  int _avatarCost = 0;
  int _frameCost = 0;
  foundation::AvatarItemData _selectedAvatarItemData;
  foundation::AvatarItemData _selectedFrameItemData;
  engine::Ref<ProfileDataButton> _selectedAvatarDataButton;
  engine::Ref<ProfileDataButton> _selectedFrameDataButton;
  // From the save button's press until the save is done or its confirmation closed unconfirmed.
  bool _isSaving = false;
};

}  // namespace home
