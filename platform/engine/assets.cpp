/*
 * Finds asset files under the root folders, decodes them into engine objects and tracks who still
 * uses them. A load checks the key, resolves it to the first matching file, lets the kind's Read
 * build the object, and takes a lease on the cache entry. An entry's count must equal its
 * unreleased leases, so every path that lowers it early also marks the lease as released, which
 * stops the lease's destructor from lowering it again. The cache has no locking of its own.
 * Failures are thrown as AssetError types, while a surplus release only logs a warning.
 */
#include "kashi_build_paths.h"
#include "platform/engine/assets.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/engine/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace assets_detail {

std::string Describe(std::string_view kind, const std::string& key, const fs::path& path) {
  return std::string(kind) + " asset \"" + key + "\" (" + path.string() + ")";
}

// Opened in binary mode so the bytes arrive unchanged, because PNG and font files are read through
// here as well as JSON.
std::string ReadText(const std::string& key, std::string_view kind, const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetLoadError(key, std::string(kind), Describe(kind, key, path) + ": cannot be read");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace assets_detail

namespace {

using assets_detail::Describe;

[[noreturn]] void Fail(std::string_view kind, const std::string& key, const fs::path& path,
                       const std::string& why) {
  throw AssetLoadError(key, std::string(kind), Describe(kind, key, path) + ": " + why);
}

// Assembles the value byte by byte, so neither the host's byte order nor the pointer's alignment
// matters: 44 AC 00 00 in hex gives 44100. The top byte is widened first, so that its shift can't
// run into the sign bit of an int.
uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
// Signed, so that eight FF bytes come out as the -1 that ReadOgg tests for.
int64_t Le64(const unsigned char* p) {
  return int64_t(uint64_t(Le32(p)) | (uint64_t(Le32(p + 4)) << 32));
}

// Rounded c * a / 255, exact for all 8-bit inputs.
uint32_t Premultiply(uint32_t c, uint32_t a) {
  // Replaces the division by 255 with shifts. For c = 255 and a = 128, t is 32768, and (32768 +
  // 128) >> 8 gives 128; with a = 255 the colour comes back unchanged.
  uint32_t t = c * a + 128;
  return (t + (t >> 8)) >> 8;
}

// A picture this large is a broken or hostile file, not a game asset; refuse it before allocating.
constexpr uint32_t kMaxTextureSide = 16384;

// Channels, rate and length from a RIFF/WAVE header, walking the chunks (files often carry LIST or
// fact chunks before the samples).
void ReadWav(std::ifstream& in, AudioClip& clip, std::string_view kind, const fs::path& path) {
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0)
    Fail(kind, clip.key, path, "not a RIFF/WAVE file");
  in.seekg(0, std::ios::end);
  const uint64_t fileSize = uint64_t(in.tellg());
  uint64_t pos = 12;
  uint16_t format = 0, channels = 0, blockAlign = 0;
  uint32_t sampleRate = 0, byteRate = 0;
  bool haveFormat = false;
  std::optional<uint64_t> dataBytes;
  // Stops as soon as both chunks are known, whichever comes first. Positions are 64-bit, so adding
  // a 32-bit chunk size can't wrap around.
  while (pos + 8 <= fileSize && !(haveFormat && dataBytes)) {
    unsigned char header[8];
    in.seekg(std::streamoff(pos));
    if (!in.read(reinterpret_cast<char*>(header), 8)) break;
    const uint64_t size = Le32(header + 4);
    const uint64_t body = pos + 8;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      // The stream already stands at the chunk body after the header read. Only the 16 common
      // bytes are needed; any extension after them is skipped through the chunk size.
      unsigned char f[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(f), 16))
        Fail(kind, clip.key, path, "truncated fmt chunk");
      format = Le16(f);
      channels = Le16(f + 2);
      sampleRate = Le32(f + 4);
      byteRate = Le32(f + 8);
      blockAlign = Le16(f + 12);
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0) {
      // Writers that stream leave the size unset or too large; the file's end is the truth.
      dataBytes = std::min(size, fileSize - body);
    }
    // A chunk at 12 with size 5 has its body at 20 and is padded to 6 bytes, so the next header is
    // at 26.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat) Fail(kind, clip.key, path, "no fmt chunk");
  if (!dataBytes) Fail(kind, clip.key, path, "no data chunk");
  if (channels == 0 || sampleRate == 0) Fail(kind, clip.key, path, "zero channels or sample rate");
  clip.channels = channels;
  clip.sampleRate = int(sampleRate);
  constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
  // For these formats blockAlign is the size of one frame across all channels, and the integer
  // division drops a partial last frame. 176400 data bytes with a blockAlign of 4 are 44100
  // frames, one second at 44100 Hz.
  if ((format == kPcm || format == kFloat || format == kExtensible) && blockAlign > 0)
    clip.duration = double(*dataBytes / blockAlign) / sampleRate;
  else if (byteRate > 0)
    clip.duration = double(*dataBytes) / byteRate;  // compressed: only the average rate is known
  else
    Fail(kind, clip.key, path, "no byte rate");
}

