/*
 * Exercises the asset store against real files written to a temporary folder: lookup by key,
 * caching with reference counts, unloading, decoding of each asset kind, and the errors raised for
 * missing, broken or forbidden keys. Small writers at the top build PNG, WAV and Ogg bytes, so the
 * expected sizes and durations follow from the arguments. Each fixture test has its own folder and
 * its own Assets object; the asynchronous test uses the world's instead, because its task advances
 * with the harness. The last part covers JSON fields typed by a base class, which are resolved
 * through a process-wide class registry.
 */
#include "platform/engine/assets.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>
#include <random>

#include "platform/engine/log.h"
#include "platform/engine/polymorphic_json.h"
#include "platform/engine/testing/harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A config record whose initial values are what a load leaves in place for members absent from the
// JSON.
struct Settings {
  int coinWorth = 100;
  float offset = 12.66f;
  std::string title;
};
// The JSON library finds this by argument type. Each member's current value is passed as the
// fallback, so an absent key changes nothing, while a present key of the wrong type throws.
void from_json(const nlohmann::json& j, Settings& s) {
  s.coinWorth = j.value("coinWorth", s.coinWorth);
  s.offset = j.value("offset", s.offset);
  s.title = j.value("title", s.title);
}

// Creates missing parent folders and overwrites an existing file. A bare literal converts only up
// to its first zero byte, so content with zeros inside is passed as a std::string of explicit
// length.
void WriteFile(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Takes tightly packed rows of four bytes per pixel, top row first, with colour not multiplied by
// alpha. rgba must hold width * height * 4 bytes.
void WritePng(const fs::path& path, int width, int height, const std::vector<unsigned char>& rgba) {
  fs::create_directories(path.parent_path());
  png_image image;
  // libpng requires the opaque pointer in this struct to be null before use.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) << image.message;
}

// Low byte first, the order that both RIFF and Ogg use. The wider writers build on it: Put32 of
// 0x12345678 appends 78 56 34 12.
void Put16(std::string& s, uint16_t v) {
  s += char(v & 0xff), s += char(v >> 8);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, uint16_t(v & 0xffff)), Put16(s, uint16_t(v >> 16));
}
void Put64(std::string& s, uint64_t v) {
  Put32(s, uint32_t(v)), Put32(s, uint32_t(v >> 32));
}

// 16-bit PCM with a LIST chunk of odd size before the format: a reader must walk and pad chunks.
std::string Wav(uint32_t rate, uint16_t channels, uint32_t frames) {
  std::string body = "WAVE";
  body += "LIST";
  // The size says 3 while four bytes follow, since RIFF pads odd chunks to an even length without
  // counting the pad byte. A reader that skips only 3 bytes misses the format chunk.
  Put32(body, 3);
  body += std::string("abc") + '\0';
  body += "fmt ";
  Put32(body, 16);
  Put16(body, 1);
  Put16(body, channels);
  Put32(body, rate);
  // Bytes per second, at two bytes per sample: 22050 Hz in stereo gives 88200.
  Put32(body, rate * channels * 2);
  Put16(body, uint16_t(channels * 2));
  Put16(body, 16);
  body += "data";
  Put32(body, frames * channels * 2);
  body += std::string(size_t(frames) * channels * 2, '\0');
  std::string out = "RIFF";
  // The RIFF size counts everything after itself, which is why the body, including WAVE, is built
  // first.
  Put32(out, uint32_t(body.size()));
  return out + body;
}

// Builds a page holding exactly one packet. The length goes into a single segment entry, so the
// packet must be shorter than 255 bytes. The granule is the sample position reached at the end of
// the page.
std::string OggPage(uint64_t granule, uint32_t serial, const std::string& packet) {
  std::string page = "OggS";
  page += '\0';
  page += '\0';
  Put64(page, granule);
  Put32(page, serial);
  Put32(page, 0);  // sequence
  Put32(page, 0);  // checksum, not checked by the reader
  page += char(1);
  page += char(packet.size());
  return page + packet;
}

class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps tests running at the same time out of each other's files, and
    // TearDown deletes the whole folder.
    dir = fs::temp_directory_path() / ("kashi_assets_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "root");
    assets.SetRoots({dir / "root"});
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path Root() const { return dir / "root"; }

  fs::path dir;
  Assets assets;
};

