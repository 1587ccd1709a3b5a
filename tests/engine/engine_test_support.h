// Helpers of the engine tests: a recording error logger, file bytes as
// words, and a game folder with a program file name.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_services.h"
#include "engine/game_app.h"
#include "engine/game_paths.h"
#include "engine/headless_display.h"
#include "engine/program_main.h"
#include "graphics/screen.h"
#include "platform/os/clock.h"
#include "testing/recording_logger.h"
#include "testing/script_fakes.h"

namespace zvn::testing {

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The 0xRRGGBB colour at (x, y) of a bottom-up 24-bit BMP as the
// program's screenshot writes it (rows padded to four bytes).
inline std::uint32_t BmpPixel(const std::vector<std::uint8_t>& bmp, int x, int y) {
  const auto word = [&](std::size_t at) {
    return static_cast<std::int32_t>(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 |
                                     static_cast<std::uint32_t>(bmp[at + 3]) << 24);
  };
  const std::size_t width = static_cast<std::size_t>(word(18)), height = static_cast<std::size_t>(word(22));
  const std::size_t stride = (width * 3 + 3) & ~std::size_t{3};
  const std::size_t at = 54 + (height - 1 - static_cast<std::size_t>(y)) * stride + static_cast<std::size_t>(x) * 3;
  return static_cast<std::uint32_t>(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16);
}

// What run plays through SDL's disk audio driver, written to raw on the
// program's clock: the interleaved stereo samples. The dummy driver is set
// again afterwards.
inline std::vector<std::int16_t> RecordSound(const std::filesystem::path& raw, const std::function<void()>& run) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  run();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  const std::vector<std::uint8_t> bytes = ReadBytes(raw);
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return samples;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The program started in process as its headless run starts it (no
// window, 50 frames a second, the game host made), run(app), then shut
// down as the program does.
inline void RunProgramInProcess(const std::string& programPath, ZWritabilityProbe& probe, ZLauncher& launcher,
                                const std::function<void(ZGameApp&)>& run) {
  ZEngineServiceFactory factory(false);
  ZGameApp app(factory, probe, launcher);
  app.LoadConfiguration(programPath);
  CDIBDraw screen(std::make_unique<ZHeadlessDisplay>());
  screen.SetDisplay(false, app.ScreenWidth(), app.ScreenHeight(), 0);
  app.FrameRate().SetFPS(50);
  app.Start(&screen);
  app.CreateGameHost();
  run(app);
  app.DestroyGameHost();
  app.Shutdown();
}

#ifdef ZVN_MAKE_DEMO
// The demo game made into out with the tests' computer player template,
// start (when given) as its start scenario: the generator's exit status.
inline int MakeDemo(const std::filesystem::path& out, const std::filesystem::path& start = {}) {
  std::string command = std::string(ZVN_MAKE_DEMO) + " " ZVN_TEST_DATA "/mahjong/ai_templete.csv '";
  command.append(out.string()).append("'");
  if (!start.empty()) command.append(" '").append(start.string()).append("'");
  return std::system(command.append(" > /dev/null 2>&1").c_str());
}
#endif

// Runs the program's main with these arguments after the program's name.
inline int RunZvn(std::vector<std::string> args) {
  args.insert(args.begin(), "zvn");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return ZvnMain(static_cast<int>(argv.size()), argv.data());
}

// Up to frames frames of a started program, until after(app), called after
// each, says to stop.
inline void RunFrames(ZGameApp& app, int frames, const std::function<bool(ZGameApp&)>& after) {
  for (int i = 0; i < frames; ++i) {
    RunFrameLoop(app, [] { return true; }, [] {}, 1);
    if (!after(app)) break;
  }
}

inline std::vector<std::uint32_t> Words(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint32_t> w(bytes.size() / 4);
  for (std::size_t i = 0; i < w.size(); ++i)
    w[i] = bytes[4 * i] | (bytes[4 * i + 1] << 8) | (bytes[4 * i + 2] << 16) |
           (static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24);
  return w;
}

// Usable everywhere except the paths listed; the data folder is "data/".
class FakeProbe : public ZWritabilityProbe {
 public:
  explicit FakeProbe(std::filesystem::path root) : m_Root(std::move(root)) {}
  bool IsUsable(const std::string& iniPath) override {
    asked.push_back(iniPath);
    for (const std::string& r : readOnly)
      if (iniPath.rfind(r, 0) == 0) return false;
    return true;
  }
  std::string DataFolder() override {
    std::filesystem::create_directories(m_Root / "data");
    return (m_Root / "data").string() + "/";
  }
  std::vector<std::string> readOnly;
  std::vector<std::string> asked;

 private:
  std::filesystem::path m_Root;
};

class FakeLauncher : public ZLauncher {
 public:
  void OpenUrl(const std::string& url) override { opened.push_back("url " + url); }
  void OpenFile(const std::string& path) override { opened.push_back("file " + path); }
  std::vector<std::string> opened;
};

// A game folder: the program "GAME.EXE" in <temp>/prog/, its game folder "GAME".
class GameFolderTest : public ::testing::Test {
 protected:
  GameFolderTest() : probe(folder.Path()) {
    // The engine opens the sound device at start-up.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::filesystem::create_directories(Program());
    std::filesystem::create_directories(Program() / "GAME");
  }
  std::filesystem::path Program() const { return folder.Path() / "prog"; }
  std::string ProgramPath() const { return (Program() / "GAME.EXE").string(); }
  // name relative to the program folder; lines joined with CR LF.
  void Write(const std::string& name, const std::vector<std::string>& lines) const {
    std::ofstream out(Program() / name, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
  }
  bool Has(const std::string& name) const { return std::filesystem::exists(Program() / name); }
  std::string Read(const std::string& name) const {
    std::ifstream in(Program() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The program itself run headless for `frames` frames with the input
  // lines ("FRAME EVENT ..."); the screenshot it wrote.
  std::vector<std::uint8_t> RunHeadless(int frames, const std::vector<std::string>& input) {
    const std::string shot = (folder.Path() / "shot.bmp").string();
    const std::string events = (folder.Path() / "input.txt").string();
    {
      std::ofstream out(events);
      for (const std::string& line : input) out << line << "\n";
    }
    std::vector<std::string> args{"--headless", std::to_string(frames), "--input", events, "--screenshot",
                                  shot,  ProgramPath()};
    SetClock(nullptr);
    EXPECT_EQ(zvn::testing::RunZvn(args), 0);
    return ReadBytes(shot);
  }

  // Runs the program in process, headless at 50 frames a second with the
  // game host, for at most frames frames, until after(app), called after
  // each, says to stop; last(app) sees the app before it shuts down.
  void RunGameInProcess(int frames, const std::function<bool(ZGameApp&)>& after,
                        const std::function<void(ZGameApp&)>& last) {
    RunProgramInProcess(ProgramPath(), probe, launcher, [&](ZGameApp& app) {
      RunFrames(app, frames, after);
      last(app);
    });
  }

  TempFolder folder;
  FakeProbe probe;
  FakeLauncher launcher;
};

}  // namespace zvn::testing
