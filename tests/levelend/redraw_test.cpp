// The offscreen frame of the core game, redrawn only where it changed, against the same frame drawn in
// full by a compositor that never drew before: a level's intro, a tap on a tile and a popup.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "core_game/board/tile_handler.h"
#include "core_game/model/tile_data_model_repo.h"
#include "foundation/popups/popup_manager.h"
#include "online/nakama/nakama_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/render/offscreen_renderer.h"
#include "tests/levelend/level_end_fixture.h"

namespace levelend_test {
namespace {

class RedrawTest : public LevelEndTest {
 protected:
  // Steps `frames` frames, drawing each both ways.
  void Frames(int frames, const std::string& what) {
    for (int i = 0; i < frames; ++i) {
      h.Step();
      kept.Render(h.world());
      if (kept.compositor().redrawn().empty()) ++unchanged;
      platform::OffscreenRenderer full(kWidth, kHeight);
      full.Render(h.world());
      const auto& a = kept.surface();
      const auto& b = full.surface();
      ASSERT_EQ(std::memcmp(a.pixels(), b.pixels(), static_cast<size_t>(a.stride()) * a.height()), 0)
          << what << ", frame " << i;
    }
  }
  core_game::TileHandler* FreeTile() {
    for (const auto& [key, view] : CoreGameContainer::ActiveLevelTileDataModelRepo()->TileHandlerCollection)
      if (auto* tile = dynamic_cast<core_game::TileHandler*>(view.Get()); tile && tile->GetTileActiveness())
        return tile;
    return nullptr;
  }

  static constexpr int kWidth = 270, kHeight = 480;
  platform::OffscreenRenderer kept{kWidth, kHeight};
  int unchanged = 0;
};

TEST_F(RedrawTest, TheIntroATapAndAPopupLookTheSameRedrawnOnlyWhereTheyChanged) {
  PlayMain(0);
  Frames(90, "the intro");
  h.RunFor(5);
  // The game server's answers come by the machine's clock: let the bring-up end before the board counts as
  // settled.
  const auto start = std::chrono::steady_clock::now();
  while (online::OnlineServices::NakamaManager()->initializing() &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    h.Step(0.005);
  }
  Frames(3, "the settled board");
  unchanged = 0;
  Frames(3, "the settled board");
  EXPECT_EQ(unchanged, 3) << "a settled board redraws nothing";
  core_game::TileHandler* tile = FreeTile();
  ASSERT_NE(tile, nullptr);
  engine::testkit::Tap(h, *tile);
  Frames(40, "a tile flying to the bar");
  MainContainer::PopupManager()->ShowPopup("ShopPopup");
  Frames(60, "a popup opening");
}

}  // namespace
}  // namespace levelend_test