TEST_F(AssetsTest, LoadsAConfigRecordKeepingDefaultsForAbsentMembers) {
  WriteFile(Root() / "config/GameConfig.json", R"({"coinWorth": 250, "unknown": true})");
  auto s = assets.Load<Settings>("GameConfig");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->coinWorth, 250);
  EXPECT_FLOAT_EQ(s->offset, 12.66f);
}

TEST_F(AssetsTest, RootsAreSearchedInOrderAndKeysMayNameSubfolders) {
  fs::path second = dir / "generated";
  WriteFile(Root() / "config/A.json", R"({"title": "first"})");
  WriteFile(second / "config/A.json", R"({"title": "second"})");
  WriteFile(second / "config/levels/B.json", R"({"title": "only second"})");
  // Passing the list again replaces the single root from SetUp. Key A exists in both roots and
  // comes from the first; levels/B is absent there, so the search moves on.
  assets.SetRoots({Root(), second});
  EXPECT_EQ(assets.Load<Settings>("A")->title, "first");
  EXPECT_EQ(assets.Load<Settings>("levels/B")->title, "only second");
}

TEST_F(AssetsTest, SameKeyTwiceIsOneCachedObjectWithTwoReferences) {
  WriteFile(Root() / "config/S.json", "{}");
  auto a = assets.Load<Settings>("S");
  auto b = assets.Load<Settings>("S");
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(assets.ReferenceCount<Settings>("S"), 2);
  a->coinWorth = 7;  // records are shared: a change is seen by every later load
  EXPECT_EQ(assets.Load<Settings>("S")->coinWorth, 7);
}

TEST_F(AssetsTest, UnloadFreesOnlyUnreferencedAssetsAndALaterLoadReadsTheFileAgain) {
  WriteFile(Root() / "config/S.json", R"({"coinWorth": 1})");
  auto a = assets.Load<Settings>("S");
  auto b = assets.Load<Settings>("S");
  // Observes the object's lifetime without keeping it alive.
  std::weak_ptr<Settings> watch = b;

  assets.Release<Settings>("S");  // the most recent reference: b's
  EXPECT_EQ(assets.ReferenceCount<Settings>("S"), 1);
  EXPECT_EQ(assets.UnloadUnusedAssets(), 0);
  EXPECT_TRUE(assets.IsLoaded<Settings>("S"));

  // The count reaches zero although b is still held, because b's reference was given up by
  // Release. The cache may now drop the record, but the object lives on until b goes.
  a.reset();
  EXPECT_EQ(assets.ReferenceCount<Settings>("S"), 0);
  EXPECT_EQ(assets.UnloadUnusedAssets(), 1);
  EXPECT_FALSE(assets.IsLoaded<Settings>("S"));
  EXPECT_FALSE(watch.expired()) << "a released handle that is still held must stay valid";
  b.reset();
  EXPECT_TRUE(watch.expired());

  // The changed content proves that the next load reads the file and does not return the dropped
  // object.
  WriteFile(Root() / "config/S.json", R"({"coinWorth": 2})");
  EXPECT_EQ(assets.Load<Settings>("S")->coinWorth, 2);
}

