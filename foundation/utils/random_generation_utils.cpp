/*
 * Builds random strings and numbers, and derives a repeatable five-digit number from a text. The
 * string methods differ only in the alphabet they pass to Draw. Random draws here use a freshly
 * seeded local generator, so they leave the sequence behind Random untouched and do not repeat
 * after Random::InitState. The five-digit number uses no generator, only a SHA-256 digest.
 */
#include "foundation/utils/random_generation_utils.h"

#include <openssl/evp.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>

namespace foundation {
namespace {

std::string Draw(int length, std::string_view alphabet) {
  if (length < 0) throw std::out_of_range("length must not be negative. (Parameter 'length')");
  std::mt19937 generator{std::random_device{}()};
  // The bounds are inclusive, and an empty alphabet would wrap the upper one around, so every
  // alphabet passed in must hold at least one character.
  std::uniform_int_distribution<std::size_t> index(0, alphabet.size() - 1);
  std::string out;
  out.reserve(length);
  for (int i = 0; i < length; ++i) out.push_back(alphabet[index(generator)]);
  return out;
}

constexpr std::string_view kSmall = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kCapital = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kAll = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

}  // namespace

std::string RandomGenerationUtils::GenerateRandomString(int length) {
  return Draw(length, kAll);
}
std::string RandomGenerationUtils::GenerateRandomStringByNums(int length) {
  return Draw(length, kDigits);
}
std::string RandomGenerationUtils::GenerateRandomStringByAlphabet(int length) {
  return Draw(length, kLetters);
}
std::string RandomGenerationUtils::GenerateRandomStringBySmallAlphabet(int length) {
  return Draw(length, kSmall);
}
std::string RandomGenerationUtils::GenerateRandomStringByCapitalAlphabet(int length) {
  return Draw(length, kCapital);
}

int RandomGenerationUtils::GenerateRandomNumberWithDigitCount(int digitCount) {
  if (digitCount < 1 || digitCount > 9)
    throw std::out_of_range("Digit count must be between 1 and 9. (Parameter 'digitCount')");
  int low = 1;
  // For three digits low ends at 100 and the draw covers 100 to 999. A tenth digit would overflow
  // int in low * 10.
  for (int i = 1; i < digitCount; ++i) low *= 10;
  std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int>(low, low * 10 - 1)(generator);
}

int RandomGenerationUtils::GenerateDeterministicFiveDigitNumber(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &digestLength, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 is not available");
  // The shifts fix the byte order, lowest byte first, so the number does not depend on the
  // machine's own.
  uint32_t bits = static_cast<uint32_t>(digest[0]) | static_cast<uint32_t>(digest[1]) << 8 |
                  static_cast<uint32_t>(digest[2]) << 16 | static_cast<uint32_t>(digest[3]) << 24;
  // |v| of the signed reading, taken in unsigned arithmetic so that -2^31 has a magnitude.
  uint32_t magnitude = (bits & 0x80000000u) ? 0u - bits : bits;
  // The remainder is 0 to 89999, so the sum always has five digits: 123456 leaves 33456 and gives
  // 43456. Changing either constant would renumber existing texts.
  return static_cast<int>(magnitude % 90000u + 10000u);
}

}  // namespace foundation
