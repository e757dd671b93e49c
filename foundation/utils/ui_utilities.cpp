#include "foundation/utils/ui_utilities.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace foundation {

std::shared_ptr<engine::Sprite> UIUtilities::CreateCompositeSprite(const engine::Texture& texture, int rows,
                                                                   int columns, int parts) {
  int64_t cells = rows > 0 && columns > 0 ? static_cast<int64_t>(rows) * columns : 0;
  if (parts <= 0 || parts > cells)
    throw std::invalid_argument("The number of parts to show must be between 1 and " + std::to_string(cells) +
                                ".");
  const int width = texture.width, height = texture.height;
  if (width < 0 || height < 0 || texture.pixels.size() != static_cast<std::size_t>(width) * height)
    throw std::invalid_argument("The texture's pixels do not match its size.");

  auto result = std::make_shared<engine::Texture>();
  result->width = width;
  result->height = height;
  result->pixels.assign(texture.pixels.size(), 0u);

  const int blockWidth = width / columns, blockHeight = height / rows;
  for (int i = 0; i < parts; ++i) {
    const int x = (i % columns) * blockWidth;
    const int yFromBottom = (i / columns) * blockHeight;
    // Pixel rows are stored top row first.
    for (int dy = 0; dy < blockHeight; ++dy) {
      const std::size_t row = static_cast<std::size_t>(height - 1 - (yFromBottom + dy)) * width;
      for (int dx = 0; dx < blockWidth; ++dx) result->pixels[row + x + dx] = texture.pixels[row + x + dx];
    }
  }

  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = std::move(result);
  sprite->rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  sprite->pivot = {0.5f, 0.5f};
  return sprite;
}

}  // namespace foundation
