// kashi-levelgen: writes the main progression's levels (assets/config/LevelRepo.json), or with --yalda the
// seasonal event's (assets/config/YaldaLevelRepo.json), each list from a seed of its own.
//
//   kashi-levelgen [--yalda] [--seed N] [--out FILE]   write the levels (to stdout without --out)
//   kashi-levelgen [--seed N] --check FILE   exit 1 unless FILE is exactly what the seed gives
//   kashi-levelgen [--seed N] --summary      one line per level: tag, tiles, layers, types, the bot's
//                                            clear rate and the solver's effort
//   kashi-levelgen --measure FILE            the same lines for the levels in FILE
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "level_generator.h"
#include "level_plan.h"
#include "level_repo_writer.h"
#include "play_bot.h"

namespace {
// The seeds the committed levels were made with.
constexpr uint64_t kDefaultSeed = 1404;
constexpr uint64_t kYaldaSeed = 1405;

int Usage() {
  std::cerr << "usage: kashi-levelgen [--yalda] [--seed N] [--out FILE | --check FILE | --summary] | "
               "--measure FILE\n";
  return 2;
}

void PrintSummary(const core_game::LevelRepo& repo) {
  const char* tags[] = {"normal", "hard", "veryHard", "extremeHard"};
  std::printf("level tag          tiles layers types  clear  solver nodes\n");
  for (size_t i = 0; i < repo.levels.size(); ++i) {
    const auto& level = repo.levels[i];
    std::map<int, int> counts;
    for (const auto& layer : level.layers)
      for (const auto& t : layer.tiles) ++counts[static_cast<int>(t.tileType)];
    std::printf("%5zu %-11s %6d %6d %5zu %5.1f%% %13ld%s%s%s\n", i + 1,
                tags[static_cast<int>(level.levelTag)], level.GetLevelTileNumber(), level.GetLayerNumber(),
                counts.size(), 100 * levelgen::PlayBot::ClearRate(level), levelgen::SolverNodes(level),
                level.HasCoin ? " coin" : "", level.HasLuckyPlant ? " luckyPlant" : "",
                level.goingToRandomizeBeforeStart ? " retyped" : "");
  }
}

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  text = contents.str();
  return static_cast<bool>(in);
}
}  // namespace

int main(int argc, char** argv) {
  std::optional<uint64_t> seed;
  std::string out, check, measure;
  bool summary = false, yalda = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--yalda") {
      yalda = true;
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = std::stoull(argv[++i]);
    } else if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--check" && i + 1 < argc) {
      check = argv[++i];
    } else if (arg == "--measure" && i + 1 < argc) {
      measure = argv[++i];
    } else if (arg == "--summary") {
      summary = true;
    } else {
      return Usage();
    }
  }

  if (!measure.empty()) {
    std::string text;
    if (!ReadFile(measure, text)) {
      std::cerr << "cannot read " << measure << "\n";
      return 1;
    }
    PrintSummary(nlohmann::json::parse(text).get<core_game::LevelRepo>());
    return 0;
  }

  auto started = std::chrono::steady_clock::now();
  levelgen::LevelGenerator generator(seed.value_or(yalda ? kYaldaSeed : kDefaultSeed));
  core_game::LevelRepo repo =
      generator.Generate(yalda ? levelgen::YaldaSeason() : levelgen::MainProgression());
  std::string text = levelgen::WriteLevelRepo(repo);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  if (summary) {
    PrintSummary(repo);
    std::fprintf(stderr, "%zu levels in %.3f s\n", repo.levels.size(), seconds);
    return 0;
  }
  if (!check.empty()) {
    std::string existing;
    if (!ReadFile(check, existing) || existing != text) {
      std::cerr << check << " differs from what its seed generates; rerun kashi-levelgen"
                << (yalda ? " --yalda" : "") << " --out " << check << "\n";
      return 1;
    }
    return 0;
  }
  if (out.empty()) {
    std::cout << text;
  } else {
    std::ofstream file(out, std::ios::binary);
    file << text;
    if (!file) {
      std::cerr << "cannot write " << out << "\n";
      return 1;
    }
    std::fprintf(stderr, "%zu levels written to %s in %.3f s\n", repo.levels.size(), out.c_str(), seconds);
  }
  return 0;
}
