/*
 * Multiplies element sizes by the screen's width factor, skipping null pointers.
 */
#include "foundation/utils/resizer.h"

#include "foundation/utils/screen_metrics.h"
#include "platform/engine/ui/raw_image.h"

namespace foundation {

void Resizer::ResizeRawImage(engine::RawImage* image) {
  if (!image) return;
  // Resetting to the native size first keeps repeated calls from compounding the factor.
  image->SetNativeSize();
  ResizeRectTransform(&image->rectTransform());
}

void Resizer::ResizeRawImages(const std::vector<engine::RawImage*>& images) {
  for (engine::RawImage* image : images) ResizeRawImage(image);
}

void Resizer::ResizeRectTransform(engine::RectTransform* element) {
  if (!element) return;
  // Scales the current size, so a second call scales it again.
  element->SetSize(element->size() * ScreenMetrics::WidthFactor());
}

}  // namespace foundation
