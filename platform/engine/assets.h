#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/audio_clip.h"
#include "platform/engine/font.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"
#include "platform/engine/texture.h"

namespace engine {

// Every asset failure names the key and the kind of asset asked for.
class AssetError : public std::runtime_error {
 public:
  AssetError(std::string key, std::string kind, const std::string& message)
      : std::runtime_error(message), _key(std::move(key)), _kind(std::move(kind)) {}
  const std::string& key() const { return _key; }
  const std::string& kind() const { return _kind; }

 private:
  std::string _key;
  std::string _kind;
};

// No file (or no template) under the key in any asset root.
class AssetNotFound : public AssetError {
 public:
  using AssetError::AssetError;
};

// The file is there but cannot be read as that kind: bad JSON, JSON that does not fit the record, a
// broken picture or sound header.
class AssetLoadError : public AssetError {
 public:
  using AssetError::AssetError;
};

// A key that is not a plain relative name inside its folder (empty, absolute, "..", backslashes).
class InvalidAssetKey : public AssetError {
 public:
  using AssetError::AssetError;
};

class Assets;

template <class T>
concept JsonRecord = requires(const nlohmann::json& j, T& t) {
  j.get_to(t);
};

// How one kind of asset is found and read: its name in errors, its folder under an asset root, the file
// endings tried in order, and Read, which builds the asset from the file found. The primary template is
// the configuration record: any default-constructible type that nlohmann can read. Other kinds
// specialise it.
template <class T>
struct AssetKind {
  static_assert(JsonRecord<T>, "Assets::Load<T>: T needs a nlohmann from_json or its own AssetKind<T>");
  static constexpr std::string_view kName = "configuration";
  static constexpr std::string_view kFolder = "config";
  static constexpr std::array<std::string_view, 1> kExtensions{".json"};
  static std::shared_ptr<T> Read(Assets& assets, const std::string& key, const std::filesystem::path& path);
};

template <>
struct AssetKind<Texture> {
  static constexpr std::string_view kName = "texture";
  static constexpr std::string_view kFolder = "textures";
  static constexpr std::array<std::string_view, 1> kExtensions{".png"};
  static std::shared_ptr<Texture> Read(Assets& assets, const std::string& key,
                                       const std::filesystem::path& path);
};

// The whole picture as one sprite. An optional side file textures/<key>.sprite.json gives
// {"border": [left, bottom, right, top], "pivot": [x, y]}; either member may be left out.
template <>
struct AssetKind<Sprite> {
  static constexpr std::string_view kName = "sprite";
  static constexpr std::string_view kFolder = "textures";
  static constexpr std::array<std::string_view, 1> kExtensions{".png"};
  static std::shared_ptr<Sprite> Read(Assets& assets, const std::string& key,
                                      const std::filesystem::path& path);
};

template <>
struct AssetKind<AudioClip> {
  static constexpr std::string_view kName = "audio clip";
  static constexpr std::string_view kFolder = "audio";
  static constexpr std::array<std::string_view, 2> kExtensions{".wav", ".ogg"};
  static std::shared_ptr<AudioClip> Read(Assets& assets, const std::string& key,
                                         const std::filesystem::path& path);
};

template <>
struct AssetKind<Font> {
  static constexpr std::string_view kName = "font";
  static constexpr std::string_view kFolder = "fonts";
  static constexpr std::array<std::string_view, 2> kExtensions{".ttf", ".otf"};
  static std::shared_ptr<Font> Read(Assets& assets, const std::string& key,
                                    const std::filesystem::path& path);
};

// Keyed assets found under a list of root folders, searched in order, so a folder of generated or
// replacement files can sit beside the source tree's. A key maps to <root>/<kind folder>/<key><ending>
// and may name subfolders with '/', but never leaves its root.
//
// Loaded assets are cached by key and kind. Each Load is one reference, held by the handle it returns:
// it ends when the last copy of that handle goes away or when Release is called for it, whichever comes
// first. UnloadUnusedAssets forgets every asset without a reference; a handle that was released but is
// still held keeps pointing at a live object (never a dangling one), but a later Load reads the file
// afresh.
//
// Templates are object trees built by C++ functions registered under their key; they are code, not
// files, and are never unloaded.
class Assets {
 public:
  // The source tree's assets/ then the generated build-assets/.
  Assets();
  static std::vector<std::filesystem::path> DefaultRoots();
  // Applies to later loads; what is cached stays cached.
  void SetRoots(std::vector<std::filesystem::path> roots) { _roots = std::move(roots); }
  const std::vector<std::filesystem::path>& Roots() const { return _roots; }

  // Blocking. Throws InvalidAssetKey, AssetNotFound or AssetLoadError.
  template <class T>
  std::shared_ptr<T> Load(std::string_view key);
  // The same as a task, for flows that await their assets. Files are read on the main thread when the
  // task runs (the game has no loader threads), so it completes as soon as it is awaited; the errors
  // of Load end the task and reach the awaiter.
  template <class T>
  Task<std::shared_ptr<T>> LoadAsync(std::string key) {
    co_return Load<T>(key);
  }

