// kashi-devserver: the loopback stand-in for the game server, for local play and end-to-end tests.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/devserver/dev_server.h"
#include "tools/devserver/event_server.h"
#include "tools/devserver/tls_identity.h"

namespace {

constexpr const char* kUsage = R"(usage: kashi-devserver [options]
  --port N                  port on 127.0.0.1 (default 7350; 0 picks a free one)
  --db FILE                 SQLite database file (default: in memory, gone on exit)
  --server-key KEY          server key clients authenticate with (env KASHI_SERVER_KEY, default "defaultkey")
  --token-lifetime SEC      session token lifetime (default 60)
  --refresh-lifetime SEC    refresh token lifetime (default 3600)
  --admin-key KEY           enables the /devserver/ test controls (env KASHI_DEVSERVER_ADMIN_KEY; default off)
  --update-force N          "get_update_versions" force threshold (default 0)
  --update-optional N       "get_update_versions" optional threshold (default 0)
  --purchase-default V      "validate_myket_purchase" verdict, valid or invalid (default valid)
  --purchase PRODUCT=V      verdict for one product id (repeatable)
  --gift-code-collection C  collection that holds gift codes (default GiftCode)
  --otp-code CODE           the phone verification code (env KASHI_DEVSERVER_OTP_CODE, default 12345)
  --tournament ID           id of the weekly tournament (default weekly_tournament)
  --tournament-period SEC   seconds between tournament resets (default 604800)
  --yalda-event DAYS        hold a running Yalda event that ends DAYS after the server's clock at start
                            (default: no event; POST /devserver/yalda_results publishes its results)
  --seed FILE               JSON {"objects": [...]} written as system-owned storage objects at start
  --verbose                 one line per request on stderr (credentials never shown)
  --event-port N            also serve the event server over HTTPS on this port (0 picks one; default off)
  --event-cert FILE         its PEM certificate chain (default: a throw-away one made at start)
  --event-key FILE          its PEM private key
  --event-ca-out FILE       write the throw-away certificate's CA here, for the game's extra-CA setting
                            (the credentials come from KASHI_EVENT_SERVER_PROJECT and _PASSWORD, else
                            the game's built-in ones)
)";

// Ends the process with status 2, which sets bad usage apart from the status 1 of a runtime
// failure. Being noreturn, it lets Number and Verdict end with a call to it instead of a return
// value.
[[noreturn]] void Usage(const std::string& problem) {
  std::cerr << "kashi-devserver: " << problem << "\n" << kUsage;
  std::exit(2);
}

// Parses a whole argument as a non-negative number or exits through Usage.
long long Number(const std::string& flag, const std::string& text) {
  try {
    size_t used = 0;
    long long n = std::stoll(text, &used);
    // stoll stops at the first character it cannot use, so "12x" yields 12 with used at 2;
    // comparing with the full length rejects it. Text without digits and values out of range
    // throw, and end up at the same message.
    if (used == text.size() && n >= 0) return n;
  } catch (const std::exception&) {
  }
  Usage(flag + " needs a non-negative number");
}

bool Verdict(const std::string& flag, const std::string& text) {
  if (text == "valid") return true;
  if (text == "invalid") return false;
  Usage(flag + " takes valid or invalid");
}

// Writes the objects of a JSON file into the server's storage. Problems with the file as a whole
// exit through Usage; a malformed entry throws a JSON exception, which main reports.
void Seed(devserver::DevServer& server, const std::string& path) {
  std::ifstream file(path);
  // Exceptions are turned off, so bad JSON or an unreadable file gives a discarded value. That is
  // not an object and fails the check below.
  auto seed = nlohmann::json::parse(file, nullptr, false);
  // The object test must come first, because value() throws when called on anything else.
  if (!seed.is_object() || !seed.value("objects", nlohmann::json()).is_array()) {
    Usage("--seed " + path + " is not a JSON object with an \"objects\" array");
  }
  for (const auto& object : seed["objects"]) {
    const auto& value = object.value("value", nlohmann::json::object());
    // A string value is passed on as it is, so a file may hold the JSON text already serialized;
    // any other value is serialized here. A missing value becomes "{}".
    server.WriteSystemObject(object.value("collection", ""), object.value("key", ""),
                             value.is_string() ? value.get<std::string>() : value.dump(),
                             object.value("permission_read", 2), object.value("permission_write", 0));
  }
}

}  // namespace

