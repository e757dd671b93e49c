/*
 * Bundles references to the server's shared objects so that each route group can be registered
 * with one argument, and declares the functions that attach those groups to an HTTP server.
 */
#pragma once

#include <httplib.h>

#include "tools/devserver/accounts.h"
#include "tools/devserver/clock.h"
#include "tools/devserver/dev_server_config.h"
#include "tools/devserver/game_procedures.h"
#include "tools/devserver/leaderboards.h"
#include "tools/devserver/session_tokens.h"
#include "tools/devserver/storage_objects.h"
#include "tools/devserver/test_controls.h"
#include "tools/devserver/tournament_results.h"

namespace devserver {

// What the HTTP routes work on.
struct ApiContext {
  // Nothing here is owned: the objects must outlive the context, and the context must outlive the
  // routes that capture it. References also cannot be left unset or reseated, so all of them are
  // given when the context is built.
  const DevServerConfig& config;
  Clock& clock;
  SessionTokens& tokens;
  Accounts& accounts;
  StorageObjects& storage;
  Leaderboards& leaderboards;
  GameProcedures& procedures;
  TestControls& controls;
  TournamentResults& tournamentResults;
};

void RegisterAccountApi(httplib::Server& server, ApiContext& ctx);
void RegisterStorageApi(httplib::Server& server, ApiContext& ctx);
void RegisterLeaderboardApi(httplib::Server& server, ApiContext& ctx);
void RegisterRpcApi(httplib::Server& server, ApiContext& ctx);
// The /devserver/ test controls, only when an admin key is set.
void RegisterAdminApi(httplib::Server& server, ApiContext& ctx);

}  // namespace devserver
