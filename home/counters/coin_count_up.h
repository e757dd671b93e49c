#pragma once
#include "platform/engine/task.h"
#include "platform/engine/ui/text.h"

namespace home {

// Shows `from`, waits, then counts the text up to the stored coins and leaves them shown.
engine::Task<> CountCoinsUp(engine::Ref<engine::Text> text, int claimedCoin);

}  // namespace home
