// kashi-gift-code: makes a gift code on the server side. The game only reads and uses up codes; no tool
// account or server key is built into it.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tools/gift_code/gift_code_authoring.h"

namespace {

constexpr const char* kUsage = R"(usage: kashi-gift-code CODE REWARD... [--server URL] [--seed] [--extract]
                       [--collection NAME]
  REWARD            TYPE=AMOUNT: coin, CacheFromBarPowerup, CacheFromGamePowerup, MagnetPowerup,
                    ShufflePowerup, PlusOnePowerup, ALLPopUp with a count; UnlimitedHeart,
                    UnlimitedPlusOne with a duration in seconds
  --server URL      writes the code (public read, no client write) through the devserver's admin
                    storage route at URL (http://HOST:PORT); the admin key comes from
                    KASHI_DEVSERVER_ADMIN_KEY
  --seed            prints the code's entry of a kashi-devserver --seed file
  --extract         prints the code's value as a JSON string, ready to paste where one is expected
  --collection NAME the storage collection of the codes (default GiftCode, as GiftCodeConfig names it)
)";

// Ends the process with status 2, so callers need no return after it: the reward is dereferenced
// right after its null check because a failed parse never gets that far.
[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "kashi-gift-code: " << message << "\n" << kUsage;
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  std::string code, server, collection = "GiftCode";
  bool seed = false, extract = false;
  std::vector<foundation::ClaimRewardModel> rewards;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Advances the loop's own index, so the word taken as a value is not parsed again. It takes
    // that word whatever it looks like: "--server --seed" makes "--seed" the URL.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail(arg + " needs a value");
      return argv[++i];
    };
    // Arguments are handled left to right, so a bad reward ahead of --help still fails first.
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--server") {
      server = value();
    } else if (arg == "--collection") {
      collection = value();
    } else if (arg == "--seed") {
      seed = true;
    } else if (arg == "--extract") {
      extract = true;
    } else if (arg.rfind("--", 0) == 0) {
      // Only a double dash is refused here; a word like "-x" falls through and is taken as the
      // code or a reward.
      Fail("unknown option " + arg);
    } else if (code.empty()) {
      code = arg;
    } else {
      std::string error;
      auto reward = gift_code_tool::ParseReward(arg, error);
      if (!reward) Fail(error);
      rewards.push_back(*reward);
    }
  }
  // These checks come after the whole line is parsed and before any output, so a rejected command
  // prints nothing to stdout.
  if (code.empty() || rewards.empty()) Fail("a code and at least one reward are needed");
  if (server.empty() && !seed && !extract) Fail("say what to do: --server, --seed or --extract");
  if (collection.empty()) Fail("--collection needs a name");

  // The printed seed and the server write share this one entry, so they cannot differ.
  const nlohmann::json entry = gift_code_tool::SeedEntry(collection, code, rewards);
  if (seed) std::cout << entry.dump() << "\n";
  if (extract) std::cout << gift_code_tool::ExtractJson(rewards) << "\n";
  if (!server.empty()) {
    // getenv gives null for an unset variable; an empty one is refused too. Output from --seed or
    // --extract has already been printed by now.
    const char* adminKey = std::getenv("KASHI_DEVSERVER_ADMIN_KEY");
    if (!adminKey || !*adminKey) Fail("--server needs the admin key in KASHI_DEVSERVER_ADMIN_KEY");
    std::string error;
    if (!gift_code_tool::GenerateCode(server, adminKey, entry, error)) {
      std::cerr << "❌ GiftCode generated Error: " << error << "\n";
      // Status 1 marks a failed write, apart from 2 for a bad command line.
      return 1;
    }
    std::cout << "✅ GiftCode generated: " << code << "\n";
  }
  return 0;
}
