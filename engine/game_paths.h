// Where a game's files live: the program folder and base name taken from
// the program path, the game folder named after it, the boot definition
// file (possibly named by the boot configuration file "<base>BOT"), the
// menu and save/load-screen files, a help file, and one writable folder
// for everything the engine writes. The writability test and every later
// write use that same folder.
#pragma once

#include <string>
#include <vector>

#include "engine/menu.h"
#include "platform/file_path.h"

// Tells whether a settings file path can hold the engine's data files.
class ZWritabilityProbe {
 public:
  virtual ~ZWritabilityProbe() = default;
  // The file exists as a writable regular file, or can be created (it is
  // then left behind, empty).
  virtual bool IsUsable(const std::string& iniPath) = 0;
  // The user data folder for games whose program folder cannot be
  // written ("$XDG_DATA_HOME/ZVN/", created 0700); empty when none.
  virtual std::string DataFolder() = 0;
};

class ZFileSystemProbe : public ZWritabilityProbe {
 public:
  bool IsUsable(const std::string& iniPath) override;
  std::string DataFolder() override;
};

// Opens help files and home pages; tests record instead.
class ZLauncher {
 public:
  virtual ~ZLauncher() = default;
  virtual void OpenUrl(const std::string& url) = 0;
  virtual void OpenFile(const std::string& nativePath) = 0;
};

class ZSystemLauncher : public ZLauncher {
 public:
  void OpenUrl(const std::string& url) override;
  void OpenFile(const std::string& nativePath) override;
};

class ZGamePaths {
 public:
  static constexpr const char* kHelpExtensions[] = {"HLP", "CHM", "HTML", "HTM", "TXT"};

  // programPath: the program file as given (it need not exist). Sets the
  // base folder, loads the menu; returns the program folder.
  std::string ResolvePaths(const std::string& programPath, ZWritabilityProbe& probe);
  void BuildFileNames();
  // Help files open with the launcher; only http and https home pages open.
  void OpenHelp(ZLauncher& launcher) const;
  void OpenHomePage(ZLauncher& launcher) const;

  std::string m_BaseName;
  std::string m_ProgramName;
  std::string m_DataPrefix;
  // Native path of the help file, empty when none; its extension's index.
  std::string m_HelpFile;
  int m_HelpKind = -1;
  std::string m_IniFile;
  std::string m_SgvFile;
  std::string m_IplFile;
  std::string m_BootFile;
  std::string m_StartScenario;
  std::string m_SaveScreenFile;
  std::string m_HomePage;
  std::string m_MenuFile;
  std::vector<std::string> m_GraphicFonts;
  std::vector<std::string> m_VoicePrefixes;
  ZMenu m_Menu;
  std::string m_ProgramFolder;
};

namespace zvn {
// The base name of a program file name: up to and including its last ".",
// or the whole name plus "." without one.
std::string ProgramBaseName(const std::string& fileName);
// True for an address that starts with "http://" or "https://" (any case).
bool IsWebAddress(const std::string& address);
}  // namespace zvn
