// The layer manager: layers 0 to 999 and the save/load-screen layer,
// composed into the screen once per frame. Its frame step is a state
// machine: idle drawing, a screen or dialog transition, a wait for a click
// after the system hide, a dialog's or button page's input, the save/load
// screen's input and a movie. The script runs only while it is idle.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/dib_plane.h"
#include "layers/layer.h"
#include "layers/layer_filters.h"
#include "layers/layer_pan.h"
#include "layers/trans_rules.h"
#include "script/serializer.h"
#include "script/services_layers.h"
#include "sound/movie/movie_player.h"

class CDIBDraw;

// What the manager needs of the engine around it. The defaults are a game
// without input, native modes, saving or a menu.
class ZLayerHost {
 public:
  virtual ~ZLayerHost() = default;
  // The left button or decide key, the right button or cancel key, pushed
  // this frame; the skip key held.
  virtual bool IsLeftPush() { return false; }
  virtual bool IsRightPush() { return false; }
  virtual bool IsSkipPress() { return false; }
  virtual void UpdateInput() {}
  virtual void HideCursor() {}
  virtual void UnhideCursor() {}
  virtual bool IsNativeModeRunning() { return false; }
  // Saving enabled by the script and a snapshot taken.
  virtual bool CanSave() { return false; }
  // Menu command 50000 + item.
  virtual void EnableMenuItem(int item, bool enable) {}
  // Stops the BGM, the voice and every sound effect.
  virtual void StopSounds() {}
  // The back-log and next-message requests live for one frame.
  virtual void ClearFrameRequests() {}
};

class ZLayerBase : public ZLayerBaseInterface {
 public:
  static constexpr int kStateTransition = 1;
  static constexpr int kStatePan = 2;
  static constexpr int kStateClickWait = 3;
  static constexpr int kStateDialogInput = 4;
  static constexpr int kStateSystemInput = 5;
  static constexpr int kDefaultStep = 255;
  // Empty layers at the top of the table go after more idle frames than this.
  static constexpr int kIdleFramesBeforeCleanup = 100;

  ZLayerBase();
  ~ZLayerBase() override;
  ZLayerBase(const ZLayerBase&) = delete;
  ZLayerBase& operator=(const ZLayerBase&) = delete;

  // Not owned; null: the engine's defaults.
  void SetHost(ZLayerHost* host);

  void SetScreen(CDIBDraw* screen) override;
  void CreateWorkPlanes() override;
  bool CanDraw();
  void Present() override;
  void Update() override;
  void Render();
  int GetState() const override { return m_State; }

  ZLayerInterface* GetLayer(int index) override;
  // The layer of a number in use; null for an empty entry or a number outside 0 to 999.
  ZLayer* FindLayer(int index) const;
  // A new layer above the highest in use; null when layer 999 is in use.
  ZLayer* TopMostLayer();
  int FindTopLayerByType(int type) override;
  bool IsAnyLayerWaiting() override;
  void ClearAllReadyFiles() override;
  int GetLayerCount() const { return m_LayerCount; }

  bool IsValidTransMode(int mode);
  void SetScreenTrans(int mode, int step) override;
  void SetDialogTrans(int mode, int step) override;
  // Defines rule 200 to 299 (start-up); an image loaded for it is dropped.
  void SetUnivTransRule(int number, const std::string& ruleFile, int vague) override;
  // Loads, scales to the screen and greys the rule of a mode 200 to 299
  // unless it is the loaded one; the other rule images go.
  void PrepareUnivTransRule(int mode);
  const ZTransRules& GetTransRules() const { return m_Rules; }
  void StartScreenTrans() override;
  int GetScreenTransMode() const { return m_ScreenTransMode; }
  int GetScreenTransStep() const { return m_ScreenTransStep; }
  int GetDialogTransMode() const { return m_DialogTransMode; }
  int GetDialogTransStep() const { return m_DialogTransStep; }
  int GetProgress() const { return m_Progress; }
  int GetCurrentMode() const { return m_CurrentMode; }

  void OpenDialog(const std::string& fileName, int x, int y, const std::string& text) override;
  void OpenButtonPage(const std::string& fileName, int x, int y, const std::vector<int>& pairs) override;
  void CloseDialog();

