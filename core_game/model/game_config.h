#pragma once
#include <string>

#include "core_game/model/json_fields.h"
#include "online/remote_config/i_remote_config.h"

namespace core_game {

// Core-game settings (remote configuration "GameConfig"; built-in asset of the same name).
struct GameConfig : online::IRemoteConfig {
  int tileBarXStep = 119;  // half of it is the board's cell width
  int tileBarYStep = 118;  // half of it is the board's cell height
  int cacheFromBarPowerupStartLevel = 0;
  int cacheFromGamePowerupStartLevel = 0;
  int magnetPowerupStartLevel = 0;
  int plusOnePowerupStartLevel = 0;
  int coinStartLevel = 0;
  int luckyPlantStartLevel = 0;
  float TileBarOffset = 12.66f;
  int CoinWorth = 100;
  int AdReturnToGameNumber = 1;
  int ReturnToGameNumber = 3;
  int ReturnToGameCost = 900;

  // Configuration export for tools; the game itself never calls these.
  std::string ExportConfig() const;
  // ExportConfig's text written once more as a JSON string literal, for pasting into a console.
  std::string ExportEscapedConfig() const;
  void ImportConfig(const std::string& text) {}
};

template <class J>
void to_json(J& j, const GameConfig& c) {
  j = J{{"tileBarXStep", c.tileBarXStep},
        {"tileBarYStep", c.tileBarYStep},
        {"cacheFromBarPowerupStartLevel", c.cacheFromBarPowerupStartLevel},
        {"cacheFromGamePowerupStartLevel", c.cacheFromGamePowerupStartLevel},
        {"magnetPowerupStartLevel", c.magnetPowerupStartLevel},
        {"plusOnePowerupStartLevel", c.plusOnePowerupStartLevel},
        {"coinStartLevel", c.coinStartLevel},
        {"luckyPlantStartLevel", c.luckyPlantStartLevel},
        {"TileBarOffset", json_fields::Float(c.TileBarOffset)},
        {"CoinWorth", c.CoinWorth},
        {"AdReturnToGameNumber", c.AdReturnToGameNumber},
        {"ReturnToGameNumber", c.ReturnToGameNumber},
        {"ReturnToGameCost", c.ReturnToGameCost}};
}

template <class J>
void from_json(const J& j, GameConfig& c) {
  json_fields::RequireObject(j, "GameConfig");
  json_fields::Read(j, "tileBarXStep", c.tileBarXStep);
  json_fields::Read(j, "tileBarYStep", c.tileBarYStep);
  json_fields::Read(j, "cacheFromBarPowerupStartLevel", c.cacheFromBarPowerupStartLevel);
  json_fields::Read(j, "cacheFromGamePowerupStartLevel", c.cacheFromGamePowerupStartLevel);
  json_fields::Read(j, "magnetPowerupStartLevel", c.magnetPowerupStartLevel);
  json_fields::Read(j, "plusOnePowerupStartLevel", c.plusOnePowerupStartLevel);
  json_fields::Read(j, "coinStartLevel", c.coinStartLevel);
  json_fields::Read(j, "luckyPlantStartLevel", c.luckyPlantStartLevel);
  json_fields::Read(j, "TileBarOffset", c.TileBarOffset);
  json_fields::Read(j, "CoinWorth", c.CoinWorth);
  json_fields::Read(j, "AdReturnToGameNumber", c.AdReturnToGameNumber);
  json_fields::Read(j, "ReturnToGameNumber", c.ReturnToGameNumber);
  json_fields::Read(j, "ReturnToGameCost", c.ReturnToGameCost);
}

}  // namespace core_game
