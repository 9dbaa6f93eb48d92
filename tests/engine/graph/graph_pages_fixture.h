// A fixture for the pages of the graph's property sheet: an edited graph with two series over three months, the
// modal sheet run on it with injected input, and the message boxes it shows recorded (each answered OK).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/dialogs/modal_input_fixture.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_sheet.h"
#include "engine/graph/graph_table.h"
#include "platform/controls/combo_box_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/property_sheet.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "recordpane/graph.h"

namespace rp::testing {

using platform::Hwnd;

class GraphPagesFixture : public ModalInputFixture {
 protected:
  void SetUp() override {
    ModalInputFixture::SetUp();
    if (HasFatalFailure()) return;
    platform::SetMessageBoxPrompt([this](const platform::MessageBoxRequest& request) {
      boxes.emplace_back(request.text);
      return platform::IDOK;
    });
    platform::ShowWindow(parent, platform::SW_SHOW);
    graph = BGR_CreateGraph(nullptr, nullptr, static_cast<RPHwnd>(parent.ToParam()), 300, 200);
    ASSERT_NE(graph, nullptr);
    const std::array<std::u16string, 2> series = {u"Nord", u"Süd"};
    const std::array<std::u16string, 3> months = {u"Jan", u"Feb", u"Mär"};
    for (int s = 0; s < 2; ++s) {
      ASSERT_EQ(BGR_CreateSeries(graph, T(series[static_cast<std::size_t>(s)]), 0), s + 1);
      for (int m = 0; m < 3; ++m) {
        ASSERT_GT(BGR_InsertItem(graph, s + 1, 0, valueStep * (s + 1) + m, T(months[static_cast<std::size_t>(m)])), 0);
      }
    }
  }
  void TearDown() override {
    BGR_DestroyGraph(graph);
    platform::SetMessageBoxPrompt(nullptr);
    ModalInputFixture::TearDown();
  }

  static const RPChar* T(const std::u16string& text) { return reinterpret_cast<const RPChar*>(text.c_str()); }
  static std::u16string FromHost(const RPChar* text) {
    std::u16string copy;
    for (; text != nullptr && *text != 0; ++text) copy += static_cast<char16_t>(*text);
    return copy;
  }

  // Runs the sheet on the page of `startKind` (0-12); the steps given with Then run inside it.
  std::intptr_t RunSheet(std::int32_t startKind) { return bgrRunGraphSheet(parent, graph, 0, startKind); }

  static Hwnd Sheet() { return platform::GetActiveWindow(); }
  static Hwnd Page() {
    return Hwnd::FromParam(
        static_cast<std::uintptr_t>(platform::SendMessage(Sheet(), platform::PSM_GETCURRENTPAGEHWND)));
  }
  static Hwnd Control(int id) { return platform::GetDlgItem(Page(), id); }
  static std::u16string Text(int id) { return platform::GetWindowText(Control(id)); }
  static bool Enabled(int id) { return platform::IsWindowEnabled(Control(id)); }
  static BGRGraph* Working() {
    const BGRDialogPageState* state = bgrPageState(Page());
    return state != nullptr ? bgrWorkingGraph(*state) : nullptr;
  }
  BGRGraph* Edited() const { return bgrResolveGraph(reinterpret_cast<BGRHandleValue>(graph)); }

  // Replaces an edit's text as typing would: the modified flag set, the parent told.
  static void Type(int id, std::u16string_view text) {
    platform::SetFocus(Control(id));
    platform::SendMessage(Control(id), platform::EM_SETSEL, 0, -1);
    platform::InjectText(text);
  }
  // Chooses the entry of a combo box that shows `text`, as a click in its list would.
  static void Choose(int id, std::u16string_view text) {
    const std::u16string item(text);
    const auto at = platform::SendMessage(Control(id), platform::CB_FINDSTRINGEXACT, static_cast<platform::WParam>(-1),
                                          reinterpret_cast<platform::LParam>(item.c_str()));
    ASSERT_GE(at, 0) << std::string(item.begin(), item.end());
    platform::SendMessage(Control(id), platform::CB_SETCURSEL, static_cast<platform::WParam>(at));
    platform::SendMessage(Page(), platform::WM_COMMAND,
                          platform::MakeWParam(static_cast<unsigned>(id), platform::CBN_SELCHANGE),
                          static_cast<platform::LParam>(Control(id).ToParam()));
  }
  static std::vector<std::u16string> Entries(int id) {
    std::vector<std::u16string> texts;
    const auto count = platform::SendMessage(Control(id), platform::CB_GETCOUNT);
    for (int i = 0; i < count; ++i) texts.push_back(platform::ComboBoxText(Control(id), i));
    return texts;
  }
  static void PressApply() { platform::SendMessage(Sheet(), platform::WM_COMMAND, platform::kSheetApplyId); }
  static void PressCancel() { platform::SendMessage(Sheet(), platform::WM_COMMAND, platform::IDCANCEL); }
  static void ShowPage(int index) {
    platform::SendMessage(Sheet(), platform::PSM_SETCURSEL, static_cast<platform::WParam>(index));
  }

  // The step between the series' values: series s holds step * s plus the month's index.
  double valueStep = 100.0;
  BGRGraphHandle graph = nullptr;
  std::vector<std::u16string> boxes;
};

}  // namespace rp::testing