  // One frame of the slides (kinds 0 to 7) and tile flips (8 to 15), kind
  // = mode - 100; true when the transition ends with this frame.
  bool StepSlideTransition(int kind);
  // One tile of a tile flip. sweep 0 to 3: from the top-left, top-right,
  // bottom-left or bottom-right corner.
  void DrawTransitionTile(int sweep, int column, int row, int columns, int rows, const RECT& tile, int progress);
  // One frame of a rule-image transition at the current progress.
  void DrawRuleFrame();

  void LoadSystemLayer(const std::string& fileName, int x, int y) override;
  void ShowSystemLayer(int mode) override;
  ZLayer* GetSystemLayer() const { return m_SystemLayer.get(); }
  bool IsSystemLayerShown() const { return m_SystemLayerShown; }
  void SystemHide() override;

  void PlayMovie(const std::string& fileName, int fitMode, bool clickSkip) override;

  void AddFilter(int layer, int kind, int p1, int p2, int p3, const std::vector<int>& options) override;
  const ZLayerFilter& GetFilters() const { return m_Filters; }
  const ZPanTrack& GetPanTrack() const { return m_PanTrack; }
  void StartFilters() override;
  void EndFilters() override;
  void SetPanImage(const std::string& fileName) override;
  void AddPanSegment(int mode, int duration, const RECT& start, const RECT& end, int startSpeed) override;

  // Groups LYR, FLT and PAN. A restore fades the old picture to black and
  // leaves every layer empty but layer 0, which shows black.
  void Store(ZSerializer& s);
  void Restore(ZSerializer& s);

 private:
  void Refresh();
  // Draws layers from to to (clipped to the table) into the current target.
  void DrawLayers(int from, int to);
  void RenderFiltered();
  void StepPan();
  // Draws the picture before and after the change into the work planes and
  // puts the one before back on the target.
  void Capture(const std::function<void()>& change);
  void CommitAllReadyFiles();
  // The mode a transition starting with mode runs: its rule prepared, and
  // 0 (the change at once) for a rule whose image could not be loaded.
  int BeginTransitionMode(int mode);
  // Minus the vague value for a rule mode, else 0.
  int StartProgress() const;
  void EndTransition();
  void FrameTail();
  void RemoveIdleEmptyLayers();
  void UpdateMenuItems();
  void MarkWholeScreenDirty();
  void Show(const RECT* rect);
  void StartDialogTransition(int awaitedType);
  // The step a transition advances by; 0 and below would never end.
  int CheckedStep(int mode, int step);
  void OpenPage(const std::string& fileName, int x, int y, int awaitedType, const std::function<void(ZLayer&)>& fill);

  ZLayerHost m_DefaultHost;
  ZLayerHost* m_Host = &m_DefaultHost;
  ZLayerFilter m_Filters;
  ZPanTrack m_PanTrack;
  int m_ScreenTransMode = 0;
  int m_ScreenTransStep = kDefaultStep;
  int m_DialogTransMode = 0;
  int m_DialogTransStep = kDefaultStep;
  int m_State = kStateIdle;
  bool m_LoadItemsOn = true;
  bool m_SaveItemsOn = true;
  CDIBDraw* m_Screen = nullptr;
  std::array<std::unique_ptr<ZLayer>, kLayerCount> m_Layers;
  std::unique_ptr<ZLayer> m_SystemLayer;
  bool m_SystemLayerShown = false;
  int m_LayerCount = 0;
  int m_IdleFrames = 0;
  std::vector<int> m_HiddenLayers;
  int m_Progress = 0;
  int m_CurrentMode = 0;
  int m_CurrentStep = kDefaultStep;
  int m_AfterAction = 0;
  int m_SavedState = 0;
  int m_AwaitedPageType = -1;
  // The layer of the open dialog or button page; -1 none.
  int m_DialogLayer = -1;
  bool m_FilteredLastFrame = false;
  CDIBPlane m_BeforePlane;
  CDIBPlane m_AfterPlane;
  // The filters' work plane; the running pan's rectangle of its image.
  CDIBPlane m_FilterPlane;
  RECT m_PanRect{};
  bool m_MovieClickSkip = false;
  ZMoviePlayer m_MoviePlayer;
  ZTransRules m_Rules;
  ZInertLayer m_InertLayer;
};
