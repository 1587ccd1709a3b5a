// The headless scenario runner: the script executor with the recording
// services on a virtual clock, stepped frame by frame the way the engine
// steps it (sound channels, then the script while no native mode runs and
// the layer manager is idle, then the game host, then the layers).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "script/engine_state.h"
#include "script/executor.h"
#include "script/executor_trace.h"
#include "script/variables.h"

class ZScenarioRunner {
 public:
  ZScenarioRunner();
  ~ZScenarioRunner();

  // Jumps to the scenario; frames then run with RunFrame or Run.
  void Start(const std::string& fileName);
  // One frame; false once the script has ended.
  bool RunFrame();
  // Frames until the script ends or maxFrames have run; the frames run.
  int Run(int maxFrames);

  // "#a = 1, 2" or "$s = x" for the elements of a declared variable,
  // "#a undeclared" otherwise.
  std::string DescribeVariable(const std::string& name) const;
  // Every trace line as "frame call".
  std::vector<std::string> TraceLines() const;
  // What the headless runner prints: the trace lines, then "end FRAME" or
  // "running FRAME", then one DescribeVariable line per name.
  std::vector<std::string> Transcript(const std::vector<std::string>& variables) const;

  // Frames, counted from 1, in which the left button is pushed.
  std::set<int> clickFrames;
  bool ended = false;

  ZTraceClock clock;
  ZTraceLog log;
  ZVariableManager vars;
  ZEngineState app;
  ZTraceLayerBase layers;
  ZTraceChannel bgm;
  ZTraceChannel voice;
  ZTraceSeManager se;
  ZTraceEngine engine;
  ZTraceGameHost host;
  ZScriptExecutor executor;
};
