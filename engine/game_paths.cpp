/*
 * Works out from the program path where a game's files are, and supplies the file-system probe and
 * launcher this needs. ResolvePaths comes first: it fixes the program folder, the base name and
 * the writable prefix, then looks for the boot, menu, save-screen and help files. BuildFileNames
 * depends on the prefix and the loaded menu, so it must follow. OpenHomePage uses an address that
 * the boot definition file supplies later.
 */
#include "engine/game_paths.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/cp932.h"
#include "platform/external_program.h"
#include "platform/memory_file.h"
#include "script/ini_file.h"

namespace zvn {

// "GAME.EXE" gives "GAME." and "my.game.exe" gives "my.game.", so an extension can be appended
// directly.
std::string ProgramBaseName(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) return fileName + ".";
  return fileName.substr(0, dot + 1);
}

bool IsWebAddress(const std::string& address) {
  auto starts = [&](const char* prefix) {
    const std::string p(prefix);
    return address.size() > p.size() && EqualsIgnoreAsciiCase(address.substr(0, p.size()), p);
  };
  return starts("http://") || starts("https://");
}

}  // namespace zvn

namespace {

bool Exists(const std::string& gameName) { return CMemoryFile().Exists(ZPath(gameName)) == 0; }

bool MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0) return true;
  struct stat st {};
  // A folder that is already there counts as success, but a plain file of that name does not.
  return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool ZFileSystemProbe::IsUsable(const std::string& iniPath) {
  struct stat st {};
  if (::stat(iniPath.c_str(), &st) == 0) return S_ISREG(st.st_mode) && ::access(iniPath.c_str(), W_OK) == 0;
  // Creating the file is itself the test of the folder. Without O_TRUNC, a file that appears
  // between the stat and this call keeps its contents.
  const int fd = ::open(iniPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::string ZFileSystemProbe::DataFolder() {
  std::string base;
  // A relative value is ignored and HOME is tried instead.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    base = std::string(home) + "/.local";
    // MakeFolder creates a single level, so each parent has to be made first. The result can be
    // ignored here because a failure shows when the last folder is made.
    MakeFolder(base);
    base += "/share";
  } else {
    return "";
  }
  MakeFolder(base);
  const std::string folder = base + "/ZVN";
  return MakeFolder(folder) ? folder + "/" : "";
}

void ZSystemLauncher::OpenUrl(const std::string& url) { SDL_OpenURL(url.c_str()); }

void ZSystemLauncher::OpenFile(const std::string& nativePath) { RunExternalProgram({"xdg-open", nativePath}, false); }

std::string ZGamePaths::ResolvePaths(const std::string& programPath, ZWritabilityProbe& probe) {
  const std::size_t slash = programPath.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : programPath.substr(0, slash + 1);
  const std::string fileName = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
  // A relative path is completed with the current folder: "demo/GAME.EXE" started in /work gives
  // "/work/demo/".
  if (folder.empty() || folder[0] != '/') {
    char cwd[4096];
    const std::string here = ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string(".");
    folder = here + "/" + folder;
  }
  m_ProgramFolder = folder;
  SetBaseFolder(m_ProgramFolder);
  m_BaseName = zvn::ProgramBaseName(fileName);
  // The base name ends in a dot, so "GAME." becomes "GAME", which is also the name of the game's
  // folder.
  m_ProgramName = m_BaseName.substr(0, m_BaseName.size() - 1);

  // The program folder when it is writable, else the user data folder.
  m_DataPrefix.clear();
  // If neither place passes, the prefix stays empty and BuildFileNames then leaves every data file
  // name empty.
  if (probe.IsUsable(m_ProgramFolder + m_BaseName + "INI")) {
    m_DataPrefix = m_ProgramFolder + m_BaseName;
  } else if (const std::string data = probe.DataFolder(); !data.empty() && probe.IsUsable(data + m_BaseName + "INI")) {
    m_DataPrefix = data + m_BaseName;
  }
  // The probe may just have created the settings file, so remembered lookups are dropped before
  // the searches below.
  zvn::ClearFileNameCache();

  std::string boot = "Game.ZVN";
  if (Exists(m_BaseName + "BOT")) {
    std::string named;
    if (ZIniFile::ReadString(ZPath(m_BaseName + "BOT"), "BootFile", named)) boot = named;
    // A boot file that is named but not found falls back to the standard name. That one is not
    // checked here; a missing file is reported when the definition is read.
    if (!Exists(m_ProgramName + "/" + boot)) boot = "Game.ZVN";
  }
  m_BootFile = m_ProgramName + "/" + boot;

  m_MenuFile = m_ProgramName + "/Game.ZMN";
  // The cleared name makes the menu load its built-in default on the next line.
  if (!Exists(m_MenuFile)) m_MenuFile.clear();
  m_Menu.Load(m_MenuFile);

  m_SaveScreenFile = m_ProgramName + "/Game.ZSV";
  if (!Exists(m_SaveScreenFile)) m_SaveScreenFile.clear();

  // The first extension found wins; help files are loose files only.
  m_HelpKind = -1;
  m_HelpFile.clear();
  for (int i = 0; i < 5; ++i) {
    const std::string found = zvn::ResolveExisting(ZPath(m_BaseName + kHelpExtensions[i]));
    struct stat st {};
    if (!found.empty() && ::stat(found.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      m_HelpKind = i;
      m_HelpFile = found;
      break;
    }
  }
  return m_ProgramFolder;
}

void ZGamePaths::BuildFileNames() {
  m_IniFile.clear();
  m_SgvFile.clear();
  m_IplFile.clear();
  if (m_DataPrefix.empty()) return;
  m_IniFile = m_DataPrefix + "INI";
  m_SgvFile = m_DataPrefix + "SGV";
  // The already-read marks get a file only when the menu defines item 33; passed-line loading and
  // saving do nothing with an empty name.
  if (m_Menu.IsDefined(33)) m_IplFile = m_DataPrefix + "IPL";
}

void ZGamePaths::OpenHelp(ZLauncher& launcher) const {
  if (!m_HelpFile.empty()) launcher.OpenFile(m_HelpFile);
}

void ZGamePaths::OpenHomePage(ZLauncher& launcher) const {
  if (zvn::IsWebAddress(m_HomePage)) launcher.OpenUrl(m_HomePage);
}
