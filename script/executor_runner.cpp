/*
 * Drives the executor without the real engine, on recording services and a clock that advances by
 * one per frame. Start jumps to the scenario, and RunFrame then updates the sound channels, the
 * script or native mode, and the layers in a fixed order. Once the script ends, ended stays set
 * and RunFrame does nothing more. The describing methods turn the shared log and the variables
 * into text without changing them.
 */
#include "script/executor_runner.h"

#include <algorithm>

namespace {

// Stores addresses of the runner's own members, so the result is valid only as long as that runner
// exists.
ZScriptServices Services(ZScenarioRunner& r) {
  ZScriptServices s;
  s.vars = &r.vars;
  s.app = &r.app;
  s.engine = &r.engine;
  s.layers = &r.layers;
  s.bgm = &r.bgm;
  s.voice = &r.voice;
  s.se = &r.se;
  return s;
}

// Searches the innermost local scope, then the work scope, then the game scope, so a local
// variable hides others of the same name. The result is nullptr if none has it.
const VarData* FindVariable(const ZVariableManager& vars, const std::string& name) {
  const std::uint32_t key = MakeNameKey(name);
  const ZScope* scopes[] = {&vars.LocalScope.back(), &vars.WorkScope(), &vars.GameScope()};
  for (const ZScope* scope : scopes) {
    auto it = scope->Vars().find(key);
    if (it != scope->Vars().end()) return &it->second;
  }
  return nullptr;
}

}  // namespace

// The executor is built last: it takes the addresses of the services.
ZScenarioRunner::ZScenarioRunner()
    : log(clock),
      layers(log, clock, app),
      bgm("BGM", log, clock),
      voice("VOICE", log, clock),
      se(log),
      engine(log, clock, app),
      host(log, app),
      executor(Services(*this)) {}

ZScenarioRunner::~ZScenarioRunner() = default;

void ZScenarioRunner::Start(const std::string& fileName) {
  host.ResetNativeMode();
  executor.JumpToFile(fileName);
}

bool ZScenarioRunner::RunFrame() {
  if (ended) return false;
  ++clock.frame;
  // Set before the script runs, so a click listed for frame 5 is already visible to the Step of
  // frame 5.
  clock.leftPush = clickFrames.count(clock.frame) != 0;
  bgm.Update();
  voice.Update();
  se.Update();
  if (app.SystemMode <= 0 && layers.GetState() == ZLayerBaseInterface::kStateIdle) ended = !executor.Step();
  // Tests the mode again after Step: if a script line has just set it above 0, the host gets its
  // first native step in the same frame.
  if (!ended && app.SystemMode > 0) host.NativeModeStep();
  layers.Update();
  return !ended;
}

int ZScenarioRunner::Run(int maxFrames) {
  int frames = 0;
  while (frames < maxFrames) {
    ++frames;
    if (!RunFrame()) break;
  }
  return frames;
}

std::string ZScenarioRunner::DescribeVariable(const std::string& name) const {
  const VarData* data = FindVariable(vars, name);
  // The empty-name test also protects the name[0] access below.
  if (!data || name.empty()) return name + " undeclared";
  std::string s = name + " =";
  // The first character decides which list is printed. The separator is a space before the first
  // element and a comma with a space before later ones, so 1 and 2 in #a give "#a = 1, 2".
  if (name[0] == '$') {
    for (std::size_t i = 0; i < data->strings.size(); ++i) s += (i ? ", " : " ") + data->strings[i];
  } else {
    for (std::size_t i = 0; i < data->numbers.size(); ++i) s += (i ? ", " : " ") + FixedToStr(data->numbers[i]);
  }
  return s;
}

std::vector<std::string> ZScenarioRunner::TraceLines() const {
  std::vector<std::string> lines;
  for (const ZTraceLog::Entry& e : log.Entries()) lines.push_back(std::to_string(e.frame) + " " + e.call);
  return lines;
}

std::vector<std::string> ZScenarioRunner::Transcript(const std::vector<std::string>& variables) const {
  std::vector<std::string> lines = TraceLines();
  lines.push_back((ended ? "end " : "running ") + std::to_string(clock.frame));
  for (const std::string& name : variables) lines.push_back(DescribeVariable(name));
  return lines;
}
