/*
 * Turns the command line into a filled options value or an error message. The parser starts from
 * the struct's defaults plus the data folder found in the environment, then walks the arguments
 * once from left to right. A flag that takes a value pulls it from the next argument, and a
 * repeated flag overwrites the earlier one. The first bad flag or value ends the parse with no
 * result. What depends on two flags together is settled after the loop, so flags may come in
 * either order.
 */
#include "platform/render/launch_options.h"

#include <cstdlib>
#include <string_view>

namespace platform {

const char* const kLaunchUsage =
    "usage: kashi [options]\n"
    "  --headless           run without a window (nothing is drawn unless --screenshot asks)\n"
    "  --data-dir DIR       where preferences (prefs.db) and the log (kashi.log) live\n"
    "                       (default $XDG_DATA_HOME/kashi or ~/.local/share/kashi)\n"
    "  --frames N           run N frames, then quit\n"
    "  --screenshot FILE    draw frame N (of --frames, else frame 1) offscreen at 1080x1920 into FILE (PNG)\n"
    "  --input FILE         replay input, one event a line: 'FRAME tap X Y', 'FRAME down X Y',\n"
    "                       'FRAME move X Y', 'FRAME up X Y' or 'FRAME key back'; X, Y in reference\n"
    "                       pixels (1080x1920) measured from the top-left, as in a screenshot;\n"
    "                       a tap is down at FRAME and up at FRAME+1; '#' starts a comment\n"
    "  --window WxH         window size in pixels (default 540x960)\n"
    "  --assets DIR         read assets from DIR instead of the source tree's assets/\n"
    "  --server URL         play against the game server at URL (http://host:port or https://...);\n"
    "                       its key comes from KASHI_SERVER_KEY when set\n"
    "  --scene NAME         open the scene NAME (case does not matter) instead of the boot scene,\n"
    "                       e.g. --scene showcase\n"
    "  --level N            play level N (0-based) of the main list at once; opens CoreGame unless\n"
    "                       --scene names another scene (in CoreGame without it: the player's level)\n"
    "  --dev                offer the developer options: a DEV button opens a panel that edits the\n"
    "                       player's values and starts a level; the S key saves a screenshot into\n"
    "                       the data folder's Screenshots\n"
    "  --help               this text\n";

// A variable set to an empty string counts as unset; otherwise an empty HOME would put the folder
// at /.local/share/kashi. With neither variable the path is relative to the working directory. The
// folder is not created here.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kashi";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kashi";
  return ".kashi";
}

namespace {

// Digits alone are accepted: no sign, no spaces. The limit of nine characters keeps the largest
// value, 999999999, within a 32-bit int, so the sum cannot overflow. `out` is left as it was on
// failure.
bool ParseInt(std::string_view s, int& out) {
  if (s.empty() || s.size() > 9) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

}  // namespace

std::optional<LaunchOptions> ParseLaunchOptions(int argc, const char* const* argv, std::string& error) {
  LaunchOptions o;
  o.dataDir = DefaultDataDir();
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    // Advances i, so the loop does not read the value again as a flag. Whatever follows is taken,
    // even if it looks like a flag: `--data-dir --dev` names a folder called --dev.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) return nullptr;
      return argv[++i];
    };
    const char* v = nullptr;
    if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--dev") {
      o.dev = true;
    } else if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--data-dir" || flag == "--screenshot" || flag == "--input" || flag == "--assets") {
      // The null test has to come first, since *v is read next; an empty argument is refused as
      // well.
      if (!(v = value()) || !*v) {
        error = std::string(flag) + " needs a path";
        return std::nullopt;
      }
      (flag == "--data-dir"     ? o.dataDir
       : flag == "--screenshot" ? o.screenshot
       : flag == "--input"      ? o.inputScript
                                : o.assetsDir) = v;
    } else if (flag == "--server") {
      if (!(v = value()) || !*v) {
        error = "--server needs an address such as http://127.0.0.1:7350";
        return std::nullopt;
      }
      o.server = v;
    } else if (flag == "--scene") {
      if (!(v = value()) || !*v) {
        error = "--scene needs a scene name";
        return std::nullopt;
      }
      o.scene = v;
    } else if (flag == "--level") {
      // Level 0 is valid. The default of -1 cannot be typed, because ParseInt refuses the sign, so
      // it still means that no level was asked for.
      if (!(v = value()) || !ParseInt(v, o.level)) {
        error = "--level needs a level number from 0";
        return std::nullopt;
      }
    } else if (flag == "--frames") {
      // Zero is refused because in the options it means running until the player quits.
      if (!(v = value()) || !ParseInt(v, o.frames) || o.frames <= 0) {
        error = "--frames needs a whole number of frames above 0";
        return std::nullopt;
      }
    } else if (flag == "--window") {
      // A missing value becomes an empty view, which holds no 'x' and so ends in the same error.
      // `540x960` splits at index 3 into 540 and 960; in `540x960x2` the second half is not a
      // number and fails.
      std::string_view s = (v = value()) ? v : "";
      const size_t x = s.find('x');
      if (x == std::string_view::npos || !ParseInt(s.substr(0, x), o.windowWidth) ||
          !ParseInt(s.substr(x + 1), o.windowHeight) || o.windowWidth < 16 || o.windowHeight < 16) {
        error = "--window needs a size such as 540x960";
        return std::nullopt;
      }
    } else {
      error = "unknown option " + std::string(flag);
      return std::nullopt;
    }
  }
  if (o.level >= 0 && o.scene.empty()) o.scene = "CoreGame";
  return o;
}

}  // namespace platform
