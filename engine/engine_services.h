// The components the program links: the layer manager and the
// sound-effect manager, the window's input (scripted in headless runs),
// the mahjong game host, and the stand-ins of the subsystems still to come.
#pragma once

#include <memory>

#include "engine/save_archive.h"
#include "engine/service_factory.h"

class ZLayerBase;

class ZEngineServiceFactory : public ZServiceFactory {
 public:
  explicit ZEngineServiceFactory(bool windowInput);
  ~ZEngineServiceFactory() override;

  std::unique_ptr<ZLayerBaseInterface> CreateLayerBase(ZLayerHost& host) override;
  std::unique_ptr<ZEngineInput> CreateInput(const ZFrameRateManager& frameRate, ZCursorVisibility& cursor) override;
  std::unique_ptr<ZBgmChannelInterface> CreateBgmChannel() override;
  std::unique_ptr<ZVoiceChannelInterface> CreateVoiceChannel() override;
  std::unique_ptr<ZSeManagerInterface> CreateSeManager() override;
  std::unique_ptr<ZBackLogInterface> CreateBackLog() override;
  std::unique_ptr<ZFontManagerInterface> CreateFontManager() override;
  std::unique_ptr<ZGameHostInterface> CreateGameHost(const ZGameHostServices& services) override;
  // The layer groups of the layer manager made last; null before one is made.
  ZSnapshotPart* LayerSnapshot() override;

 private:
  class LayerPart : public ZSnapshotPart {
   public:
    explicit LayerPart(ZLayerBase& layers) : m_Layers(layers) {}
    void SaveState(ZSerialize& s) override;
    void LoadState(ZSerialize& s) override;
    void TrialLoad(ZSerialize& s) override;

   private:
    ZLayerBase& m_Layers;
  };

  bool m_WindowInput;
  std::unique_ptr<LayerPart> m_LayerPart;
};
