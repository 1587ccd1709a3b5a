// The ImGui views of the settings dialogs: the contents of the modal
// window (the caption and close box are the modal loop's). Text is CP932 in
// the models and UTF-8 here.
#include <imgui.h>

#include <algorithm>

#include "engine/system_dialogs.h"
#include "platform/cp932.h"
#include "platform/sj.h"

namespace {

std::string Utf8(const std::string& cp932) { return zvn::Cp932ToUtf8(cp932); }

// OK and "ｷｬﾝｾﾙ" side by side.
void OkCancel(ZSystemDialog& dialog) {
  if (ImGui::Button("OK", ImVec2(96, 0))) dialog.Ok();
  ImGui::SameLine();
  if (ImGui::Button(Utf8("ｷｬﾝｾﾙ"_sj).c_str(), ImVec2(96, 0))) dialog.Cancel();
}

}  // namespace

void ZVersionDialog::DrawView() {
  std::string text = Utf8(m_AboutText);
  ImGui::InputTextMultiline("##about", text.data(), text.size() + 1, ImVec2(360, 140), ImGuiInputTextFlags_ReadOnly);
  if (ImGui::Button("OK", ImVec2(96, 0))) Ok();
}

void ZTextSpeedDialog::DrawView() {
  // The left end is the fastest; ticks every 2.
  ImGui::TextUnformatted("Max");
  ImGui::SameLine(280);
  ImGui::TextUnformatted("Min");
  int position = m_Position;
  ImGui::SetNextItemWidth(300);
  if (ImGui::SliderInt("##speed", &position, 0, kMax, "")) MoveSlider(position);
  OkCancel(*this);
}

void ZCDDriveDialog::DrawView() {
  const std::string preview = Utf8(m_Entries[static_cast<std::size_t>(m_Selected)].label);
  ImGui::SetNextItemWidth(200);
  if (ImGui::BeginCombo("##drive", preview.c_str())) {
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
      if (ImGui::Selectable(Utf8(m_Entries[i].label).c_str(), static_cast<int>(i) == m_Selected)) {
        Select(static_cast<int>(i));
      }
    }
    ImGui::EndCombo();
  }
  OkCancel(*this);
}

void ZFontDialog::DrawView() {
  constexpr int kPreviewWidth = 320, kPreviewHeight = 48;
  ImGui::TextUnformatted(Utf8("フォントの種類"_sj).c_str());
  if (ImGui::BeginListBox("##fonts", ImVec2(kPreviewWidth, 160))) {
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
      ImGui::PushID(static_cast<int>(i));
      if (ImGui::Selectable(Utf8(m_Entries[i]).c_str(), static_cast<int>(i) == m_Selected)) Select(static_cast<int>(i));
      ImGui::PopID();
    }
    ImGui::EndListBox();
  }
  if (m_Preview.empty() || m_DrawnFace != m_PreviewFace) {
    m_Preview = RenderFontPreview(m_PreviewFace, kPreviewWidth, kPreviewHeight);
    m_DrawnFace = m_PreviewFace;
  }
  // The picture as runs of one grey on each row: the renderer has no
  // texture of ours to draw it with.
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  for (int y = 0; y < kPreviewHeight; ++y) {
    int x = 0;
    while (x < kPreviewWidth) {
      const std::uint32_t grey = m_Preview[static_cast<std::size_t>(y) * kPreviewWidth + x] & 0xF0u;
      int end = x + 1;
      while (end < kPreviewWidth && (m_Preview[static_cast<std::size_t>(y) * kPreviewWidth + end] & 0xF0u) == grey) {
        ++end;
      }
      const ImU32 colour = IM_COL32(grey | grey >> 4, grey | grey >> 4, grey | grey >> 4, 255);
      draw->AddRectFilled(ImVec2(origin.x + x, origin.y + y), ImVec2(origin.x + end, origin.y + y + 1), colour);
      x = end;
    }
  }
  ImGui::Dummy(ImVec2(kPreviewWidth, kPreviewHeight));
  OkCancel(*this);
}

void ZVolumeDialog::DrawView() {
  // The 50 ms timer of the dialog: the lines may change meanwhile (fades).
  const double now = ImGui::GetTime();
  if (now - m_LastRefresh >= 0.05) {
    Refresh();
    m_LastRefresh = now;
  }
  // Columns in the order of the labels; each names its mixer line.
  static const struct {
    const char* label;
    int line;
  } kColumns[] = {{"Main", 0}, {"CD", 3}, {"MIDI", 2}, {"Wave", 1}};
  for (const auto& column : kColumns) {
    ImGui::BeginGroup();
    ImGui::PushID(column.line);
    ImGui::TextUnformatted(column.label);
    // The slider's top is loud: position 0.
    int loudness = 255 - m_Position[column.line];
    if (ImGui::VSliderInt("##volume", ImVec2(40, 160), &loudness, 0, 255, "")) MoveSlider(column.line, 255 - loudness);
    bool muted = m_Muted[column.line];
    if (ImGui::Checkbox("Mute", &muted)) ClickMuteBox(column.line, muted);
    ImGui::PopID();
    ImGui::EndGroup();
    ImGui::SameLine();
  }
  ImGui::NewLine();
}
