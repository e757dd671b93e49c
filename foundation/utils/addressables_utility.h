#pragma once

namespace foundation {

class AddressablesUtility {
 public:
  // Forgets every loaded asset that nothing references any more, so the next load reads it afresh.
  // Assets come from the local asset folders only, so there is no download cache to clear first.
  static void ReloadAddressablesAsync();
};

}  // namespace foundation
