// Arbitrary UTF-8 through the right-to-left utilities and the text layout (shaping with the game's
// Persian font, bidirectional ordering, line breaking).
#include "foundation/utils/localization_utils.h"
#include "foundation/utils/rtl_utils.h"
#include "foundation/utils/utf8.h"
#include "fuzz/fuzz_support.h"
#include "kashi_build_paths.h"
#include "platform/render/font_library.h"
#include "platform/render/text_layout.h"

// A single byte is enough to run: the text is then empty, and it still goes through the calls
// below.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text = fuzz::Text(data + 1, size - 1);
  using foundation::RtlUtils;
  (void)RtlUtils::FixRtlPersianText(text);
  (void)RtlUtils::ConvertPersianDigitToEnglishDigit(text);
  (void)RtlUtils::ReverseStringWithCommas(text);
  // The first byte is kept out of the text and steers the options. Here it gives a second argument
  // from 1 to 10, so a byte of 23 passes 4.
  fuzz::Refusable([&] { (void)RtlUtils::ExtractPriceFromPersianMarkets(text, 1 + data[0] % 10); });
  fuzz::Refusable([&] { (void)RtlUtils::FormatPriceWithCommasInRtl(text, 1 + data[0] % 10); });
  (void)foundation::LocalizationUtils::ToPersianNumbers(std::string(text));
  (void)foundation::utf8::Encode(foundation::utf8::Decode(text));

  // Looked up once and kept, null included, so if the first lookup finds no font the later inputs
  // of the process stop before the layout too.
  static platform::Font* font = [] {
    platform::FontLibrary::Shared().AddSearchDirectory(KASHI_ASSET_DIR);
    platform::FontLibrary::Shared().AddSearchDirectory(KASHI_GENERATED_ASSET_DIR);
    return platform::FontLibrary::Shared().Get("default");
  }();
  if (!font) return 0;
  platform::TextStyle style{font, 40, 1, (data[0] & 1) != 0};
  (void)platform::LayoutText(text, style, (data[0] & 2) ? 300.f : 0.f);
  return 0;
}
