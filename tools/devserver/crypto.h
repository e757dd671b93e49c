#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Encoding and hashing helpers over OpenSSL, kept to what sessions, storage versions and the WebSocket
// handshake need.
namespace devserver {

std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);
// The URL-safe alphabet without padding, as JWTs use it.
std::string Base64UrlEncode(std::string_view bytes);
std::optional<std::string> Base64UrlDecode(std::string_view text);

std::string HmacSha256(std::string_view key, std::string_view data);
std::string Sha1(std::string_view data);
std::string Md5Hex(std::string_view data);

std::string RandomBytes(size_t count);
std::string RandomHex(size_t byteCount);
// Random text of `length` characters drawn from `alphabet`.
std::string RandomText(size_t length, std::string_view alphabet);
std::string NewUuid();
bool IsUuid(std::string_view text);

// Compares secrets without leaking where they differ through timing.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace devserver
