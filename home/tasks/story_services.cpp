/*
 * Keeps the story's shared fields and the scenario manager link in function-local statics, built
 * on first use, so no caller depends on the order of static initialisation.
 */
#include "home/tasks/story_services.h"

#include <utility>

namespace home {
namespace {
std::function<std::shared_ptr<GameScenarioManager>()>& Link() {
  static std::function<std::shared_ptr<GameScenarioManager>()> link;
  return link;
}
}  // namespace

StoryServices::Fields& StoryServices::Storage() {
  static Fields fields;
  return fields;
}

std::shared_ptr<GameScenarioManager> StoryServices::GameScenarioManager() {
  // Calling an empty std::function throws, so the link is tested first.
  return Link() ? Link()() : nullptr;
}

void StoryServices::LinkGameScenarioManager(
    std::function<std::shared_ptr<home::GameScenarioManager>()> link) {
  Link() = std::move(link);
}

}  // namespace home
