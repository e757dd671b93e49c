#pragma once

namespace foundation {

struct ActionConditionConfig;

// A scene component that decides through ConditionalActionManager whether to show or start itself.
class IConditionalActionController {
 public:
  virtual ~IConditionalActionController() = default;
  virtual void SetConditionalAction(ActionConditionConfig& config) = 0;
};

}  // namespace foundation
