#pragma once
#include "foundation/popups/base_popup_controller.h"

namespace foundation {

// Covers the screen while a server call or an ad runs; its caller closes it. Popup key
// "MiniLoadingPopup". What it shows is its template's.
class MiniLoadingPopup : public BasePopupController {};

}  // namespace foundation
