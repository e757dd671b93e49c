#include "foundation/utils/screen_metrics.h"

#include <utility>

namespace foundation {
namespace {

std::function<int()>& Source() {
  static std::function<int()> source;
  return source;
}

}  // namespace

int ScreenMetrics::Width() {
  const int width = Source() ? Source()() : kReferenceWidth;
  // A platform that cannot tell (a minimised window reports 0) must not zero or flip the interface.
  return width > 0 ? width : kReferenceWidth;
}

void ScreenMetrics::SetWidthSource(std::function<int()> source) {
  Source() = std::move(source);
}

float ScreenMetrics::WidthFactor() {
  return static_cast<float>(Width()) / kReferenceWidth;
}

}  // namespace foundation
