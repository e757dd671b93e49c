#pragma once
#include <string>

#include "foundation/popups/base_data_button.h"

namespace engine {
class Text;
}

namespace home {

// One item of the profile editor's avatar or frame list: its picture, the selected mark, and while it is
// locked its price.
class ProfileDataButton : public foundation::BaseDataButton {
 public:
  engine::Ref<engine::GameObject> confirmRawImage;
  engine::Ref<engine::GameObject> lockPanel;
  engine::Ref<engine::Text> costText;
  engine::Ref<engine::GameObject> coinIcon;

  void Init(const std::string& addressKey, bool isLocked, int cost, bool isFrame);
  void SetLockState(bool isLocked);
  void SetAsActive();
  void SetAsDeactive();
  bool IsLocked() const { return _isLocked; }
  int GetCost() const { return _cost; }
  const std::string& GetKey() const { return _addressKey; }
  bool IsFrame() const { return _isFrame; }
  engine::Button* GetButton() const;

 private:
  bool _isLocked = false;
  int _cost = 0;
  std::string _addressKey;
  bool _isFrame = false;
};

}  // namespace home
