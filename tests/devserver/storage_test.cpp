/*
 * Checks the storage endpoints by writing, reading, listing and deleting objects as one or two
 * logged-in players. The fixture's helpers wrap a single object in the batch-shaped bodies that
 * the endpoints take, and the tests then vary permissions, versions, malformed fields and paging.
 * Two outcomes need telling apart: a refused write or delete is an error status, while an object
 * the caller may not read is simply left out of a successful answer.
 */
#include "tests/devserver/devserver_fixture.h"

namespace devserver_test {
namespace {

class StorageTest : public DevServerTest {
 protected:
  // Returns the raw result, because many callers expect a refusal.
  httplib::Result Write(const Session& who, const json& object) {
    return Send("PUT", who, "/v2/storage", {{"objects", json::array({object})}});
  }
  // Expects status 200 even when nothing is found, so an empty array means either that the object
  // is absent or that this caller may not see it.
  json Read(const Session& who, const std::string& collection, const std::string& key,
            const std::string& owner) {
    // In the nested braces the outermost pair is the list given to the array, the next is its one
    // object, and the innermost are that object's key and value pairs.
    auto res =
        Send("POST", who, "/v2/storage",
             {{"object_ids", json::array({{{"collection", collection}, {"key", key}, {"user_id", owner}}})}});
    EXPECT_EQ(res->status, 200) << res->body;
    return Json(res)["objects"];
  }
  // Sends no owner, so the object is looked up among the caller's own. With the default empty
  // version the delete does not depend on the stored content.
  httplib::Result Delete(const Session& who, const std::string& collection, const std::string& key,
                         const std::string& version = "") {
    return Send(
        "PUT", who, "/v2/storage/delete",
        {{"object_ids", json::array({{{"collection", collection}, {"key", key}, {"version", version}}})}});
  }
};

TEST_F(StorageTest, TheCloudCopyRoundTripsForItsOwnerAlone) {
  auto owner = Login("device-owner-0001");
  auto other = Login("device-other-0001");
  const std::string copy = R"({"items":[{"Key":"PlayerCoin","Value":{"Data":1000}}]})";
  auto res = Write(owner, {{"collection", "PlayerSavedData"},
                           {"key", "unique-id-1"},
                           {"value", copy},
                           {"permission_read", 1},
                           {"permission_write", 1}});
  ASSERT_EQ(res->status, 200) << res->body;
  auto ack = Json(res)["acks"][0];
  EXPECT_EQ(ack["user_id"], owner.userId);
  // The version is the MD5 of the value's exact text, so a client can work it out without asking
  // the server.
  EXPECT_EQ(ack["version"], devserver::Md5Hex(copy));

  auto mine = Read(owner, "PlayerSavedData", "unique-id-1", owner.userId);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0]["value"], copy);
  EXPECT_EQ(mine[0]["permission_read"], 1);
  EXPECT_TRUE(Read(other, "PlayerSavedData", "unique-id-1", owner.userId).empty()) << "owner-only";

  // Nobody else can remove it either: a delete only ever names the caller's own objects.
  EXPECT_EQ(Delete(other, "PlayerSavedData", "unique-id-1")->status, 400);
  // Succeeding here also proves that the other player's refused attempt left the object in place.
  ASSERT_EQ(Delete(owner, "PlayerSavedData", "unique-id-1")->status, 200);
  EXPECT_TRUE(Read(owner, "PlayerSavedData", "unique-id-1", owner.userId).empty());
}

TEST_F(StorageTest, ReadPermissionsDecideWhoSeesWhatInReadsAndListings) {
  auto owner = Login("device-owner-0001");
  auto other = Login("device-other-0001");
  // Stores one object per read level: 0 is hidden from every player, 1 is for the owner, 2 is for
  // all. The level is part of the key, so the expected lists below can be read directly.
  for (int read : {0, 1, 2}) {
    ASSERT_EQ(Write(owner, {{"collection", "c"},
                            {"key", "read" + std::to_string(read)},
                            {"value", "{}"},
                            {"permission_read", read}})
                  ->status,
              200);
  }
  // Keeps the order of the answer, so comparing with the expected keys checks the sorting as well
  // as the selection.
  auto keysOf = [](const json& objects) {
    std::vector<std::string> keys;
    for (const auto& object : objects) keys.push_back(object["key"]);
    return keys;
  };
  using Keys = std::vector<std::string>;
  struct Case {
    const char* name;
    // A reference is enough, since the sessions are locals of the test and outlive the table.
    const Session& who;
    std::string path;
    Keys keys;
  };
  // Naming the owner in the query or in the path gives the same list, and naming nobody gives the
  // public objects. "read0" is missing even from the owner's own list.
  const Case listings[] = {
      {"owner lists own", owner, "/v2/storage/c?limit=10&user_id=" + owner.userId, Keys{"read1", "read2"}},
      {"other lists owner's", other, "/v2/storage/c?limit=10&user_id=" + owner.userId, Keys{"read2"}},
      {"other lists owner's by path", other, "/v2/storage/c/" + owner.userId + "?limit=10", Keys{"read2"}},
      {"anyone lists the public", other, "/v2/storage/c?limit=10", Keys{"read2"}},
  };
  for (const auto& c : listings) {
    auto res = Get(c.who, c.path);
    ASSERT_EQ(res->status, 200) << c.name << ": " << res->body;
    EXPECT_EQ(keysOf(Json(res)["objects"]), c.keys) << c.name;
  }
  for (int read : {0, 1, 2}) {
    std::string key = "read" + std::to_string(read);
    EXPECT_EQ(Read(owner, "c", key, owner.userId).size(), read >= 1 ? 1u : 0u) << key << " for its owner";
    EXPECT_EQ(Read(other, "c", key, owner.userId).size(), read == 2 ? 1u : 0u)
        << key << " for another player";
  }
}

