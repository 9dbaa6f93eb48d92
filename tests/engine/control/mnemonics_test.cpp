// Mnemonics of labels and accelerators: which character a label names, and that characters compare whole.

#include "engine/control/mnemonics.h"

#include <gtest/gtest.h>

namespace rp::testing {
namespace {

TEST(Mnemonics, TheLastSingleAmpersandNamesTheCharacter) {
  const struct {
    std::u16string_view text;
    char16_t mnemonic;
  } cases[] = {
      {u"&Save", u'S'},
      {u"Save &as", u'a'},
      {u"&First &Second", u'S'},
      {u"Fish && Chips", 0},
      {u"&&x", 0},
      {u"a&&&b", u'b'},
      {u"trailing&", 0},
      {u"", 0},
      {u"\u0424&\u0430\u0439\u043b", u'\u0430'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rpMnemonicOf(c.text), c.mnemonic) << static_cast<int>(c.mnemonic);
  }
}

TEST(Mnemonics, CharactersCompareWholeAndWithoutCase) {
  const struct {
    std::u16string_view text;
    char16_t key;
    bool matches;
  } cases[] = {
      {u"&save", u'S', true},
      {u"&Save", u's', true},
      {u"&Save", u'A', false},
      // Cyrillic small a (U+0430) shares its low byte with '0' (0x30): it is no mnemonic for the key '0'.
      {u"&\u0430", u'0', false},
      {u"&\u0430", u'\u0410', true},
      // U+0153 (oe) and 'S' (0x53) share a low byte, too.
      {u"&\u0153", u'S', false},
      {u"no mnemonic", u'N', false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rpMatchMnemonic(c.text, c.key), c.matches) << static_cast<int>(c.key);
  }
}

}  // namespace
}  // namespace rp::testing
