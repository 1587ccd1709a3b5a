// The components the program links: the layer manager, the BGM and voice
// channels and the sound-effect manager, the window's input (scripted in
// headless runs) and the mahjong game host.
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
  std::unique_ptr<ZBackLog> CreateBackLog() override;
  std::unique_ptr<ZFontManagerInterface> CreateFontManager(const std::string& textFont,
                                                           ZTextDraw& renderer) override;
  std::unique_ptr<ZGameHostInterface> CreateGameHost(const ZGameHostServices& services) override;
  // The layer groups of the layer manager made last; null before one is made.
  ZSnapshotPart* LayerSnapshot() override;
  // The groups of the channels made last; null before they are made.
  ZSnapshotPart* BgmSnapshot() override { return m_BgmPart.get(); }
  ZSnapshotPart* VoiceSnapshot() override { return m_VoicePart.get(); }
  ZSnapshotPart* SeSnapshot() override { return m_SePart.get(); }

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

  // A sound channel's group; the trial restore reads into scratch state.
  template <class Channel>
  class ChannelPart : public ZSnapshotPart {
   public:
    explicit ChannelPart(Channel& channel) : m_Channel(channel) {}
    void SaveState(ZSerialize& s) override { m_Channel.SaveState(s); }
    void LoadState(ZSerialize& s) override { m_Channel.LoadState(s); }
    void TrialLoad(ZSerialize& s) override { Channel::TrialLoad(s); }

   private:
    Channel& m_Channel;
  };

  bool m_WindowInput;
  std::unique_ptr<LayerPart> m_LayerPart;
  std::unique_ptr<ZSnapshotPart> m_BgmPart;
  std::unique_ptr<ZSnapshotPart> m_VoicePart;
  std::unique_ptr<ZSnapshotPart> m_SePart;
};
