// The save-as types: the filter the dialog shows and the mapping between save types and filter entries.

#include "engine/dialogs/save_as_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rp {
namespace {

// Walks the filter from bar to bar and keeps what lies before each one, so "CSV|*.csv|" gives
// "CSV" and "*.csv". Text after the last bar is not returned as a piece; the check at the end
// reports it instead. An empty filter gives no pieces and passes that check.
std::vector<std::u16string> Pieces(const std::u16string& filter) {
  std::vector<std::u16string> pieces;
  std::size_t from = 0;
  for (std::size_t bar = filter.find(u'|'); bar != std::u16string::npos; bar = filter.find(u'|', from)) {
    pieces.push_back(filter.substr(from, bar - from));
    from = bar + 1;
  }
  EXPECT_EQ(from, filter.size()) << "every piece ends in a bar";
  return pieces;
}

TEST(SaveAsTypes, TheFilterNamesEveryEntryWithItsPattern) {
  const std::vector<std::u16string> full = Pieces(rpSaveAsFilterText(false));
  // ASSERT ends the test here on a wrong count, because the lines below index straight into the
  // vector.
  ASSERT_EQ(full.size(), 2u * kSaveAsFullListSize);
  EXPECT_EQ(full[0], u"CSV");
  EXPECT_EQ(full[1], u"*.csv");
  // Names and patterns alternate, and the dialog counts its entries from 1. Entry n therefore has
  // its name at 2 * (n - 1) and its pattern right after it: 2 * 12 is the name of entry 13.
  EXPECT_EQ(full[2 * 12], u"HTML Table");
  EXPECT_EQ(full[2 * 12 + 1], u"*.html;*.htm");
  EXPECT_EQ(full[2 * 18], u"Text");
  EXPECT_EQ(full[2 * 30], u"Excel12(*.xlsb) with headers");
  EXPECT_EQ(full[2 * 30 + 1], u"*.xlsb");

  // The short list holds the same names and patterns as the full list's entries it stands for.
  const std::vector<std::u16string> brief = Pieces(rpSaveAsFilterText(true));
  ASSERT_EQ(brief.size(), 2u * kSaveAsShortListSize);
  for (int index = 1; index <= kSaveAsShortListSize; ++index) {
    const int fullIndex = rpSaveAsFullIndex(index);
    EXPECT_EQ(brief[2 * (index - 1)], full[2 * (fullIndex - 1)]) << index;
    EXPECT_EQ(brief[2 * (index - 1) + 1], full[2 * (fullIndex - 1) + 1]) << index;
    // The two index mappings must undo each other for each short entry; otherwise a type chosen in
    // one list would open on a different entry in the other.
    EXPECT_EQ(rpSaveAsShortIndex(fullIndex), index);
    EXPECT_EQ(rpSaveAsTypeOfIndex(index, true), rpSaveAsTypeOfIndex(fullIndex, false)) << index;
  }
}

TEST(SaveAsTypes, EveryTypeOpensOnAnEntryThatGivesItBack) {
  // Each save type that the list offers, with and without a header row, opens on an entry whose choice is the
  // same type; the header row survives where the type has an entry with headers.
  for (std::int32_t type = 1; type <= 23; ++type) {
    for (const bool header : {false, true}) {
      // Starts as true so that the check for the types other than 15 and 20 passes only if the
      // call itself writes false.
      bool binary = true;
      const int index = rpSaveAsFilterIndex(type, header, false, binary);
      const RPSaveAsTypeChoice chosen = rpSaveAsTypeOfIndex(index, false);
      // Both types land on entry 20, the one that type 0 and the unknown type 99 also get in the
      // next test. The round trip cannot give them back, so the checks below are skipped.
      if (type == 11 || type == 16) {  // the clipboard and the HTML page have no entry
        EXPECT_EQ(index, 20) << type;
        continue;
      }
      EXPECT_EQ(chosen.type, type) << type << " " << header;
      EXPECT_EQ(binary, type == 15 || type == 20) << type;
      // The types outside this list have no entry with headers. For them a requested header row is
      // lost, and the flag must be clear whatever header says.
      const bool listsHeaders = type == 1 || type == 2 || type == 3 || type == 4 || type == 5 || type == 6 ||
                                type == 15 || type == 20 || type == 22 || type == 23;
      EXPECT_EQ((chosen.flags & kSaveAsHeaderRow) != 0, header && listsHeaders) << type << " " << header;
    }
  }
}

TEST(SaveAsTypes, IndexesAndTheirChoices) {
  struct Case {
    const char* name;
    std::int32_t type;
    bool header;
    bool shortList;
    int index;
  };
  // The expected index counts within the list that was asked for: text with headers is 11 in the
  // short list, while the full list's fallback for text with headers is 20.
  const Case opens[] = {
      {"Excel8 with headers", 20, true, false, 12},
      {"text, short list", 2, false, true, 10},
      {"text with headers, short list", 2, true, true, 11},
      {"no type: text with headers", 0, false, false, 20},
      {"an unknown type", 99, true, false, 20},
      {"an entry the short list lacks keeps its index", 1, false, true, 7},
  };
  for (const Case& c : opens) {
    bool binary = false;
    EXPECT_EQ(rpSaveAsFilterIndex(c.type, c.header, c.shortList, binary), c.index) << c.name;
  }
  struct Chosen {
    const char* name;
    int index;
    bool shortList;
    RPSaveAsTypeChoice choice;
  };
  // The flags add up, so entry 10 carries both the binary and the header flag. An index outside
  // the list, 0 as well as one past the end, gives type 2 with a header row.
  const Chosen chosen[] = {
      {"Excel8", 11, false, {20, kSaveAsBinarySpreadsheet}},
      {"Excel5 with headers", 10, false, {15, kSaveAsBinarySpreadsheet | kSaveAsHeaderRow}},
      {"enhanced metafile, short list", 3, true, {21, 0}},
      {"XML, short list", 12, true, {17, 0}},
      {"xlsb with headers", 31, false, {23, kSaveAsHeaderRow}},
      {"past the full list", 32, false, {2, kSaveAsHeaderRow}},
      {"past the short list", 13, true, {2, kSaveAsHeaderRow}},
      {"no index", 0, false, {2, kSaveAsHeaderRow}},
  };
  for (const Chosen& c : chosen) {
    EXPECT_EQ(rpSaveAsTypeOfIndex(c.index, c.shortList), c.choice) << c.name;
  }
}

TEST(SaveAsTypes, OnlyTheTextTypesTakeAnEncoding) {
  std::vector<int> encoded;
  // Runs from 0 to one past the full list, so that an index without an entry is asked as well and
  // must answer no.
  for (int index = 0; index <= kSaveAsFullListSize + 1; ++index) {
    if (rpSaveAsTypeTakesEncoding(index)) encoded.push_back(index);
  }
  // Comparing the whole list catches an entry that wrongly takes an encoding as well as one that
  // is missing.
  EXPECT_EQ(encoded, (std::vector<int>{1, 2, 5, 13, 16, 19, 20}));
}

TEST(SaveAsTypes, TheInitialFolderIsTheProposedNameUpToItsLastSlash) {
  struct Case {
    std::u16string proposed;
    std::u16string folder;
  };
  // The slash itself is cut off, except when it is the first character, where the folder stays
  // "/". A name without a slash comes back whole, and an empty one stays empty.
  const Case cases[] = {
      {u"/home/Ana/Berichte 2026/umsätze.csv", u"/home/Ana/Berichte 2026"},
      {u"reports/out.txt", u"reports"},
      {u"out.txt", u"out.txt"},
      {u"", u""},
      {u"/out.txt", u"/"},
      {u"C:\\data\\out.txt", u"C:\\data\\out.txt"},  // a backslash is part of a name here
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rpSaveAsInitialFolder(c.proposed), c.folder);
  }
}

}  // namespace
}  // namespace rp
