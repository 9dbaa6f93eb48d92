#pragma once
// The rows that the web pages of an instance show: the page size the generator keeps, where a page of rows ends, and
// the numbers that the tree pages give the nodes they show.

#include <cstdint>
#include <vector>

namespace rp {

struct RPInstance;
struct RPHTMLGenRuntime;

// The page size in rows that the generator's run-time words keep: read from the page-size setting (negative taken
// as 0, none 0) the first time it is asked for and kept until the setting changes.
std::int32_t rpWebPageSize(RPInstance& instance, RPHTMLGenRuntime& runtime);

// Whether the XHTML pages of the instance cut its rows into pages of `pageSize` rows: not without a page size, and
// not for a tree of fewer than 101 rows, which shows them all on one page.
bool rpXHTMLCutsPages(const RPInstance& instance, std::int32_t pageSize);
// The exclusive end row of the XHTML page that starts at row `first` (from 0): `pageSize` lines of rows (one line
// for labels across), cut to the rows there are.
std::int32_t rpXHTMLPageEnd(const RPInstance& instance, std::int32_t first, std::int32_t pageSize);

// A tree node that an XML web page shows: the group header of tree level `level` (from 1) opening in row `row`
// (from 0), and its number, which is the number of the header's band on its page (the page writes its bands as
// band_0, band_1 and on in the order it renders them; detail bands are counted apart and take none). The node-id
// list of the generator's run-time words holds these numbers for the nodes the user opened.
struct RPWebTreeNode {
  std::int32_t row = 0;
  std::int32_t level = 0;
  std::int32_t number = 0;
};

// The nodes of a tree presentation's pages, page by page from the generator's first page row up to the page that
// shows row `lastRow` (from 0), in the order the pages show them; nothing for an instance that is no tree.
std::vector<RPWebTreeNode> rpWebTreeNodes(RPInstance& instance, std::int32_t lastRow);

}  // namespace rp