// Ogg Vorbis: channels and rate from the identification header on the first page, the length from the
// granule position (samples per channel) of the last page.
void ReadOgg(std::ifstream& in, AudioClip& clip, std::string_view kind, const fs::path& path) {
  // Room for the 27-byte page header, the longest possible segment table and the 30-byte
  // identification packet, so one read reaches the packet whatever the table's length.
  unsigned char first[27 + 255 + 30];
  in.read(reinterpret_cast<char*>(first), sizeof first);
  const size_t got = size_t(in.gcount());
  // A file shorter than the buffer leaves the stream in a failed state, which would make the later
  // seek and tellg fail.
  in.clear();
  if (got < 27 || std::memcmp(first, "OggS", 4) != 0) Fail(kind, clip.key, path, "not an Ogg file");
  const size_t segments = first[26];
  const size_t packet = 27 + segments;
  // The 16 bytes are the packet type, "vorbis", a 4-byte version, the channel count at offset 11
  // and the rate at offset 12.
  if (got < packet + 16 || first[packet] != 1 || std::memcmp(first + packet + 1, "vorbis", 6) != 0)
    Fail(kind, clip.key, path, "not an Ogg Vorbis stream");
  // Identifies this logical stream, so that pages of another stream multiplexed into the file
  // don't supply the length.
  const uint32_t serial = Le32(first + 14);
  clip.channels = first[packet + 11];
  clip.sampleRate = int(Le32(first + packet + 12));
  if (clip.channels == 0 || clip.sampleRate <= 0) Fail(kind, clip.key, path, "zero channels or sample rate");

  in.seekg(0, std::ios::end);
  const uint64_t fileSize = uint64_t(in.tellg());
  const uint64_t tailSize = std::min<uint64_t>(fileSize, 65536 + 27);  // a page is at most ~64 KiB
  std::vector<unsigned char> tail(tailSize);
  in.seekg(std::streamoff(fileSize - tailSize));
  in.read(reinterpret_cast<char*>(tail.data()), std::streamsize(tailSize));
  // -1 marks a page on which no packet ends; keep looking further back.
  for (size_t i = tailSize >= 27 ? tailSize - 27 + 1 : 0; i-- > 0;) {
    // The scan starts at the last offset where a whole 27-byte header still fits, so the reads at
    // p + 6 and p + 14 stay inside the buffer.
    const unsigned char* p = tail.data() + i;
    if (std::memcmp(p, "OggS", 4) != 0 || Le32(p + 14) != serial) continue;
    const int64_t granule = Le64(p + 6);
    if (granule < 0) continue;
    // Granule 96000 at 48000 Hz gives 2.0 seconds.
    clip.duration = double(granule) / clip.sampleRate;
    return;
  }
  Fail(kind, clip.key, path, "no Ogg page with a granule position near the end");
}

}  // namespace

