#include <string_view>

#include "platform/engine/assets.h"
#include "platform/engine/world.h"

int main(int argc, char** argv) {
  engine::World world;
  // --assets DIR swaps the source tree's assets for another folder; pictures generated at build time
  // are still found in their own folder.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--assets")
      world.assets().SetRoots({argv[i + 1], KASHI_GENERATED_ASSET_DIR});
  world.Step(1.0 / 60);
  return 0;
}
