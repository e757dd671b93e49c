#include "foundation/utils/ui_utilities.h"

#include <gtest/gtest.h>

using foundation::UIUtilities;

namespace {

// A 5 × 4 picture (one spare column on the right) whose pixel values are 1 + their index.
engine::Texture Picture() {
  engine::Texture t;
  t.width = 5;
  t.height = 4;
  for (int i = 0; i < 20; ++i) t.pixels.push_back(static_cast<uint32_t>(i + 1));
  return t;
}

// Which stored pixels are shown, as rows top first: '#' copied, '.' transparent.
std::vector<std::string> Mask(const engine::Texture& t, const engine::Texture& source) {
  std::vector<std::string> rows;
  for (int y = 0; y < t.height; ++y) {
    std::string row;
    for (int x = 0; x < t.width; ++x) {
      uint32_t p = t.pixels[y * t.width + x];
      EXPECT_TRUE(p == 0 || p == source.pixels[y * t.width + x]);
      row.push_back(p ? '#' : '.');
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(UIUtilities, CompositeSpriteRevealsBlocksFromTheBottomLeft) {
  engine::Texture source = Picture();
  auto one = UIUtilities::CreateCompositeSprite(source, 2, 2, 1);
  EXPECT_EQ(Mask(*one->texture, source), (std::vector<std::string>{".....", ".....", "##...", "##..."}));
  EXPECT_EQ(one->pivot, (engine::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(one->rect, (engine::Rect{0, 0, 5, 4}));

  auto three = UIUtilities::CreateCompositeSprite(source, 2, 2, 3);
  EXPECT_EQ(Mask(*three->texture, source), (std::vector<std::string>{"##...", "##...", "####.", "####."}));
  auto all = UIUtilities::CreateCompositeSprite(source, 2, 2, 4);
  EXPECT_EQ(Mask(*all->texture, source), (std::vector<std::string>{"####.", "####.", "####.", "####."}));
}

TEST(UIUtilities, CompositeSpriteRejectsPartCountsOutsideTheGrid) {
  engine::Texture source = Picture();
  for (int parts : {0, 5, -1}) {
    try {
      UIUtilities::CreateCompositeSprite(source, 2, 2, parts);
      FAIL() << parts;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "The number of parts to show must be between 1 and 4.");
    }
  }
  EXPECT_THROW(UIUtilities::CreateCompositeSprite(source, -2, -2, 1), std::invalid_argument);
}

}  // namespace
