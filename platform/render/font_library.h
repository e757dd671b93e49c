#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct hb_font_t;
struct hb_face_t;
struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace platform {

// One font file, opened for both shaping (HarfBuzz, at design units so advances scale linearly) and
// rasterising (FreeType).
class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& path() const { return _path; }
  hb_font_t* hbFont() const { return _hbFont; }
  FT_FaceRec_* ftFace() const { return _ftFace; }
  // Design units per em; shaping results are in these units.
  int unitsPerEm() const { return _upem; }
  // Vertical metrics as fractions of the font size (ascender up, descender negative).
  float ascender() const { return _ascender; }
  float descender() const { return _descender; }
  float lineGap() const { return _lineGap; }

 private:
  friend class FontLibrary;
  Font() = default;
  std::string _path;
  hb_face_t* _hbFace = nullptr;
  hb_font_t* _hbFont = nullptr;
  FT_FaceRec_* _ftFace = nullptr;
  std::vector<unsigned char> _data;  // FreeType reads from this memory for the life of the face
  int _upem = 1000;
  float _ascender = 0.8f, _descender = -0.2f, _lineGap = 0;
};

// Fonts by key. "default" is the Persian UI font (Vazirmatn Regular) and "bold" its bold cut; when the
// npm copy is missing both fall back to Noto Sans Arabic from the system. Any other key is looked for
// as <dir>/<key>.ttf in the asset directories.
class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The library shared by the renderer and the text measurer.
  static FontLibrary& Shared();

  // Adds a directory to search (its fonts/ folder) ahead of those added before and of the built-in
  // locations. Applies to keys not opened yet: fonts once opened stay for the life of the library, as
  // layouts and glyph caches point at them.
  void AddSearchDirectory(std::string dir);
  // The font for `key`; unknown keys get "default". Null only when no usable font exists at all.
  Font* Get(std::string_view key);
  // The file `key` resolves to, or empty.
  std::string Resolve(std::string_view key) const;

 private:
  std::unique_ptr<Font> Open(const std::string& path);
  FT_LibraryRec_* _ft = nullptr;
  std::vector<std::string> _searchDirs;
  std::map<std::string, std::unique_ptr<Font>, std::less<>> _fonts;
};

}  // namespace platform
