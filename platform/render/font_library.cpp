/*
 * Finds font files by key, opens each for both FreeType and HarfBuzz, and keeps the result for the
 * life of the library. Get looks in its map first; on a miss Resolve lists candidate paths and
 * takes the first that exists, and Open reads that file into memory and builds both libraries'
 * objects over the same bytes. Failures are kept too, so a directory has to be added before the
 * first Get of a key it should affect.
 */
#include "kashi_build_paths.h"
#include "platform/render/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct BuiltIn {
  std::string_view key;
  std::string_view vazirmatn;
  std::string_view noto;
};
constexpr BuiltIn kBuiltIn[] = {
    {"default", "Vazirmatn-Regular.ttf", "NotoSansArabic-Regular.ttf"},
    {"bold", "Vazirmatn-Bold.ttf", "NotoSansArabic-Bold.ttf"},
};
constexpr const char* kNotoDir = "/usr/share/fonts/truetype/noto";

std::string FirstExisting(const std::vector<fs::path>& candidates) {
  for (const auto& p : candidates) {
    // With an error_code the check does not throw; a path that cannot be examined counts as
    // absent.
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

}  // namespace

Font::~Font() {
  // Members are destroyed after this body, so _data outlives the faces that read from it. The null
  // checks cover a Font dropped partway through Open.
  if (_hbFont) hb_font_destroy(_hbFont);
  if (_hbFace) hb_face_destroy(_hbFace);
  if (_ftFace) FT_Done_Face(_ftFace);
}

FontLibrary::FontLibrary() {
  if (FT_Init_FreeType(&_ft) != 0) {
    _ft = nullptr;
    engine::Debug::LogError("FreeType failed to start; text will not be drawn");
  }
}

FontLibrary::~FontLibrary() {
  // Each Font calls FT_Done_Face, so the fonts must go while FreeType is still up; left to the
  // map's own destruction they would run after FT_Done_FreeType had freed their faces.
  _fonts.clear();
  if (_ft) FT_Done_FreeType(_ft);
}

FontLibrary& FontLibrary::Shared() {
  static FontLibrary library;
  return library;
}

void FontLibrary::AddSearchDirectory(std::string dir) {
  // Adding a known directory again moves it to the front: a, b, then a gives the order a, b.
  std::erase(_searchDirs, dir);
  _searchDirs.insert(_searchDirs.begin(), std::move(dir));
}

std::string FontLibrary::Resolve(std::string_view key) const {
  std::vector<fs::path> candidates;
  const BuiltIn* builtIn = nullptr;
  for (const auto& b : kBuiltIn)
    if (b.key == key) builtIn = &b;
  // An asset folder may hold fonts/<key>.ttf (or .otf), which then wins over the built-in choice.
  for (const auto& dir : _searchDirs)
    for (const char* ext : {".ttf", ".otf"})
      candidates.push_back(fs::path(dir) / "fonts" / (std::string(key) + ext));
  // With one search directory d, "bold" is tried as d/fonts/bold.ttf, d/fonts/bold.otf,
  // d/fonts/Vazirmatn-Bold.ttf, the npm copy, then Noto.
  if (builtIn) {
    for (const auto& dir : _searchDirs) candidates.push_back(fs::path(dir) / "fonts" / builtIn->vazirmatn);
    candidates.push_back(fs::path(KASHI_ASSET_DIR).parent_path() / "node_modules/vazirmatn/fonts/ttf" /
                         builtIn->vazirmatn);
    candidates.push_back(fs::path(kNotoDir) / builtIn->noto);
  }
  return FirstExisting(candidates);
}

std::unique_ptr<Font> FontLibrary::Open(const std::string& path) {
  if (!_ft || path.empty()) return nullptr;
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.empty()) return nullptr;
  std::unique_ptr<Font> font(new Font());
  font->_path = path;
  font->_data = std::move(data);
  if (FT_New_Memory_Face(_ft, font->_data.data(), static_cast<FT_Long>(font->_data.size()), 0,
                         &font->_ftFace) != 0) {
    font->_ftFace = nullptr;
    engine::Debug::LogWarning("not a font: " + path);
    return nullptr;
  }
  hb_blob_t* blob =
      hb_blob_create(reinterpret_cast<const char*>(font->_data.data()),
                     static_cast<unsigned>(font->_data.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  font->_hbFace = hb_face_create(blob, 0);
  // The face keeps its own reference to the blob, so this drops only the local one.
  hb_blob_destroy(blob);
  font->_hbFont = hb_font_create(font->_hbFace);
  font->_upem = static_cast<int>(hb_face_get_upem(font->_hbFace));
  // Shaping at design units keeps every advance linear in the font size, so a label laid out in canvas
  // units lands on the same lines whatever the window's scale.
  hb_font_set_scale(font->_hbFont, font->_upem, font->_upem);
  hb_font_extents_t extents{};
  if (hb_font_get_h_extents(font->_hbFont, &extents)) {
    const float upem = static_cast<float>(font->_upem);
    // An ascender of 1800 at 2000 units per em becomes 0.9; without horizontal extents the class
    // defaults stay.
    font->_ascender = extents.ascender / upem;
    font->_descender = extents.descender / upem;
    font->_lineGap = extents.line_gap / upem;
  }
  return font;
}

Font* FontLibrary::Get(std::string_view key) {
  auto it = _fonts.find(key);
  if (it == _fonts.end()) {
    // A null result is stored as well, so the search and its message happen once per key.
    it = _fonts.emplace(std::string(key), Open(Resolve(key))).first;
    if (!it->second && key == "default")
      engine::Debug::LogError("no Persian font found (run scripts/setup.sh to install Vazirmatn)");
    else if (!it->second)
      engine::Debug::LogWarning("font \"" + std::string(key) + "\" not found; using the default font");
  }
  if (it->second) return it->second.get();
  return key == "default" ? nullptr : Get("default");
}

}  // namespace platform