  // Drops one reference of the key taken by Load (the most recent one still held); a warning when
  // there is none.
  template <class T>
  void Release(std::string_view key) {
    ReleaseKey(CacheKey{std::type_index(typeid(T)), std::string(key)}, AssetKind<T>::kName);
  }
  // Drops the reference that this handle (a copy of what Load returned) holds.
  void Release(const std::shared_ptr<const void>& handle);
  template <class T>
  int ReferenceCount(std::string_view key) const {
    auto it = _cache.find(CacheKey{std::type_index(typeid(T)), std::string(key)});
    return it == _cache.end() ? 0 : it->second->refs;
  }
  template <class T>
  bool IsLoaded(std::string_view key) const {
    return _cache.count(CacheKey{std::type_index(typeid(T)), std::string(key)}) > 0;
  }
  // Forgets every cached asset that no reference holds, including those only held by assets freed in
  // the same call (a sprite's texture). Returns how many were forgotten.
  int UnloadUnusedAssets();
  // Drops every reference and forgets everything cached.
  void ReleaseAll();

  // Throws InvalidAssetKey unless the key is a relative name of plain segments separated by '/'.
  static void CheckKey(std::string_view key, std::string_view kind);
  // The first <root>/<folder>/<key><ending> that is a file, roots first, then endings.
  std::optional<std::filesystem::path> Find(std::string_view key, std::string_view folder,
                                            std::span<const std::string_view> endings) const;

  void RegisterTemplate(std::string key, TemplateFn build);
  bool HasTemplate(std::string_view key) const;
  // Every registered template's key, in key order.
  std::vector<std::string> TemplateKeys() const;
  // Throws AssetNotFound naming the key when nothing is registered under it.
  const TemplateFn& GetTemplate(std::string_view key) const;

 private:
  struct Lease;
  struct Entry {
    std::shared_ptr<void> asset;
    int refs = 0;
    std::vector<std::weak_ptr<Lease>> leases;  // in the order they were taken
  };
  // One Load's reference. Handles share ownership of it, so it ends with the last copy of the handle;
  // it keeps its entry (and so the asset) alive even after the cache has forgotten them.
  struct Lease {
    explicit Lease(std::shared_ptr<Entry> e) : entry(std::move(e)) {}
    ~Lease() {
      if (!released) --entry->refs;
    }
    std::shared_ptr<Entry> entry;
    bool released = false;
  };
  using CacheKey = std::pair<std::type_index, std::string>;

  static std::shared_ptr<Lease> TakeLease(const std::shared_ptr<Entry>& entry);
  std::filesystem::path Resolve(std::string_view key, std::string_view kind, std::string_view folder,
                                std::span<const std::string_view> endings) const;
  void ReleaseKey(const CacheKey& key, std::string_view kind);

  std::vector<std::filesystem::path> _roots;
  std::map<CacheKey, std::shared_ptr<Entry>> _cache;
  std::map<std::string, TemplateFn, std::less<>> _templates;
};

template <class T>
std::shared_ptr<T> Assets::Load(std::string_view key) {
  using Kind = AssetKind<T>;
  CheckKey(key, Kind::kName);
  CacheKey cacheKey{std::type_index(typeid(T)), std::string(key)};
  auto it = _cache.find(cacheKey);
  if (it == _cache.end()) {
    std::filesystem::path path = Resolve(key, Kind::kName, Kind::kFolder, Kind::kExtensions);
    // Read may load other assets (a sprite its texture), so the slot is only taken once it succeeded.
    std::shared_ptr<T> asset = Kind::Read(*this, cacheKey.second, path);
    auto entry = std::make_shared<Entry>();
    entry->asset = std::move(asset);
    it = _cache.emplace(std::move(cacheKey), std::move(entry)).first;
  }
  std::shared_ptr<Lease> lease = TakeLease(it->second);
  T* object = static_cast<T*>(lease->entry->asset.get());
  return std::shared_ptr<T>(std::move(lease), object);
}

namespace assets_detail {
std::string ReadText(const std::string& key, std::string_view kind, const std::filesystem::path& path);
std::string Describe(std::string_view kind, const std::string& key, const std::filesystem::path& path);
}  // namespace assets_detail

template <class T>
std::shared_ptr<T> AssetKind<T>::Read(Assets&, const std::string& key, const std::filesystem::path& path) {
  std::string text = assets_detail::ReadText(key, kName, path);
  auto record = std::make_shared<T>();
  try {
    nlohmann::json::parse(text).get_to(*record);
  } catch (const std::exception& e) {
    // Both malformed JSON and JSON that does not fit the record land here.
    throw AssetLoadError(key, std::string(kName),
                         assets_detail::Describe(kName, key, path) + ": " + e.what());
  }
  return record;
}

}  // namespace engine
