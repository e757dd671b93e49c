/*
 * Writes one text to a page field with its digits made Persian; an unset field is skipped.
 */
#include "online/recovery/game_recovery_page_view.h"

#include "foundation/utils/localization_utils.h"

namespace online {

void GameRecoveryPageView::Show(const engine::Ref<engine::Text>& field, const std::string& text) {
  if (engine::Text* label = field.Get()) label->text = foundation::LocalizationUtils::ToPersianNumbers(text);
}

}  // namespace online
