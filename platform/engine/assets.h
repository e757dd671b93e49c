#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/game_object.h"

namespace engine {

// Keyed assets. Templates are object trees built by C++ functions registered under their key.
class Assets {
 public:
  void RegisterTemplate(std::string key, TemplateFn build);
  bool HasTemplate(std::string_view key) const;
  // Throws std::out_of_range naming the key when nothing is registered under it.
  const TemplateFn& GetTemplate(std::string_view key) const;

 private:
  std::map<std::string, TemplateFn, std::less<>> _templates;
};

}  // namespace engine
