#pragma once

namespace engine {
class Assets;
}

namespace content {

// The special offer's button, popup and item: "SpecialOfferButton", "SpecialOfferPopup",
// "SpecialOfferRewardItem".
void RegisterSpecialOfferTemplates(engine::Assets& assets);

}  // namespace content
