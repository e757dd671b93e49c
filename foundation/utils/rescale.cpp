/*
 * Adjusts a transform's local scale by the screen's width factor, ignoring null elements.
 */
#include "foundation/utils/rescale.h"

#include "foundation/utils/screen_metrics.h"
#include "platform/engine/game_object.h"

namespace foundation {

void Rescale::RescaleRectTransform(engine::RectTransform* element) {
  if (!element) return;
  const float factor = ScreenMetrics::WidthFactor();
  const engine::Vec3 s = element->localScale;
  // Works on the current scale, so two calls at factor 2 leave a quarter of it.
  element->localScale = {s.x / factor, s.y / factor, s.z / factor};
}

void Rescale::RescaleRecTransformByOne(engine::RectTransform* element) {
  if (!element) return;
  const float factor = ScreenMetrics::WidthFactor();
  // Replaces any earlier scale, so repeating the call changes nothing.
  element->localScale = {factor, factor, factor};
}

}  // namespace foundation