TEST_F(AssetsTest, ReleasingByHandleDropsThatHandlesReferenceOnce) {
  WriteFile(Root() / "config/S.json", "{}");
  auto a = assets.Load<Settings>("S");
  auto b = assets.Load<Settings>("S");
  // A copy stands for the same reference as a, so the count stays at two and releasing through
  // either one uses it up.
  auto copyOfA = a;
  LogCapture log;
  assets.Release(copyOfA);
  EXPECT_EQ(assets.ReferenceCount<Settings>("S"), 1);
  assets.Release(a);  // the same reference again: refused, b's reference is untouched
  EXPECT_EQ(assets.ReferenceCount<Settings>("S"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  // The reference behind these two was already given back, so destroying them must not lower the
  // count a second time.
  a.reset();
  copyOfA.reset();
  EXPECT_EQ(assets.ReferenceCount<Settings>("S"), 1);
  b.reset();
  EXPECT_EQ(assets.ReferenceCount<Settings>("S"), 0);
  // With no reference left, releasing by key only warns, and the count stays at zero instead of
  // going negative.
  assets.Release<Settings>("S");
  EXPECT_EQ(assets.ReferenceCount<Settings>("S"), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(AssetsTest, ReleaseAllForgetsEverythingButLeavesHeldHandlesValid) {
  WriteFile(Root() / "config/S.json", "{}");
  WritePng(Root() / "textures/t.png", 1, 1, {1, 2, 3, 255});
  auto s = assets.Load<Settings>("S");
  auto sprite = assets.Load<Sprite>("t");
  assets.ReleaseAll();
  EXPECT_FALSE(assets.IsLoaded<Settings>("S"));
  EXPECT_FALSE(assets.IsLoaded<Texture>("t"));
  // The sprite owns its texture, so the pixels survive even though the cache has forgotten both.
  EXPECT_EQ(sprite->texture->width, 1);
  sprite.reset();
  s.reset();
  EXPECT_EQ(assets.Load<Settings>("S")->coinWorth, 100);
}

TEST_F(AssetsTest, MissingKeyErrorNamesTheKeyAndTheKind) {
  // Takes the load as a callable so that one check serves every asset kind. The message must hold
  // the key in quotes and the word for the kind.
  auto expectMissing = [](auto load, const std::string& kind) {
    try {
      load();
      ADD_FAILURE() << kind << ": no error";
    } catch (const AssetNotFound& e) {
      EXPECT_EQ(e.key(), "nope/Missing");
      EXPECT_NE(std::string(e.what()).find("\"nope/Missing\""), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(kind), std::string::npos) << e.what();
    }
  };
  expectMissing([&] { assets.Load<Settings>("nope/Missing"); }, "configuration");
  expectMissing([&] { assets.Load<Texture>("nope/Missing"); }, "texture");
  expectMissing([&] { assets.Load<Sprite>("nope/Missing"); }, "sprite");
  expectMissing([&] { assets.Load<AudioClip>("nope/Missing"); }, "audio clip");
  expectMissing([&] { assets.Load<Font>("nope/Missing"); }, "font");
  expectMissing([&] { assets.GetTemplate("nope/Missing"); }, "template");
  // A failed load leaves no entry behind.
  EXPECT_FALSE(assets.IsLoaded<Settings>("nope/Missing"));
}

TEST_F(AssetsTest, JsonThatDoesNotParseOrFitNamesTheKeyAndTheJsonError) {
  WriteFile(Root() / "config/Broken.json", R"({"coinWorth": )");
  // Valid JSON, but a string cannot become the int member, so it fails while the record is filled
  // and not in the parser. Both failures must surface as the same error type and carry the
  // library's own message.
  WriteFile(Root() / "config/Misfit.json", R"({"coinWorth": "lots"})");
  for (std::string key : {"Broken", "Misfit"}) {
    try {
      assets.Load<Settings>(key);
      ADD_FAILURE() << key << ": no error";
    } catch (const AssetLoadError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("\"" + key + "\""), std::string::npos) << what;
      EXPECT_NE(what.find("[json.exception."), std::string::npos) << what;
    }
    EXPECT_FALSE(assets.IsLoaded<Settings>(key));
  }
}

TEST_F(AssetsTest, KeysThatWouldLeaveTheRootAreRefused) {
  // Files a naive path join would reach from the root.
  WriteFile(dir / "outside.json", "{}");
  WriteFile(dir / "root/outside.json", "{}");
  WriteFile(Root() / "config/a/b.json", "{}");
  // Keys are judged by their form and not by where they lead: a//b and ./a/b would resolve to the
  // existing a/b.json, yet a/b is the only spelling of it accepted here. From root/config,
  // ../../outside would reach the file beside the root.
  for (std::string key :
       {"../../outside", "a/../../../outside", "..", "/etc/hostname", "a\\b", "", "a//b", "./a/b", "a/b/"}) {
    EXPECT_THROW(assets.Load<Settings>(key), InvalidAssetKey) << key;
  }
  EXPECT_THROW(assets.Load<Texture>("../outside"), InvalidAssetKey);
  EXPECT_NO_THROW(assets.Load<Settings>("a/b"));
}

TEST_F(AssetsTest, PngDecodesToPremultipliedArgbTopRowFirst) {
  WritePng(Root() / "textures/ui/px.png", 2, 2,
           {255, 0, 0, 128, 0, 0, 255, 255,      // half-transparent red, opaque blue
            0, 255, 0, 0, 255, 255, 255, 255});  // fully transparent green, opaque white
  auto t = assets.Load<Texture>("ui/px");
  EXPECT_EQ(t->key, "ui/px");
  ASSERT_EQ(t->width, 2);
  ASSERT_EQ(t->height, 2);
  // Alpha is the top byte, and colour is scaled by it: red 255 at alpha 128 becomes 0x80, giving
  // 0x80800000. Fully transparent green loses its colour and becomes zero.
  EXPECT_EQ(t->pixels, (std::vector<uint32_t>{0x80800000u, 0xff0000ffu, 0x00000000u, 0xffffffffu}));
}

TEST_F(AssetsTest, ABrokenPictureIsALoadErrorNamingTheKey) {
  WriteFile(Root() / "textures/bad.png", "\x89PNG but not really");
  try {
    assets.Load<Texture>("bad");
    ADD_FAILURE();
  } catch (const AssetLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("\"bad\""), std::string::npos) << e.what();
  }
}

TEST_F(AssetsTest, SpriteCoversTheWholeTextureWithSideFileBorderAndPivot) {
  WritePng(Root() / "textures/panel.png", 4, 3, std::vector<unsigned char>(4 * 3 * 4, 255));
  // The optional side file shares the picture's name. Border values keep their order and
  // fractions; without the file, plain gets a zero border and a centred pivot.
  WriteFile(Root() / "textures/panel.sprite.json", R"({"border": [1, 2, 3, 0.5], "pivot": [0, 1]})");
  WritePng(Root() / "textures/plain.png", 2, 2, std::vector<unsigned char>(2 * 2 * 4, 255));
  auto panel = assets.Load<Sprite>("panel");
  EXPECT_EQ(panel->rect, (Rect{0, 0, 4, 3}));
  EXPECT_EQ(panel->nativeSize(), (Vec2{4, 3}));
  EXPECT_EQ(panel->pivot, (Vec2{0, 1}));
  EXPECT_EQ(std::vector<float>(panel->border, panel->border + 4), (std::vector<float>{1, 2, 3, 0.5f}));
  auto plain = assets.Load<Sprite>("plain");
  EXPECT_EQ(plain->pivot, (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(plain->border[0], 0);

  // The texture is decoded once and shared with a direct load of the same key.
  EXPECT_EQ(assets.Load<Texture>("panel").get(), panel->texture.get());
  WriteFile(Root() / "textures/plain.sprite.json", R"({"pivot": "middle"})");
  // Without this the cached sprite would be returned and the new side file would not be read.
  assets.ReleaseAll();
  EXPECT_THROW(assets.Load<Sprite>("plain"), AssetLoadError);
}

TEST_F(AssetsTest, AnUnusedSpriteFreesItsTextureInTheSameUnload) {
  WritePng(Root() / "textures/t.png", 1, 1, {0, 0, 0, 255});
  auto sprite = assets.Load<Sprite>("t");
  EXPECT_EQ(assets.ReferenceCount<Texture>("t"), 1);  // held by the sprite
  sprite.reset();
  // Sprite and texture both count. The texture becomes unreferenced only once the sprite is freed,
  // so a single pass over the original counts would find just one.
  EXPECT_EQ(assets.UnloadUnusedAssets(), 2);
  EXPECT_FALSE(assets.IsLoaded<Texture>("t"));
}

TEST_F(AssetsTest, AudioClipReadsRateChannelsAndDurationFromTheHeader) {
  // 33075 frames at 22050 per second last 1.5 seconds.
  WriteFile(Root() / "audio/sfx/pop.wav", Wav(22050, 2, 33075));
  auto clip = assets.Load<AudioClip>("sfx/pop");
  EXPECT_EQ(clip->key, "sfx/pop");
  EXPECT_EQ(clip->path, (Root() / "audio/sfx/pop.wav").string());
  EXPECT_EQ(clip->sampleRate, 22050);
  EXPECT_EQ(clip->channels, 2);
  EXPECT_DOUBLE_EQ(clip->duration, 1.5);

  // Starts a Vorbis identification packet: type byte 1, the codec name, version, channel count and
  // sample rate. The explicit length keeps the literal's terminator out.
  std::string vorbisId = std::string("\x01vorbis", 7);
  Put32(vorbisId, 0);
  vorbisId += char(1);
  Put32(vorbisId, 44100);
  vorbisId += std::string(13, '\0');
  // Duration comes from the last page with a real position: 88200 samples at 44100 Hz is 2
  // seconds. The final page's all-ones granule means that no packet ends there, so it must be
  // passed over.
  WriteFile(Root() / "audio/music.ogg", OggPage(0, 7, vorbisId) +
                                            OggPage(2 * 44100, 7, std::string(20, 'x')) +
                                            OggPage(uint64_t(-1), 7, std::string(20, 'y')));
  auto music = assets.Load<AudioClip>("music");
  EXPECT_EQ(music->channels, 1);
  EXPECT_EQ(music->sampleRate, 44100);
  EXPECT_DOUBLE_EQ(music->duration, 2.0);

  WriteFile(Root() / "audio/notwav.wav", "RIFF\x04\0\0\0AVI ");
  EXPECT_THROW(assets.Load<AudioClip>("notwav"), AssetLoadError);
}

TEST_F(AssetsTest, FontIsItsPathAndBytesTryingTtfThenOtf) {
  // Only an .otf exists, so the lookup must go on after finding no .ttf. The explicit length keeps
  // the zero byte in the content.
  WriteFile(Root() / "fonts/Vazir.otf", std::string("OTTO\0\1", 6));
  auto font = assets.Load<Font>("Vazir");
  EXPECT_EQ(font->path, (Root() / "fonts/Vazir.otf").string());
  EXPECT_EQ(font->bytes, (std::vector<uint8_t>{'O', 'T', 'T', 'O', 0, 1}));
}

// The key is taken by value because the coroutine's frame may outlive the caller's argument. The
// reference and the two output pointers must stay valid until the task ends. Other exceptions than
// a missing asset are not caught here.
Task<> AwaitLoad(Assets& assets, std::string key, std::shared_ptr<Settings>* out, std::string* error) {
  try {
    *out = co_await assets.LoadAsync<Settings>(std::move(key));
  } catch (const AssetNotFound& e) {
    *error = e.what();
  }
}

TEST_F(AssetsTest, LoadAsyncGivesTheCachedRecordOrFailsTheTaskForAMissingKey) {
  testkit::Harness h;
  WriteFile(Root() / "config/S.json", R"({"coinWorth": 3})");
  h.world().assets().SetRoots({Root()});
  Assets& worldAssets = h.world().assets();
  // Loaded first, so the asynchronous load has a cached record to find. It must return that object
  // and add a second reference.
  auto blocking = worldAssets.Load<Settings>("S");

  std::shared_ptr<Settings> loaded;
  std::string error;
  Spawn(AwaitLoad(worldAssets, "S", &loaded, &error));
  h.Step();
  EXPECT_EQ(loaded.get(), blocking.get());
  EXPECT_EQ(worldAssets.ReferenceCount<Settings>("S"), 2);
  EXPECT_EQ(error, "");

  std::shared_ptr<Settings> none;
  Spawn(AwaitLoad(worldAssets, "levels/Missing", &none, &error));
  h.Step();
  EXPECT_EQ(none, nullptr);
  EXPECT_NE(error.find("\"levels/Missing\""), std::string::npos) << error;
}

// --- interface-typed fields ---

struct Animator {
  virtual ~Animator() = default;
  // A class with no data of its own can leave this as it is.
  virtual void FromJson(const nlohmann::json&) {}
  virtual std::string Describe() const = 0;
};
// Strength stays 1 when the JSON gives none, and Describe cuts it to a whole number, which lets
// the tests compare plain text.
struct Shaker : Animator {
  float strength = 1;
  void FromJson(const nlohmann::json& j) override { strength = j.value("strength", strength); }
  std::string Describe() const override { return "shake " + std::to_string(int(strength)); }
};

struct LevelStyle {
  std::shared_ptr<Animator> intro;
  int level = 0;
};
void from_json(const nlohmann::json& j, LevelStyle& s) {
  // intro must be present, since at() throws for an absent key, but it may be null or name an
  // unknown class. level is optional.
  s.intro = ReadPolymorphic<Animator>(j.at("intro"));
  s.level = j.value("level", 0);
}

// Must match the name spelled out inside the raw JSON texts below.
constexpr const char* kShaker = "Game.Anim.Shaker, Game";

TEST(PolymorphicJson, ResolvesARegisteredClassInBothFormsAndReadsItsData) {
  // Registrations last for the whole process. Each test repeats this one, so it passes alone and
  // in any order, and registering the same pair again has to be accepted.
  ClassRegistry::Register<Animator, Shaker>(kShaker);
  // One form nests the class's members under data, the other puts them beside $type.
  for (auto text : {R"({"type": "Game.Anim.Shaker, Game", "data": {"strength": 3}})",
                    R"({"$type": "Game.Anim.Shaker, Game", "strength": 3})"}) {
    auto a = ReadPolymorphic<Animator>(nlohmann::json::parse(text));
    ASSERT_NE(a, nullptr) << text;
    EXPECT_EQ(a->Describe(), "shake 3") << text;
  }
  auto withoutData = ReadPolymorphic<Animator>({{"type", kShaker}});
  ASSERT_NE(withoutData, nullptr);
  EXPECT_EQ(withoutData->Describe(), "shake 1");
  EXPECT_EQ(ReadPolymorphic<Animator>(nullptr), nullptr);
}

TEST(PolymorphicJson, AnUnknownNameGivesNullAndAWarningNeverAnUnregisteredClass) {
  ClassRegistry::Register<Animator, Shaker>(kShaker);
  // Not derived from Animator, so handing out a Shaker as this type would be invalid.
  struct NotAnAnimator {
    virtual ~NotAnAnimator() = default;
    virtual void FromJson(const nlohmann::json&) {}
  };
  LogCapture log;
  EXPECT_EQ(ReadPolymorphic<Animator>({{"$type", "Game.Anim.Unregistered, Game"}}), nullptr);
  EXPECT_TRUE(log.Contains("Game.Anim.Unregistered, Game"));
  // Registered, but for another base: still nothing.
  EXPECT_EQ(ReadPolymorphic<NotAnAnimator>({{"type", kShaker}}), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  // An unknown class name is tolerated, but JSON of the wrong shape is an error: an array in place
  // of the object, or a name that is not a string.
  EXPECT_THROW(ReadPolymorphic<Animator>(nlohmann::json::array()), nlohmann::json::type_error);
  EXPECT_THROW(ReadPolymorphic<Animator>({{"type", 5}}), nlohmann::json::type_error);
}

TEST_F(AssetsTest, AConfigRecordWithATypedFieldLoadsThroughTheRegistry) {
  ClassRegistry::Register<Animator, Shaker>(kShaker);
  WriteFile(Root() / "config/Good.json",
            R"({"level": 4, "intro": {"$type": "Game.Anim.Shaker, Game", "strength": 2}})");
  // An unregistered class costs only its own field: intro becomes null and level is still read.
  WriteFile(Root() / "config/Newer.json",
            R"({"level": 5, "intro": {"$type": "Game.Anim.FromTheFuture, Game"}})");
  // A bare string is not an object with a type name, so reading it throws, and the loader reports
  // that as a load error.
  WriteFile(Root() / "config/Bad.json", R"({"intro": "Game.Anim.Shaker, Game"})");
  EXPECT_EQ(assets.Load<LevelStyle>("Good")->intro->Describe(), "shake 2");
  LogCapture log;
  auto newer = assets.Load<LevelStyle>("Newer");
  EXPECT_EQ(newer->intro, nullptr);
  EXPECT_EQ(newer->level, 5);
  EXPECT_THROW(assets.Load<LevelStyle>("Bad"), AssetLoadError);
}

}  // namespace