// Settings come from the defaults, then the environment, then the flags, each overriding the one
// before. The servers then run until a stop signal arrives.
int main(int argc, char** argv) {
  devserver::DevServerConfig config;
  if (const char* key = std::getenv("KASHI_SERVER_KEY")) config.serverKey = key;
  if (const char* key = std::getenv("KASHI_DEVSERVER_ADMIN_KEY")) config.adminKey = key;
  if (const char* code = std::getenv("KASHI_DEVSERVER_OTP_CODE")) config.otpCode = code;
  int port = 7350;
  std::string seedPath;
  devserver::EventServerConfig eventConfig;
  if (const char* name = std::getenv("KASHI_EVENT_SERVER_PROJECT")) eventConfig.projName = name;
  if (const char* password = std::getenv("KASHI_EVENT_SERVER_PASSWORD")) eventConfig.password = password;
  // Negative means the event server is off; 0 cannot serve for that, since it asks for a free
  // port.
  int eventPort = -1;
  std::string eventCertPath, eventKeyPath, eventCaOut;
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::cout << kUsage;
      return 0;
    }
    // Flags without a value have to be handled before the check below, which demands a following
    // argument.
    if (flag == "--verbose") {
      config.verbose = true;
      continue;
    }
    if (i + 1 >= argc) Usage(flag + " needs a value");
    // Takes the next argument whatever it looks like, so a value may itself begin with dashes.
    std::string value = argv[++i];
    if (flag == "--port") {
      port = int(Number(flag, value));
      if (port > 65535) Usage("--port is at most 65535");
    } else if (flag == "--db") {
      config.dbPath = value;
    } else if (flag == "--server-key") {
      config.serverKey = value;
    } else if (flag == "--token-lifetime") {
      config.tokenLifetime = std::chrono::seconds(Number(flag, value));
    } else if (flag == "--refresh-lifetime") {
      config.refreshLifetime = std::chrono::seconds(Number(flag, value));
    } else if (flag == "--admin-key") {
      config.adminKey = value;
    } else if (flag == "--update-force") {
      config.forceUpdateVersion = std::to_string(Number(flag, value));
    } else if (flag == "--update-optional") {
      config.optionalUpdateVersion = std::to_string(Number(flag, value));
    } else if (flag == "--purchase-default") {
      config.purchaseValidByDefault = Verdict(flag, value);
    } else if (flag == "--purchase") {
      // Splits at the first equals sign: "gems=invalid" gives the product "gems" and the verdict
      // "invalid". A product named twice keeps its last verdict.
      size_t eq = value.find('=');
      if (eq == std::string::npos || eq == 0) Usage("--purchase takes PRODUCT=valid or PRODUCT=invalid");
      config.purchaseVerdicts[value.substr(0, eq)] = Verdict(flag, value.substr(eq + 1));
    } else if (flag == "--gift-code-collection") {
      config.giftCodeCollection = value;
    } else if (flag == "--otp-code") {
      config.otpCode = value;
    } else if (flag == "--tournament") {
      // Changes the first configured tournament in place, so the configuration must come with at
      // least one.
      config.tournaments.front().id = value;
    } else if (flag == "--tournament-period") {
      config.tournaments.front().period = Number(flag, value);
      // Zero is refused because the leaderboard code takes a period of 0 to mean that the
      // tournament never resets.
      if (config.tournaments.front().period == 0) Usage("--tournament-period must be positive");
    } else if (flag == "--yalda-event") {
      const long long days = Number(flag, value);
      // Checked while still a long long, so the narrowing to int below cannot change the number.
      if (days > 3650) Usage("--yalda-event is at most 3650 days");
      config.yalda.runningDays = int(days);
    } else if (flag == "--seed") {
      seedPath = value;
    } else if (flag == "--event-port") {
      eventPort = int(Number(flag, value));
      if (eventPort > 65535) Usage("--event-port is at most 65535");
    } else if (flag == "--event-cert") {
      eventCertPath = value;
    } else if (flag == "--event-key") {
      eventKeyPath = value;
    } else if (flag == "--event-ca-out") {
      eventCaOut = value;
    } else {
      Usage("unknown option " + flag);
    }
  }
  // Checked after the loop, as an empty key can come from the environment as well as from the
  // flag.
  if (config.serverKey.empty()) Usage("the server key must not be empty");
  // Either both paths are given or neither; a certificate is of no use without its key.
  if (eventCertPath.empty() != eventKeyPath.empty()) Usage("--event-cert and --event-key go together");
  if (!eventCaOut.empty() && !eventCertPath.empty())
    Usage("--event-ca-out is for the throw-away certificate");

  // Block the stop signals before any thread starts, so that only the wait below receives them.
  sigset_t stopSignals;
  // Threads inherit the signal mask of the thread that creates them, so the servers' threads start
  // with these signals blocked too.
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    devserver::DevServer server(config);
    // Seeding comes before Start, so the objects are in place when the first request arrives.
    if (!seedPath.empty()) Seed(server, seedPath);
    int bound = server.Start(port);
    // Prints the port actually bound, which matters when port 0 was asked for. endl flushes, so a
    // script reading the output through a pipe sees the line at once.
    std::cout << "listening on 127.0.0.1:" << bound << std::endl;
    std::unique_ptr<devserver::EventServer> events;
    if (eventPort >= 0) {
      // Without these paths the PEM fields stay unset, and the event server makes its own
      // certificate.
      if (!eventCertPath.empty()) {
        eventConfig.certPem = devserver::ReadTextFile(eventCertPath);
        eventConfig.keyPem = devserver::ReadTextFile(eventKeyPath);
      }
      eventConfig.verbose = config.verbose;
      events = std::make_unique<devserver::EventServer>(eventConfig);
      // Written before Start, so the CA file is there by the time the event server begins to
      // listen.
      if (!eventCaOut.empty()) devserver::WritePrivateFile(eventCaOut, events->CaPem());
      std::cout << "event server listening on https://127.0.0.1:" << events->Start(eventPort) << std::endl;
    }
    int signal = 0;
    // A signal that came in during startup is still pending because it was blocked, so this
    // returns at once and the servers shut down normally.
    sigwait(&stopSignals, &signal);
    if (events) events->Stop();
    server.Stop();
  } catch (const std::exception& error) {
    // Startup failures such as an unreadable file arrive here as exceptions and end the program
    // with status 1.
    std::cerr << "kashi-devserver: " << error.what() << std::endl;
    return 1;
  }
  return 0;
}
