/*
 * Makes the concrete engine components and hands each one to the caller, who owns it. For the
 * layer manager and the three sound components it also keeps an adapter that refers to the object
 * just made, and the snapshot getters give those adapters to the save archive. An adapter owns
 * nothing, so it may be used only after its component is made and while that component lives.
 */
#include "engine/engine_services.h"

#include "engine/engine_input.h"
#include "engine/serialize.h"
#include "layers/layer_base.h"
#include "mahjong/match/game_host.h"
#include "sound/bgm_channel.h"
#include "sound/se_manager.h"
#include "sound/voice_channel.h"
#include "text/back_log.h"
#include "text/text_draw.h"
#include "text/windows/text_windows.h"
#include "text/zft_file.h"

ZEngineServiceFactory::ZEngineServiceFactory(bool windowInput) : m_WindowInput(windowInput) {}

ZEngineServiceFactory::~ZEngineServiceFactory() = default;

std::unique_ptr<ZLayerBaseInterface> ZEngineServiceFactory::CreateLayerBase(ZLayerHost& host) {
  RegisterTextLayerFiles();
  auto layers = std::make_unique<ZLayerBase>();
  layers->SetHost(&host);
  // Returning the pointer moves ownership but not the object, so this reference stays good. A
  // second call replaces the adapter, and part pointers fetched earlier then dangle.
  m_LayerPart = std::make_unique<LayerPart>(*layers);
  return layers;
}

std::unique_ptr<ZEngineInput> ZEngineServiceFactory::CreateInput(const ZFrameRateManager& frameRate,
                                                                  ZCursorVisibility& cursor) {
  if (m_WindowInput) return std::make_unique<ZShellInput>(frameRate, cursor);
  return std::make_unique<ZScriptedInput>();
}

std::unique_ptr<ZBgmChannelInterface> ZEngineServiceFactory::CreateBgmChannel() {
  auto bgm = std::make_unique<ZBgmChannel>();
  m_BgmPart = std::make_unique<ChannelPart<ZBgmChannel>>(*bgm);
  return bgm;
}

std::unique_ptr<ZVoiceChannelInterface> ZEngineServiceFactory::CreateVoiceChannel() {
  auto voice = std::make_unique<ZVoiceChannel>();
  m_VoicePart = std::make_unique<ChannelPart<ZVoiceChannel>>(*voice);
  return voice;
}

std::unique_ptr<ZSeManagerInterface> ZEngineServiceFactory::CreateSeManager() {
  auto se = std::make_unique<ZSeManager>();
  m_SePart = std::make_unique<ChannelPart<ZSeManager>>(*se);
  return se;
}

std::unique_ptr<ZBackLog> ZEngineServiceFactory::CreateBackLog() { return std::make_unique<ZBackLog>(); }

std::unique_ptr<ZFontManagerInterface> ZEngineServiceFactory::CreateFontManager(const std::string& textFont,
                                                                                ZTextDraw& renderer) {
  auto fonts = std::make_unique<ZZftFile>(textFont);
  // The renderer gets a plain pointer while the caller owns the fonts, so it must not draw once
  // they are deleted.
  renderer.SetFonts(fonts.get());
  return fonts;
}

std::unique_ptr<ZGameHostInterface> ZEngineServiceFactory::CreateGameHost(const ZGameHostServices& services) {
  return std::make_unique<ZMJGameHost>(services);
}

ZSnapshotPart* ZEngineServiceFactory::LayerSnapshot() { return m_LayerPart.get(); }

void ZEngineServiceFactory::LayerPart::SaveState(ZSerialize& s) { m_Layers.Store(s); }

void ZEngineServiceFactory::LayerPart::LoadState(ZSerialize& s) { m_Layers.Restore(s); }

void ZEngineServiceFactory::LayerPart::TrialLoad(ZSerialize& s) {
  // A manager of its own takes the groups; it has no screen to change.
  ZLayerBase scratch;
  // The scratch manager is given neither host nor screen, and the live one is never touched.
  scratch.Restore(s);
}