// --- roots and keys ---

Assets::Assets() : _roots(DefaultRoots()) {}

std::vector<fs::path> Assets::DefaultRoots() {
  return {KASHI_ASSET_DIR, KASHI_GENERATED_ASSET_DIR};
}

// Runs before any path is built, and each refusal throws, so later checks can rely on earlier
// ones: front() is only reached with a non-empty key. "ui/icons/coin" passes, while "a//b" and
// "a/" fail on an empty segment and "a/../b" on the "..".
void Assets::CheckKey(std::string_view key, std::string_view kind) {
  auto refuse = [&](const std::string& why) {
    throw InvalidAssetKey(std::string(key), std::string(kind),
                          std::string(kind) + " asset key \"" + std::string(key) + "\" refused: " + why);
  };
  if (key.empty()) refuse("the key is empty");
  if (key.find('\\') != std::string_view::npos) refuse("backslashes are not allowed, use '/'");
  if (key.find('\0') != std::string_view::npos) refuse("it contains a NUL character");
  if (key.front() == '/') refuse("absolute paths are not allowed");
  size_t start = 0;
  while (true) {
    size_t end = key.find('/', start);
    std::string_view segment = key.substr(start, end == std::string_view::npos ? end : end - start);
    if (segment == "..") refuse("\"..\" would leave the asset folder");
    if (segment.empty() || segment == ".") refuse("empty or \".\" path segments are not allowed");
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

// Roots form the outer loop, so an .ogg in the first root wins over a .wav of the same key in the
// second.
std::optional<fs::path> Assets::Find(std::string_view key, std::string_view folder,
                                     std::span<const std::string_view> endings) const {
  for (const fs::path& root : _roots) {
    for (std::string_view ending : endings) {
      fs::path candidate = root / folder / (std::string(key) + std::string(ending));
      // With an error code, a path that can't be examined counts as not found instead of throwing,
      // and the search goes on.
      std::error_code ec;
      if (fs::is_regular_file(candidate, ec)) return candidate;
    }
  }
  return std::nullopt;
}

fs::path Assets::Resolve(std::string_view key, std::string_view kind, std::string_view folder,
                         std::span<const std::string_view> endings) const {
  // Everything below only builds the error text, which lists each name tried, such as
  // "audio/click.wav or audio/click.ogg", and each root.
  if (auto found = Find(key, folder, endings)) return *found;
  std::string looked;
  for (std::string_view ending : endings)
    looked +=
        (looked.empty() ? "" : " or ") + std::string(folder) + "/" + std::string(key) + std::string(ending);
  std::string roots;
  for (const fs::path& root : _roots) roots += (roots.empty() ? "" : ", ") + root.string();
  throw AssetNotFound(std::string(key), std::string(kind),
                      "no " + std::string(kind) + " asset \"" + std::string(key) + "\" (looked for " +
                          looked + " in: " + (roots.empty() ? "no asset roots" : roots) + ")");
}

// --- references ---

std::shared_ptr<Assets::Lease> Assets::TakeLease(const std::shared_ptr<Entry>& entry) {
  auto& leases = entry->leases;
  // Leases that ended by themselves are swept out here, so repeated loads of a cached asset don't
  // make the list grow without end.
  leases.erase(std::remove_if(leases.begin(), leases.end(), [](auto& w) { return w.expired(); }),
               leases.end());
  // The lease owns the entry while the entry only watches the lease, so the two form no ownership
  // cycle.
  auto lease = std::make_shared<Lease>(entry);
  // Counted before the push: should push_back throw, the dying lease takes the count down again.
  ++entry->refs;
  leases.push_back(lease);
  return lease;
}

// Works without a handle, so it ends the newest lease still counted. The handle behind that lease
// stays usable, but no longer stops the entry from being unloaded.
void Assets::ReleaseKey(const CacheKey& key, std::string_view kind) {
  auto it = _cache.find(key);
  if (it != _cache.end()) {
    auto& leases = it->second->leases;
    for (auto l = leases.rbegin(); l != leases.rend(); ++l) {
      auto lease = l->lock();
      if (lease && !lease->released) {
        lease->released = true;
        --it->second->refs;
        return;
      }
    }
  }
  Debug::LogWarning("Release of " + std::string(kind) + " asset \"" + key.second +
                    "\": no reference is held");
}

// Finds the entry by the object's address, then the lease by shared ownership. Copies of one
// handle share one lease, so releasing any copy ends the reference for all of them. An entry the
// cache has already forgotten isn't found and leads to the warning.
void Assets::Release(const std::shared_ptr<const void>& handle) {
  if (!handle) return;
  for (auto& [key, entry] : _cache) {
    if (entry->asset.get() != handle.get()) continue;
    for (auto& weak : entry->leases) {
      // A handle shares its lease's ownership; that is how its own reference is told from the others.
      if (weak.owner_before(handle) || handle.owner_before(weak)) continue;
      auto lease = weak.lock();
      if (lease && !lease->released) {
        lease->released = true;
        --entry->refs;
        return;
      }
    }
  }
  Debug::LogWarning("Release of an asset handle that holds no reference (released twice, or not from Load)");
}

int Assets::UnloadUnusedAssets() {
  int freed = 0;
  // Repeats until a pass frees nothing: a texture visited before its sprite still has a reference
  // in that pass, and drops to zero only once the sprite is gone.
  for (bool again = true; again;) {
    again = false;
    for (auto it = _cache.begin(); it != _cache.end();) {
      if (it->second->refs > 0) {
        ++it;
        continue;
      }
      // Erasing may drop the last hold on the asset, whose own handles (a sprite's texture) then end.
      auto entry = std::move(it->second);
      // The slot leaves the map before the entry is dropped, so destructors run while the iterator
      // and the map are already in order.
      it = _cache.erase(it);
      entry.reset();
      ++freed;
      again = true;
    }
  }
  return freed;
}

void Assets::ReleaseAll() {
  for (auto& [key, entry] : _cache) {
    // Handles may outlive this call. Marking their leases stops the destructors from lowering a
    // count that is reset to zero below.
    for (auto& weak : entry->leases)
      if (auto lease = weak.lock()) lease->released = true;
    entry->leases.clear();
    entry->refs = 0;
  }
  _cache.clear();
}

// --- kinds ---

std::shared_ptr<Texture> AssetKind<Texture>::Read(Assets&, const std::string& key, const fs::path& path) {
  std::string bytes = assets_detail::ReadText(key, kName, path);
  png_image image;
  // libpng's simplified reader requires a zeroed structure with the version filled in before the
  // first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    Fail(kName, key, path, std::string("not a readable PNG: ") + image.message);
  if (image.width == 0 || image.height == 0 || image.width > kMaxTextureSide ||
      image.height > kMaxTextureSide) {
    // The begin call succeeded and left decoder state behind, which must be freed by hand when the
    // image is not read to the end.
    png_image_free(&image);
    Fail(kName, key, path,
         "unsupported size " + std::to_string(image.width) + "x" + std::to_string(image.height));
  }
  // 8-bit RGBA from the simplified reader is straight (not premultiplied) sRGB.
  image.format = PNG_FORMAT_RGBA;
  // PNG_IMAGE_SIZE depends on image.format, so the format has to be set first. RGBA takes 4 bytes
  // per pixel, and the row stride of 0 below means rows without padding.
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    // Copied before the image structure is cleaned up, since Fail needs the text afterwards.
    std::string message = image.message;
    png_image_free(&image);
    Fail(kName, key, path, "PNG decoding failed: " + message);
  }
  auto texture = std::make_shared<Texture>();
  texture->key = key;
  texture->width = int(image.width);
  texture->height = int(image.height);
  texture->pixels.resize(size_t(image.width) * image.height);
  for (size_t i = 0; i < texture->pixels.size(); ++i) {
    const unsigned char* p = &rgba[i * 4];
    const uint32_t a = p[3];
    // Packs each pixel as 0xAARRGGBB with premultiplied colour: red 255 at alpha 128 becomes
    // 0x80800000.
    texture->pixels[i] =
        (a << 24) | (Premultiply(p[0], a) << 16) | (Premultiply(p[1], a) << 8) | Premultiply(p[2], a);
  }
  return texture;
}

// The PNG path goes unused because loading the texture under the same key resolves it again.
// Without a side file, border and pivot keep the defaults of Sprite.
std::shared_ptr<Sprite> AssetKind<Sprite>::Read(Assets& assets, const std::string& key, const fs::path&) {
  auto sprite = std::make_shared<Sprite>();
  sprite->key = key;
  // Through the cache, so a texture shared with other sprites or loaded directly is decoded once; the
  // sprite's handle keeps the texture referenced for as long as the sprite lives.
  sprite->texture = assets.Load<Texture>(key);
  sprite->rect = Rect{0, 0, float(sprite->texture->width), float(sprite->texture->height)};
  static constexpr std::array<std::string_view, 1> kSide{".sprite.json"};
  if (auto side = assets.Find(key, kFolder, kSide)) {
    try {
      auto j = nlohmann::json::parse(assets_detail::ReadText(key, kName, *side));
      if (j.contains("border")) {
        // An array with fewer than four numbers throws a json exception, which is reported below
        // as a load error naming the side file rather than the picture.
        auto border = j.at("border").get<std::array<float, 4>>();
        std::copy(border.begin(), border.end(), sprite->border);
      }
      if (j.contains("pivot")) {
        auto pivot = j.at("pivot").get<std::array<float, 2>>();
        sprite->pivot = Vec2{pivot[0], pivot[1]};
      }
    } catch (const nlohmann::json::exception& e) {
      Fail(kName, key, *side, e.what());
    }
  }
  return sprite;
}

std::shared_ptr<AudioClip> AssetKind<AudioClip>::Read(Assets&, const std::string& key, const fs::path& path) {
  auto clip = std::make_shared<AudioClip>();
  // Set before the header is parsed, because ReadOgg and ReadWav take the key for their error
  // messages from the clip.
  clip->key = key;
  clip->path = path.string();
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(kName, key, path, "cannot be read");
  // Resolve only returns paths built from this kind's two endings, so anything but .ogg is a .wav.
  // Only header data and the length are read; the samples stay in the file at clip->path.
  if (path.extension() == ".ogg")
    ReadOgg(in, *clip, kName, path);
  else
    ReadWav(in, *clip, kName, path);
  return clip;
}

std::shared_ptr<Font> AssetKind<Font>::Read(Assets&, const std::string& key, const fs::path& path) {
  auto font = std::make_shared<Font>();
  font->key = key;
  font->path = path.string();
  // The font file is kept in memory as it is; nothing is parsed here, so a malformed font raises
  // no error at this point.
  std::string bytes = assets_detail::ReadText(key, kName, path);
  font->bytes.assign(bytes.begin(), bytes.end());
  return font;
}

// --- templates ---

void Assets::RegisterTemplate(std::string key, TemplateFn build) {
  // Registering a key again replaces the earlier function.
  _templates[std::move(key)] = std::move(build);
}

bool Assets::HasTemplate(std::string_view key) const {
  // The map's transparent comparator allows this lookup by string_view without building a
  // temporary string.
  return _templates.find(key) != _templates.end();
}

std::vector<std::string> Assets::TemplateKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, build] : _templates) keys.push_back(key);
  return keys;
}

// The reference points into a map node, so registering other keys leaves it valid, but registering
// the same key again changes the function behind it.
const TemplateFn& Assets::GetTemplate(std::string_view key) const {
  auto it = _templates.find(key);
  if (it == _templates.end())
    throw AssetNotFound(std::string(key), "template",
                        "no template registered under the key \"" + std::string(key) + "\"");
  return it->second;
}

}  // namespace engine
