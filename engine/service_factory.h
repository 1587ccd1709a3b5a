// Where the engine application gets the components it creates at start-up
// and deletes at shutdown, each in a fixed order.
#pragma once

#include <memory>

class ZLayerBaseInterface;
class ZLayerHost;
class ZBgmChannelInterface;
class ZVoiceChannelInterface;
class ZSeManagerInterface;
class ZBackLogInterface;
class ZFontManagerInterface;
class ZGameHostInterface;
class ZEngineInput;
class ZFrameRateManager;
class ZCursorVisibility;
class ZSnapshotPart;
struct ZEngineState;
struct ZGameHostServices;

class ZServiceFactory {
 public:
  virtual ~ZServiceFactory() = default;
  // host (the engine's input, menu and sound for the layer manager)
  // outlives the layer manager.
  virtual std::unique_ptr<ZLayerBaseInterface> CreateLayerBase(ZLayerHost& host) = 0;
  virtual std::unique_ptr<ZEngineInput> CreateInput(const ZFrameRateManager& frameRate, ZCursorVisibility& cursor) = 0;
  virtual std::unique_ptr<ZBgmChannelInterface> CreateBgmChannel() = 0;
  virtual std::unique_ptr<ZVoiceChannelInterface> CreateVoiceChannel() = 0;
  virtual std::unique_ptr<ZSeManagerInterface> CreateSeManager() = 0;
  virtual std::unique_ptr<ZBackLogInterface> CreateBackLog() = 0;
  virtual std::unique_ptr<ZFontManagerInterface> CreateFontManager() = 0;
  virtual std::unique_ptr<ZGameHostInterface> CreateGameHost(const ZGameHostServices& services) = 0;
  // The snapshot parts of the layer manager (LYR, FLT, PAN) and of the
  // BGM, voice and sound-effect channels, null for a component that keeps
  // none; asked after the components exist.
  virtual ZSnapshotPart* LayerSnapshot() { return nullptr; }
  virtual ZSnapshotPart* BgmSnapshot() { return nullptr; }
  virtual ZSnapshotPart* VoiceSnapshot() { return nullptr; }
  virtual ZSnapshotPart* SeSnapshot() { return nullptr; }
};
