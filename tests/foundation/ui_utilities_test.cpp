/*
 * Checks the helpers that build, cut and partly reveal pixel pictures, and the conversion between
 * two grid coordinate systems. Textures are stored top row first while blocks are counted from the
 * bottom left, so the expected values show where the vertical flip happens. One small picture with
 * distinct pixel values serves the composite and cutting tests, which makes a misplaced pixel
 * visible.
 */
#include "foundation/utils/ui_utilities.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/utils/vector_conversion.h"

using foundation::UIUtilities;

namespace {

// A 5 × 4 picture (one spare column on the right) whose pixel values are 1 + their index.
engine::Texture Picture() {
  engine::Texture t;
  t.width = 5;
  t.height = 4;
  // Values start at 1 because 0 stands for a transparent pixel in Mask.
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
      // A shown pixel must sit at the same index as in the source; the blocks are revealed in
      // place, not moved.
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

  // Blocks are 5 / 2 = 2 wide and 4 / 2 = 2 high. The bottom row fills from left to right first,
  // so the third block is the top left one.
  auto three = UIUtilities::CreateCompositeSprite(source, 2, 2, 3);
  EXPECT_EQ(Mask(*three->texture, source), (std::vector<std::string>{"##...", "##...", "####.", "####."}));
  // Even with all blocks shown, the fifth column belongs to none of them and stays transparent.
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
  // The product of -2 and -2 is 4, so a check of the part count against the product alone would
  // let this through.
  EXPECT_THROW(UIUtilities::CreateCompositeSprite(source, -2, -2, 1), std::invalid_argument);
}

TEST(UIUtilities, DivideTextureCutsWholeBlocksCountedFromTheBottomLeft) {
  const engine::Texture source = Picture();  // stored top row first: 1..5, 6..10, 11..15, 16..20
  // The first index is the block row from the bottom and the second the column from the left,
  // while pixels inside a block stay top row first. Cell 0,0 therefore holds 11, 12 above 16, 17.
  auto grid = UIUtilities::DivideTexture(source, 2, 2);
  ASSERT_EQ(grid.size(), 2u);
  ASSERT_EQ(grid[0].size(), 2u);
  const std::vector<uint32_t> expected[2][2] = {{{11, 12, 16, 17}, {13, 14, 18, 19}},
                                                {{1, 2, 6, 7}, {3, 4, 8, 9}}};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      SCOPED_TRACE(testing::Message() << "cell " << i << "," << j);
      EXPECT_EQ(grid[i][j].width, 2) << "5 / 2: the spare column is in no cell";
      EXPECT_EQ(grid[i][j].height, 2);
      EXPECT_EQ(grid[i][j].pixels, expected[i][j]);
    }

  const auto column = UIUtilities::DivideTexture(source, 4, 1);
  EXPECT_EQ(column[0][0].pixels, (std::vector<uint32_t>{16, 17, 18, 19, 20})) << "the bottom row";
  for (auto [rows, columns] : {std::pair{0, 2}, std::pair{-1, 2}, std::pair{2, 0}})
    EXPECT_TRUE(UIUtilities::DivideTexture(source, rows, columns).empty()) << rows << " x " << columns;
  // 5 / 8 is 0, so the blocks are still returned but have no width.
  const auto tiny = UIUtilities::DivideTexture(source, 1, 8);  // more columns than pixels: empty blocks
  ASSERT_EQ(tiny[0].size(), 8u);
  EXPECT_TRUE(tiny[0][7].pixels.empty());
  engine::Texture broken = source;
  // Nineteen pixels no longer match 5 × 4, and the mismatch is refused rather than read past the
  // end.
  broken.pixels.pop_back();
  EXPECT_THROW(UIUtilities::DivideTexture(broken, 2, 2), std::invalid_argument);
}

TEST(UIUtilities, MakeTextureFillsEveryPixelPremultiplied) {
  struct Case {
    int width, height;
    engine::Color color;
    uint32_t pixel;
  } cases[] = {
      {3, 2, engine::Color::Hex(0xFF8000), 0xFFFF8000u},
      {1, 1, {1, 1, 1, 0.5f}, 0x80808080u},  // half-transparent white keeps its channels under alpha
      {2, 2, engine::Color::Clear(), 0u},
      {1, 1, {2, -1, 0, 1}, 0xFFFF0000u},  // out-of-range channels are clamped
  };
  // Pixels are packed as alpha, red, green, blue. Premultiplying scales each colour by alpha, so
  // white at 0.5 gives 0x80 in all four bytes.
  for (const Case& c : cases) {
    const engine::Texture t = UIUtilities::MakeTexture(c.width, c.height, c.color);
    EXPECT_EQ(t.width, c.width);
    EXPECT_EQ(t.height, c.height);
    EXPECT_EQ(t.pixels, std::vector<uint32_t>(static_cast<size_t>(c.width) * c.height, c.pixel));
  }
  // A negative size gives an empty picture instead of an error.
  EXPECT_TRUE(UIUtilities::MakeTexture(-3, 4, engine::Color::White()).pixels.empty());
}

TEST(VectorConversion, HalfSizesAreWholeAndTheTwoConversionsUndoEachOther) {
  using foundation::VectorConversion;
  struct Case {
    engine::Vec2 editor;
    int width, height;
    engine::Vec2 normal;
  } cases[] = {
      {{10, 4}, 8, 6, {5, 0}},  // halves 5 and 4
      {{10, 4}, 9, 7, {5, 0}},  // odd sizes round down: the same halves
      {{0, 0}, 0, 0, {-1, 1}},  // an empty grid still has halves of 1
      {{2.5f, -3}, 4, 2, {-0.5f, 5}},
  };
  for (const Case& c : cases) {
    // Each half is size / 2 + 1 in whole numbers, so 8 × 6 gives 5 and 4. x becomes x - 5 and y
    // becomes 4 - y, which flips the vertical axis: (10, 4) turns into (5, 0).
    const engine::Vec2 normal = VectorConversion::ConvertToNormalVector(c.editor, c.width, c.height);
    EXPECT_EQ(normal, c.normal);
    EXPECT_EQ(VectorConversion::ConvertToEditorVector(normal, c.width, c.height), c.editor);
  }
}

}  // namespace
