/*
 * Cuts pictures into grids of equal blocks and makes plain coloured ones. Pixels are stored with
 * the top row first while blocks are counted from the bottom, so the grid code goes through one
 * index conversion for each pixel row and then copies along that row. Sizes are checked against
 * the pixel count before any copying, which keeps the computed indices inside the buffer. Sources
 * are only read; results own their pixels.
 */
#include "foundation/utils/ui_utilities.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace foundation {
namespace {
void CheckPixels(const engine::Texture& texture) {
  // Negative sizes are ruled out first because the cast to size_t would turn them into huge
  // values.
  if (texture.width < 0 || texture.height < 0 ||
      texture.pixels.size() != static_cast<std::size_t>(texture.width) * texture.height)
    throw std::invalid_argument("The texture's pixels do not match its size.");
}

// The stored index (top row first) of the pixel x from the left and y from the bottom.
std::size_t StoredIndex(const engine::Texture& texture, int x, int y) {
  // In a picture 4 wide and 3 high, x = 1 and y = 0 give (3 - 1 - 0) * 4 + 1 = 9, in the last
  // stored row.
  return static_cast<std::size_t>(texture.height - 1 - y) * texture.width + x;
}
}  // namespace

std::shared_ptr<engine::Sprite> UIUtilities::CreateCompositeSprite(const engine::Texture& texture, int rows,
                                                                   int columns, int parts) {
  // The product is taken in 64 bits so that large grids do not overflow. A row or column count
  // that is not positive gives 0 cells, so every value of parts is refused and the divisions below
  // never see a zero.
  int64_t cells = rows > 0 && columns > 0 ? static_cast<int64_t>(rows) * columns : 0;
  if (parts <= 0 || parts > cells)
    throw std::invalid_argument("The number of parts to show must be between 1 and " + std::to_string(cells) +
                                ".");
  CheckPixels(texture);
  const int width = texture.width, height = texture.height;

  auto result = std::make_shared<engine::Texture>();
  result->width = width;
  result->height = height;
  result->pixels.assign(texture.pixels.size(), 0u);

  // Whole-number division leaves a remainder: a width of 10 in 3 columns gives blocks 3 wide, and
  // the last pixel column is never copied.
  const int blockWidth = width / columns, blockHeight = height / rows;
  for (int i = 0; i < parts; ++i) {
    // With 3 columns, part 3 lands in column 0 of the second block row from the bottom.
    const int x = (i % columns) * blockWidth;
    const int yFromBottom = (i / columns) * blockHeight;
    for (int dy = 0; dy < blockHeight; ++dy) {
      // The result has the same size as the source, so one index serves both.
      const std::size_t row = StoredIndex(texture, x, yFromBottom + dy);
      for (int dx = 0; dx < blockWidth; ++dx) result->pixels[row + dx] = texture.pixels[row + dx];
    }
  }

  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = std::move(result);
  sprite->rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  sprite->pivot = {0.5f, 0.5f};
  return sprite;
}

std::vector<std::vector<engine::Texture>> UIUtilities::DivideTexture(const engine::Texture& texture, int rows,
                                                                     int columns) {
  CheckPixels(texture);
  std::vector<std::vector<engine::Texture>> grid;
  // This must come before the divisions, which would otherwise divide by zero.
  if (rows <= 0 || columns <= 0) return grid;
  const int blockWidth = texture.width / columns, blockHeight = texture.height / rows;
  grid.resize(static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      engine::Texture& cell = grid[i].emplace_back();
      cell.width = blockWidth;
      cell.height = blockHeight;
      cell.pixels.resize(static_cast<std::size_t>(blockWidth) * blockHeight);
      for (int dy = 0; dy < blockHeight; ++dy) {
        const std::size_t from = StoredIndex(texture, j * blockWidth, i * blockHeight + dy);
        // The cell is indexed by its own height, so its rows are stored top first as well.
        const std::size_t to = StoredIndex(cell, 0, dy);
        for (int dx = 0; dx < blockWidth; ++dx) cell.pixels[to + dx] = texture.pixels[from + dx];
      }
    }
  return grid;
}

engine::Texture UIUtilities::MakeTexture(int width, int height, engine::Color color) {
  engine::Texture texture;
  texture.width = std::max(0, width);
  texture.height = std::max(0, height);
  // Stored premultiplied, as every decoded picture is.
  const auto channel = [](float value) {
    return static_cast<uint32_t>(std::lround(std::clamp(value, 0.f, 1.f) * 255.f));
  };
  const float alpha = std::clamp(color.a, 0.f, 1.f);
  // Alpha takes the top byte, then red, green and blue. Full red at alpha 0.5 gives 128 for both
  // alpha and red, since 127.5 rounds up.
  const uint32_t pixel = channel(alpha) << 24 | channel(color.r * alpha) << 16 |
                         channel(color.g * alpha) << 8 | channel(color.b * alpha);
  texture.pixels.assign(static_cast<std::size_t>(texture.width) * texture.height, pixel);
  return texture;
}

}  // namespace foundation
