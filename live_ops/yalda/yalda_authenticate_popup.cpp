#include "live_ops/yalda/yalda_authenticate_popup.h"

#include <utility>

namespace live_ops {

void YaldaAuthenticatePopup::Setup(std::function<void()> onClose, std::function<void()> onSuccess) {
  _onClose = std::move(onClose);
  _onSuccess = std::move(onSuccess);
}

}  // namespace live_ops
