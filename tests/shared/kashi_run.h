#pragma once
// The game binary as a player runs it: headless, on a data folder of its own, its own start-up and
// device id, against a game server when one is given.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kashi_build_paths.h"

namespace shared_test {

struct KashiRun {
  std::filesystem::path dataDir;
  int frames = 1;
  std::string serverUrl;  // none: the built-in offline settings
  std::string script;     // input lines ("FRAME tap X Y"); none: no input
  std::filesystem::path screenshot;
  // Where the run's input script and stderr go; the data folder's parent when empty.
  std::filesystem::path workDir;
};

// The binary's exit code, or -1 when it did not exit normally; its stderr is in workDir/stderr.txt.
inline int RunKashi(const KashiRun& run) {
  const std::filesystem::path work = run.workDir.empty() ? run.dataDir.parent_path() : run.workDir;
  std::string cmd = "env KASHI_SERVER_KEY=defaultkey '" KASHI_BINARY "' --headless --data-dir '" +
                    run.dataDir.string() + "' --frames " + std::to_string(run.frames);
  if (!run.serverUrl.empty()) cmd += " --server " + run.serverUrl;
  if (!run.script.empty()) {
    std::ofstream(work / "input.txt") << run.script;
    cmd += " --input '" + (work / "input.txt").string() + "'";
  }
  if (!run.screenshot.empty()) cmd += " --screenshot '" + run.screenshot.string() + "'";
  cmd += " 2>'" + (work / "stderr.txt").string() + "' >/dev/null";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace shared_test
