/*
 * Adds the module identity to registered class names and strips it off again, so that names in
 * either form can be compared.
 */
#include "foundation/utils/native_lang_conversions.h"

namespace foundation {
namespace {
std::string_view Trim(std::string_view s) {
  auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}
}  // namespace

std::string NativeLangConversions::QualifiedName(const std::string& registeredName) {
  // A comma means the module part is already there and must not be added twice.
  if (registeredName.find(',') != std::string::npos) return registeredName;
  return registeredName + ", " + std::string(GameModuleIdentity);
}

std::optional<std::string> NativeLangConversions::FullNameOfOurs(std::string_view name) {
  auto comma = name.find(',');
  if (comma == std::string_view::npos) return std::string(Trim(name));
  auto module = name.substr(comma + 1);
  // Text after the second comma is ignored: "A.B, Kashi, Version=2" still yields "A.B".
  module = Trim(module.substr(0, module.find(',')));
  if (module != GameModuleName) return std::nullopt;
  return std::string(Trim(name.substr(0, comma)));
}

}  // namespace foundation