TEST_F(StorageTest, VersionsGuardWritesAndDeletes) {
  auto owner = Login("device-owner-0001");
  // A version of "*" lets the write through only while no such object exists, so sending the
  // identical object twice fails the second time.
  json object = {{"collection", "c"}, {"key", "k"}, {"value", R"({"n":1})"}, {"version", "*"}};
  ASSERT_EQ(Write(owner, object)->status, 200);
  auto again = Write(owner, object);
  EXPECT_EQ(again->status, 400) << "\"*\" only creates";
  EXPECT_EQ(Json(again)["message"], "Storage write rejected - version check failed.");

  // Computed from the first value, before the object changes, and kept for the stale delete at the
  // end.
  std::string version = devserver::Md5Hex(R"({"n":1})");
  object["value"] = R"({"n":2})";
  object["version"] = "0123456789abcdef0123456789abcdef";
  EXPECT_EQ(Write(owner, object)->status, 400) << "a stale version";
  // Matches the stored {"n":1}, so the write passes and the object's version moves on to the hash
  // of {"n":2}.
  object["version"] = version;
  ASSERT_EQ(Write(owner, object)->status, 200);
  object["version"] = "";
  object["value"] = R"({"n":3})";
  ASSERT_EQ(Write(owner, object)->status, 200) << "no version replaces unconditionally";

  // By now the stored value is {"n":3}, so the hash of {"n":1} is two writes old. Only the hash of
  // the current text lets the delete through.
  EXPECT_EQ(Delete(owner, "c", "k", version)->status, 400) << "deleting an older version";
  EXPECT_EQ(Delete(owner, "c", "k", devserver::Md5Hex(R"({"n":3})"))->status, 200);
}

TEST_F(StorageTest, ObjectsTheServerLockedCannotBeChangedByTheirOwner) {
  auto owner = Login("device-owner-0001");
  ASSERT_EQ(
      Write(owner, {{"collection", "c"}, {"key", "k"}, {"value", "{}"}, {"permission_write", 0}})->status,
      200);
  // This write does not mention permission_write, so it is the stored 0 that blocks it. The owner
  // can lock an object this way and then neither replace nor delete it.
  auto overwrite = Write(owner, {{"collection", "c"}, {"key", "k"}, {"value", R"({"x":1})"}});
  EXPECT_EQ(overwrite->status, 400);
  EXPECT_EQ(Json(overwrite)["message"], "Storage write rejected - permission denied.");
  EXPECT_EQ(Delete(owner, "c", "k")->status, 400);
  EXPECT_EQ(Read(owner, "c", "k", owner.userId)[0]["value"], "{}");
}

TEST_F(StorageTest, MalformedWritesAreRefusedWithoutWritingAnything) {
  auto owner = Login("device-owner-0001");
  // The first three rows show that a value must be a JSON object: an array, bare text and an empty
  // string are all refused. The others break one field each, an empty collection or a permission
  // one above its highest level.
  const json bad[] = {
      {{"collection", "c"}, {"key", "k"}, {"value", "[1,2]"}},
      {{"collection", "c"}, {"key", "k"}, {"value", "plain text"}},
      {{"collection", "c"}, {"key", "k"}, {"value", ""}},
      {{"collection", ""}, {"key", "k"}, {"value", "{}"}},
      {{"collection", "c"}, {"key", "k"}, {"value", "{}"}, {"permission_read", 3}},
      {{"collection", "c"}, {"key", "k"}, {"value", "{}"}, {"permission_write", 2}},
  };
  for (const auto& object : bad) {
    // A good object first in the same batch: the batch is all or nothing.
    auto res =
        Send("PUT", owner, "/v2/storage",
             {{"objects", json::array({{{"collection", "c"}, {"key", "good"}, {"value", "{}"}}, object})}});
    EXPECT_EQ(res->status, 400) << object;
    EXPECT_EQ(Json(res)["code"], 3) << object;
  }
  // Checked once after all the batches: if any of them had stored its good object, it would still
  // be here.
  EXPECT_TRUE(Read(owner, "c", "good", owner.userId).empty());
}

TEST_F(StorageTest, ListingsPageWithCursorsWithinNakamasLimits) {
  auto owner = Login("device-owner-0001");
  for (const char* key : {"a", "b", "c"}) {
    ASSERT_EQ(Write(owner, {{"collection", "pages"}, {"key", key}, {"value", "{}"}})->status, 200);
  }
  std::string base = "/v2/storage/pages?user_id=" + owner.userId;
  // Three objects with a limit of 2 give "a" and "b" plus a cursor, then "c" alone. The last page
  // carries no cursor, which is how a client knows to stop.
  auto first = Json(Get(owner, base + "&limit=2"));
  ASSERT_EQ(first["objects"].size(), 2u);
  ASSERT_TRUE(first.contains("cursor"));
  // The cursor goes into the query unescaped, so it has to consist of characters that a URL can
  // carry as they are.
  auto second = Json(Get(owner, base + "&limit=2&cursor=" + first["cursor"].get<std::string>()));
  ASSERT_EQ(second["objects"].size(), 1u);
  EXPECT_EQ(second["objects"][0]["key"], "c");
  EXPECT_FALSE(second.contains("cursor"));
  // 4294967298 is 2^32 + 2. Cut down to 32 bits it would turn into a valid limit of 2, so the
  // range has to be checked before any narrowing.
  for (const char* query : {"&limit=0", "&limit=101", "&limit=4294967298", "&limit=2&cursor=bogus!"}) {
    EXPECT_EQ(Get(owner, base + query)->status, 400) << query;
  }
}

}  // namespace
}  // namespace devserver_test
