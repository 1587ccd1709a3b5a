/*
 * Switches the display between full screen and a window, and keeps the secondary plane at the size
 * of the mode. A change runs in three steps: BeginChangeDisplay opens it, TestDisplayMode is
 * called once per candidate mode, and EndChangeDisplay finishes it. m_ChangePending ties them
 * together: the first candidate that succeeds clears it, and later ones are then skipped.
 */
#include "graphics/direct_draw.h"

#include "platform/error_logger.h"
#include "platform/os/clock.h"
#include "platform/os/window.h"
#include "platform/sj.h"

CDirectDraw::CDirectDraw(std::unique_ptr<ZDisplayBackend> backend) : m_Backend(std::move(backend)) {}

CDirectDraw::~CDirectDraw() = default;

// m_FullScreen keeps the old mode here, because TestDisplayMode compares against it and restores
// it when an attempt fails.
void CDirectDraw::BeginChangeDisplay() {
  m_ModeChanged = false;
  m_ChangePending = true;
  if (!m_Backend || !m_FullScreen) return;
  // Failures here do not stop the change: the next mode may still be set.
  switch (m_Backend->LeaveFullScreen()) {
    case ZDisplayResult::kOk:
      break;
    case ZDisplayResult::kNoWindow:
      ErrorLogger().Out("%s", "CDirectDraw::BeginChangeDisplayでSetCooperativeLevelに失敗.."_sj);
      break;
    case ZDisplayResult::kRefused:
      ErrorLogger().Out("%s", "CDirectDraw::BeginChangeDisplayでRestoreDisplayModeに失敗.."_sj);
      break;
  }
}

void CDirectDraw::TestDisplayMode(int width, int height, bool fullScreen, int bitDepth) {
  if (!m_ChangePending || !m_Backend) return;
  ZDisplayResult result = m_Backend->SetMode(width, height, fullScreen, bitDepth);
  if (result != ZDisplayResult::kOk) {
    if (!fullScreen) {
      ErrorLogger().Out("%s", "CDirectDraw::TestDisplayModeのSetCooperativeLevelにDDSC_NORMALで失敗"_sj);
    } else if (result == ZDisplayResult::kNoWindow) {
      ErrorLogger().Out("%s", "CDirectDraw::TestDisplayModeのSetCooperativeLevelにDDSC_EXCLUSIVEで失敗"_sj);
    } else {
      ErrorLogger().Out("%s", "CDirectDraw::TestDisplayModeのSetDisplayModeに失敗"_sj);
    }
    return;
  }
  // Must run before m_FullScreen is overwritten, as it needs the old mode as well as the new. Only
  // a change from window to window leaves it false and spares the wait in EndChangeDisplay.
  m_ModeChanged = m_ModeChanged || m_FullScreen || fullScreen;
  bool wasFullScreen = m_FullScreen;
  m_FullScreen = fullScreen;
  m_Secondary = std::make_unique<CDIBPlane>();
  m_Secondary->SetUseDIBSection(true);
  if (m_Secondary->CreateSurface(width, height, 0) != 0) {
    ErrorLogger().Out("%s", "CDIBDraw::TestDisplayModeでCreateSecondaryに失敗"_sj);
    m_Secondary.reset();
    // The window only follows a finished attempt, so it is still in the old mode.
    m_FullScreen = wasFullScreen;
    return;
  }
  SetFullScreenFlag(fullScreen);
  m_Backend->UpdateScreenMode();
  // Reached only with both the mode and the secondary plane in place; each earlier return leaves
  // the change pending for the next candidate.
  m_ChangePending = false;
  m_Width = width;
  m_Height = height;
  m_BitDepth = bitDepth;
}

int CDirectDraw::EndChangeDisplay() {
  if (!m_Backend) return 1;
  if (m_ChangePending) {
    ErrorLogger().Out("%s", "CDirectDraw::BeginChangeDisplay～EndChangeDisplayに失敗"_sj);
    return 1;
  }
  // Displays take a moment to settle after a mode switch.
  if (m_ModeChanged) Clock().Sleep(500);
  // This wait comes on top of the first, so a mode switch with a desktop depth of 0 takes 1500 ms.
  if (m_Backend->GetDesktopDepth() == 0) Clock().Sleep(1000);
  m_Backend->SetClientSize(m_Width, m_Height);
  SetFullScreenFlag(m_FullScreen);
  m_Backend->UpdateScreenMode();
  if (m_Secondary) m_Secondary->Resize(m_Width, m_Height);
  return 0;
}

// The windowed attempt is the fallback: it does nothing once full screen has succeeded. Gives 1
// without a backend and 2 when no mode could be set.
int CDirectDraw::ChangeDisplay(bool fullScreen) {
  if (!m_Backend) return 1;
  BeginChangeDisplay();
  if (fullScreen) TestDisplayMode(m_Width, m_Height, true, m_BitDepth);
  TestDisplayMode(m_Width, m_Height, false, 0);
  return EndChangeDisplay() == 0 ? 0 : 2;
}

// A width or height of 0 keeps the present one, and a depth of 0 means 16. The result is 0 even if
// the change fails.
int CDirectDraw::SetDisplay(bool fullScreen, int width, int height, int bitDepth) {
  if (width != 0) m_Width = width;
  if (height != 0) m_Height = height;
  m_BitDepth = bitDepth != 0 ? bitDepth : 16;
  ChangeDisplay(fullScreen);
  return 0;
}

void CDirectDraw::GetDisplayMode(bool& fullScreen, int& width, int& height, int& bitDepth) const {
  fullScreen = m_FullScreen;
  width = m_Width;
  height = m_Height;
  bitDepth = m_BitDepth;
}
