#include "platform/engine/ui/layout_rebuilder.h"

namespace engine {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform*) {}
void LayoutRebuilder::RebuildAll(World&) {}

}  // namespace engine
