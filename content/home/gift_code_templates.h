#pragma once

namespace engine {
class Assets;
}

namespace content {

// "GiftCodePopup": the gift-code field, its submit button and the error line under them.
void RegisterGiftCodeTemplates(engine::Assets& assets);

}  // namespace content
