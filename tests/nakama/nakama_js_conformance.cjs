// Talks to a game server with the reference JavaScript client, to check that the server (and so the
// wire format our own client is tested against) is what that client expects.
//   node nakama_js_conformance.cjs PORT SERVER_KEY DEVICE_ID
// Prints one line per step and exits non-zero at the first mismatch.
"use strict";
const { Client } = require("@heroiclabs/nakama-js");

const [port, serverKey, deviceId] = process.argv.slice(2);

function check(condition, what) {
  if (!condition) throw new Error("mismatch: " + what);
  console.log("ok: " + what);
}

async function main() {
  const client = new Client(serverKey, "127.0.0.1", port, false, 5000, false);

  const session = await client.authenticateDevice(deviceId, true);
  check(session.created === true, "device login creates the account");
  check(typeof session.user_id === "string" && session.user_id.length > 0, "the token names the user");
  check(session.expires_at > Date.now() / 1000, "the token expires in the future");

  const oldRefresh = session.refresh_token;
  const refreshed = await client.sessionRefresh(session);
  check(refreshed.token.length > 0 && refreshed.refresh_token !== oldRefresh, "refresh rotates the refresh token");
  check(refreshed.user_id === session.user_id, "refresh keeps the user");

  const time = await client.rpc(refreshed, "get_server_unix_time", {});
  check(time.payload && time.payload.server_time > 0, "a procedure answers its payload");
  const written = await client.rpc(refreshed, "write_game_data_model", {
    playerId: deviceId,
    data: JSON.stringify({ shouldFetchData: false }),
  });
  check(written.payload.status === 200, "a procedure reads the payload it was sent");

  const acks = await client.writeStorageObjects(refreshed, [
    { collection: "PlayerSavedData", key: "scratch", value: { coins: 5 }, permission_read: 1, permission_write: 1 },
    { collection: "PlayerSavedData", key: "from_js", value: { coins: 7 }, permission_read: 1, permission_write: 1 },
  ]);
  check(acks.acks.length === 2 && acks.acks[0].version, "storage writes are acknowledged with versions");
  const ids = { object_ids: [{ collection: "PlayerSavedData", key: "scratch", user_id: refreshed.user_id }] };
  const read = await client.readStorageObjects(refreshed, ids);
  check(read.objects.length === 1 && read.objects[0].value.coins === 5, "storage reads return the value");
  check(read.objects[0].permission_read === 1, "storage keeps the read permission");
  await client.deleteStorageObjects(refreshed, { object_ids: [{ collection: "PlayerSavedData", key: "scratch" }] });
  const gone = await client.readStorageObjects(refreshed, ids);
  check((gone.objects || []).length === 0, "storage deletes remove the object");
  console.log("user " + refreshed.user_id);
}

main().then(
  () => process.exit(0),
  (error) => {
    console.log("failed: " + (error && error.message ? error.message : JSON.stringify(error)));
    process.exit(1);
  }
);
