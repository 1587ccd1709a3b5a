// The game host: runs the engine's native modes. Once per frame, while the
// layer manager is idle, it steps the mode chosen by the engine's
// SystemMode (the mahjong match, the options screen or the maker logo),
// writes a positive result into InnerResult and hands the script back; a
// click interrupt ends any mode at once with -1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mahjong/match/match_services.h"
#include "mahjong/match/option_screen.h"
#include "script/services_host.h"

class ZMJGameHost : public ZGameHostInterface {
 public:
  // The result of the rules-screen mode 980.
  static constexpr int kRuleScreenResult = 98;

  // Installs the engine's components, its variables, the match settings
  // and the debug monitor for the match code until the host is destroyed.
  explicit ZMJGameHost(const ZGameHostServices& services);
  ~ZMJGameHost() override;
  ZMJGameHost(const ZMJGameHost&) = delete;
  ZMJGameHost& operator=(const ZMJGameHost&) = delete;

  void ResetNativeMode() override;
  void NativeModeStep() override;
  void SetRandomSeed(std::uint32_t seed) override;
  void SetAutoPlayHands(int hands) override;
  int GetAutoPlayHands() const { return m_AutoPlayHands; }

  // The flags of the match settings and the first step for a mahjong mode.
  void SetupMatchMode(int mode);
  // One frame of the match's step machine: 0 while it runs, else its result.
  int Main();
  int GetStep() const { return m_Step; }
  // Bench displays. The rank of each grade, smallest first; on equal
  // grades the later candidate ranks first.
  static std::vector<int> RankByGrade(const std::vector<int>& grades);
  // Pages of the winning breakdowns (5 a page) and of the shanten ones (24).
  static int BreakdownPageCount(int count) { return (count + 4) / 5; }
  static int ShantenPageCount(int count) { return (count + 23) / 24; }
  // Over each of the user's hand tiles, on the debug monitor: its discard
  // candidate's grade, its rank, and a mark when discarding it raises the
  // shanten.
  static void ShowGradeRanking();
  // The one loader of the match's layer files, into the ready slot of a
  // layer: a file that does not exist gets one error line and leaves the
  // layer's next page empty (false).
  static bool LoadMatchLayer(int layer, const std::string& fileName);

 private:
  using State = void (ZMJGameHost::*)();
  void NativeModeIdle();
  void StartMatch();
  void RunMatch();
  void StartOptions();
  void RunOptions();
  void StartLogo();
  void RunLogo();
  void EndNativeMode();
  // Turns on again the channels an automatic match turned off.
  void RestoreSound();

  ZGameHostServices m_Services;
  ZMJScriptVariables m_Variables;
  int m_Step = 0;
  // Negative: the matches play as their modes say.
  int m_AutoPlayHands = -1;
  // Which of BGM, voice and sound effects the automatic mode turned off.
  bool m_SoundOff[3] = {false, false, false};
  ZMJOptionScreen m_OptionScreen;
  ZMJLogoScreen m_LogoScreen;
  State m_State = &ZMJGameHost::NativeModeIdle;
};
