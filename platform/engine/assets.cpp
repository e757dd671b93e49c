#include "platform/engine/assets.h"

#include <stdexcept>

namespace engine {

void Assets::RegisterTemplate(std::string key, TemplateFn build) { _templates[std::move(key)] = std::move(build); }

bool Assets::HasTemplate(std::string_view key) const { return _templates.find(key) != _templates.end(); }

const TemplateFn& Assets::GetTemplate(std::string_view key) const {
  auto it = _templates.find(key);
  if (it == _templates.end()) throw std::out_of_range("no template registered under the key \"" + std::string(key) + "\"");
  return it->second;
}

}  // namespace engine
