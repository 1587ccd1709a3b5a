// zvn_run_scenario FILE [options]: runs a scenario headless, frame by frame
// on a virtual clock, against recording layers, sound channels, engine and
// game host, and prints every service call with its frame, the frame the
// script ended in, and the values of the variables asked for.
//   --base DIR        folder the game-data names resolve against (default: FILE's)
//   --frames N        run at most N frames (default 1000)
//   --frame-ms N      virtual frame time (default 20)
//   --click N[,N...]  frames in which the left button is pushed
//   --choice N[,N...] results of ended button pages, dialogs and button files
//   --result N        result every native mode leaves (default 0)
//   --work NAME[:N]   declare a work variable of N elements (default 1)
//   --var NAME        print the variable at the end (repeatable)
//   --settings FILE   the settings file of the "Game." keys (default: a
//                     temporary file removed at the end)
//   --warnings        show warnings and the line trace on stderr
// Text is printed as UTF-8.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/cp932.h"
#include "platform/file_path.h"
#include "platform/reporter.h"
#include "script/executor_runner.h"

namespace {

std::vector<int> IntList(const std::string& text) {
  std::vector<int> values;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t comma = text.find(',', pos);
    if (comma == std::string::npos) comma = text.size();
    if (comma > pos) values.push_back(std::atoi(text.substr(pos, comma - pos).c_str()));
    pos = comma + 1;
  }
  return values;
}

std::string ToUtf8(const std::string& cp932) {
  std::string out;
  return zvn::TryCp932ToUtf8(cp932, out) ? out : cp932;
}

int Usage() {
  std::fprintf(stderr,
               "usage: zvn_run_scenario FILE [--base DIR] [--frames N] [--frame-ms N] [--click N,...]\n"
               "       [--choice N,...] [--result N] [--work NAME[:N]] [--var NAME] [--settings FILE] [--warnings]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string file = argv[1];
  std::string base = std::filesystem::path(file).parent_path().string();
  std::string name = std::filesystem::path(file).filename().string();
  int frames = 1000;
  std::vector<std::string> variables;
  ZScenarioRunner runner;
  for (int i = 2; i < argc; ++i) {
    const std::string opt = argv[i];
    if (opt == "--warnings") {
      SetReportShowWarning(true);
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (opt == "--base") {
      base = value;
      name = file;
    } else if (opt == "--frames") {
      frames = std::atoi(value.c_str());
    } else if (opt == "--frame-ms") {
      runner.clock.elapsedMs = static_cast<std::uint32_t>(std::atoi(value.c_str()));
    } else if (opt == "--click") {
      for (int f : IntList(value)) runner.clickFrames.insert(f);
    } else if (opt == "--choice") {
      runner.layers.choices = IntList(value);
    } else if (opt == "--result") {
      runner.host.result = std::atoi(value.c_str());
    } else if (opt == "--work") {
      const std::size_t colon = value.find(':');
      const int count = colon == std::string::npos ? 1 : std::atoi(value.c_str() + colon + 1);
      runner.vars.DefineWork(zvn::Utf8ToCp932(value.substr(0, colon)), count > 0 ? count : 1);
    } else if (opt == "--var") {
      variables.push_back(zvn::Utf8ToCp932(value));
    } else if (opt == "--settings") {
      runner.engine.settingsFile = std::filesystem::absolute(value).string();
    } else {
      return Usage();
    }
  }
  std::filesystem::path temporarySettings;
  if (runner.engine.settingsFile.empty()) {
    temporarySettings =
        std::filesystem::temp_directory_path() / ("zvn_run_scenario_" + std::to_string(::getpid()) + ".ini");
    runner.engine.settingsFile = temporarySettings.string();
  }
  SetBaseFolder(base.empty() ? std::string("./") : base + "/");
  runner.Start(zvn::Utf8ToCp932(name));
  runner.Run(frames);
  for (const std::string& line : runner.Transcript(variables)) std::printf("%s\n", ToUtf8(line).c_str());
  if (!temporarySettings.empty()) {
    std::error_code ec;
    std::filesystem::remove(temporarySettings, ec);
  }
  return 0;
}
