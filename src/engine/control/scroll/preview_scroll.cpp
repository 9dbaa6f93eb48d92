// Print preview: the scroll service moves through the pages that pagination laid out instead of through rows.

#include <algorithm>

#include "engine/control/scroll/scroll_service.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/units.h"
#include "engine/data/table_record.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/page_table.h"
#include "engine/paint/screen_renderer.h"
#include "platform/window/messages.h"

namespace rp {

bool RPScrollService::ShowPreviewPage(std::int32_t index) {
  RPInstance& instance = *instance_;
  RPPageTable* pages = instance.pages.get();
  if (pages == nullptr || pages->entries.empty() || !instance.table) return false;
  const auto last = static_cast<std::int32_t>(pages->entries.size()) - 1;
  index = std::clamp(index, 0, last);
  if (index == pages->current) return false;
  pages->current = index;
  const RPPageEntry& entry = pages->entries[static_cast<std::size_t>(index)];
  instance.table->firstRowOnScreen = entry.firstRowArgument;
  instance.table->lastRowOnScreen = entry.lastRow;
  instance.view.vScrollPos = entry.top;
  instance.view.previewScrollY = 0;
  instance.view.pageOffsetY = 0;
  rpComputeVisibleRows(instance);
  if (instance.window) {
    SetBarPosition(instance.window, platform::SB_VERT, index, last);
    if (RPRenderingEngine* engine = rpRenderer(instance)) engine->Invalidate(instance.window, nullptr, true);
  }
  return true;
}

int RPScrollService::PreviewCommand(ScrollCommand command, std::int32_t argument) {
  RPInstance& instance = *instance_;
  RPPageTable* pages = instance.pages.get();
  if (pages == nullptr || pages->entries.empty()) return 1;
  const std::int32_t current = pages->current;
  const auto last = static_cast<std::int32_t>(pages->entries.size()) - 1;
  switch (command) {
    case ScrollCommand::PriorLine:
    case ScrollCommand::PriorPage:
      return ShowPreviewPage(current - 1) ? 0 : 1;
    case ScrollCommand::NextLine:
    case ScrollCommand::NextPage:
      return ShowPreviewPage(current + 1) ? 0 : 1;
    case ScrollCommand::FirstRowFirstColumn:
      ShowPreviewPage(0);
      return 0;
    case ScrollCommand::LastRowLastColumn:
      ShowPreviewPage(last);
      return 0;
    case ScrollCommand::ToRow: {
      const std::int32_t row = std::max(argument - 1, 0);
      const RPPageEntry* page = pages->FindPageOfRow(row);
      const std::int32_t index =
          page != nullptr ? static_cast<std::int32_t>(page - pages->entries.data()) : (row > 0 ? last : 0);
      ShowPreviewPage(index);
      return 0;
    }
    default:
      return 1;
  }
}

platform::LResult RPScrollService::OnVScrollPreview(platform::Hwnd /*bar*/, std::int32_t position, unsigned code) {
  RPInstance& instance = *instance_;
  RPPageTable* pages = instance.pages.get();
  if (pages == nullptr || pages->entries.empty()) return 0;
  const std::int32_t before = pages->current;
  const auto last = static_cast<std::int32_t>(pages->entries.size()) - 1;
  if (code == platform::SB_THUMBTRACK || code == platform::SB_THUMBPOSITION) {
    // The thumb's place on the bar's scale picks the page at the same proportion of the pages.
    const std::int64_t scaled = static_cast<std::int64_t>(std::clamp(position, 0, kScrollScale)) * last;
    ShowPreviewPage(static_cast<std::int32_t>((scaled + kScrollScale / 2) / kScrollScale));
  } else if (code <= platform::SB_BOTTOM) {
    // Lines and pages turn one page; top and bottom go to the first and the last.
    constexpr ScrollCommand kCommands[] = {ScrollCommand::PriorPage,
                                           ScrollCommand::NextPage,
                                           ScrollCommand::PriorPage,
                                           ScrollCommand::NextPage,
                                           ScrollCommand::None,
                                           ScrollCommand::None,
                                           ScrollCommand::FirstRowFirstColumn,
                                           ScrollCommand::LastRowLastColumn};
    PreviewCommand(kCommands[code], 0);
  }
  if (pages->current != before && Enabled(instance, SecondMaskBit::VScrolled)) {
    NotifyHost(instance, HostEvent::VScrolled, {rpPixelsToUnitsY(instance, instance.view.vScrollPos)});
  }
  return 0;
}

}  // namespace rp
