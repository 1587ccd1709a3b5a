// Scenario fixtures for the script executor's tests: a temporary base
// folder to write scripts into and a headless runner whose recording
// services (script/executor_trace.h) log every call.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_path.h"
#include "script/executor_runner.h"

namespace zvn::testing {

// A fresh folder named after the running test, removed afterwards.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return m_Path; }
  // Lines joined with CR LF.
  void Write(const std::string& name, const std::vector<std::string>& lines) const;
  std::string ReadAll(const std::string& name) const;

 private:
  std::filesystem::path m_Path;
};

class ScenarioTest : public ::testing::Test {
 protected:
  ScenarioTest() {
    SetBaseFolder(folder.Path().string() + "/");
    runner.engine.settingsFile = (folder.Path() / "GAME.INI").string();
  }

  void Write(const std::string& name, const std::vector<std::string>& lines) { folder.Write(name, lines); }

  // Writes the scenario as "main.zsn" ("main2.zsn" and on for later
  // calls, so that each is read anew) and starts it.
  void Start(const std::vector<std::string>& lines) {
    const std::string name = m_Starts++ == 0 ? "main.zsn" : "main" + std::to_string(m_Starts) + ".zsn";
    Write(name, lines);
    runner.ended = false;
    runner.Start(name);
  }

  // The calls of the services, in order, without frame numbers.
  std::vector<std::string> Calls() const { return runner.log.Calls(); }
  // The calls that begin with prefix.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : Calls())
      if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
  }
  // The frame of the first call equal to call, -1 when none.
  int FrameOf(const std::string& call) const {
    for (const ZTraceLog::Entry& e : runner.log.Entries())
      if (e.call == call) return e.frame;
    return -1;
  }
  ZFixed Number(const std::string& name, int index = 0) const { return runner.vars.GetNumberByName(name, index); }
  std::string String(const std::string& name) const { return runner.vars.GetString(ZValue(0, name)); }
  void DeclareWork(const std::string& name, int count = 1) { runner.vars.DefineWork(name, count); }

  TempFolder folder;
  ZScenarioRunner runner;

 private:
  int m_Starts = 0;
};

}  // namespace zvn::testing
