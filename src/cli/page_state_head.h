#pragma once
// The head of a page state text, as far as the server reads it: the control's name, the number the page was made
// with, and where the page's own changes stand. A page state begins "(NAME FIRST-ROW)", then its main part
// "(" [WORD [NUMBER NUMBER] [TREE-STATE]] PAGE-NUMBER ACTION... ")", then the user's part.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace recordpane_cli {

struct PageStateHead {
  std::string_view name;                  // the control's name
  std::string_view word;                  // the word of the main part before its number ("xml", "xsl"), empty when none
  std::int64_t pageNumber = 0;            // the number the page was made with
  std::size_t changesBegin = 0;           // the page's own changes: the actions of the main part, from here
  std::optional<std::size_t> changesEnd;  // to here, the main part's closing ")"; none when it does not close
};

// The head of the state text that begins at `at`; none when no header and main part with a page number stand
// there.
std::optional<PageStateHead> ReadPageStateHead(std::string_view text, std::size_t at = 0);

// The page number of the first state text of control `name` that a made page (or a callback's answer) carries;
// none when it carries none.
std::optional<std::int64_t> MadePageNumber(std::string_view page, std::string_view name);

}  // namespace recordpane_cli
