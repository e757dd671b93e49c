#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/devserver/database.h"

namespace devserver {

// Owner of storage objects that belong to no account (remote configuration, gift codes).
inline constexpr const char* kSystemUserId = "00000000-0000-0000-0000-000000000000";

// Creates every table the stores use; safe to run on an existing file.
void CreateSchema(Database& db);

// (table, column) pairs holding rows that belong to one account, so deleting the account leaves
// nothing of it behind.
const std::vector<std::pair<std::string, std::string>>& UserOwnedRows();

// A server-wide value kept in the database, created with `make` on first use (the token signing keys, so
// sessions survive a restart of a server that uses a database file).
std::string LoadOrCreateSetting(Database& db, const std::string& name, std::string (*make)());

}  // namespace devserver
