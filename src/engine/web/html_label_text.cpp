#include "engine/web/html_label_text.h"

#include <vector>

#include "engine/web/html/html_escaping.h"

namespace rp {
namespace {

constexpr std::u16string_view kHardBlankEntity = u"&nbsp;";

// Walks a label by the accelerator rules; `literal` receives what stays, the kept "&" of "&&" and "&nbsp;" as '&'.
template <class Literal>
void WalkLabel(std::u16string_view label, Literal&& literal) {
  for (std::size_t i = 0; i < label.size(); ++i) {
    const char16_t c = label[i];
    if (c != u'&') {
      literal(c, false);
      continue;
    }
    if (i + 1 < label.size() && label[i + 1] == u'&') {
      literal(u'&', false);  // the second "&" is looked at by itself on the next step
    } else if (label.substr(i).starts_with(kHardBlankEntity)) {
      literal(u'&', true);  // the entity is kept; its other characters follow as they are
    }
    // Any other "&" marks the accelerator and is dropped.
  }
}

}  // namespace

void rpLabelToMarkup(std::u16string& buffer, std::u16string_view label, bool keepSpaces) {
  // The characters that stay, each with whether it starts a kept entity; blanks look at their neighbours here.
  std::u16string kept;
  std::vector<bool> entityStarts;
  WalkLabel(label, [&](char16_t c, bool entityStart) {
    kept.push_back(c);
    entityStarts.push_back(entityStart);
  });
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const char16_t c = kept[i];
    if (c == u' ' && keepSpaces && i > 0 && kept[i - 1] == u' ' && i + 1 < kept.size() && kept[i + 1] == u' ') {
      buffer.append(u"&nbsp;");
      continue;
    }
    const std::u16string_view entity = rpMarkupEntity(c);
    if (entityStarts[i] || entity.empty()) {
      buffer.push_back(c);
    } else {
      buffer.append(entity);
    }
  }
}

std::u16string rpLabelToPlainText(std::u16string_view label) {
  std::u16string text;
  std::size_t entityLeft = 0;  // the characters of a kept "&nbsp;" still to come after its "&"
  WalkLabel(label, [&](char16_t c, bool entityStart) {
    if (entityStart) {
      text.push_back(u'\u00A0');
      entityLeft = kHardBlankEntity.size() - 1;
    } else if (entityLeft > 0) {
      --entityLeft;
    } else {
      text.push_back(c);
    }
  });
  return text;
}

void rpSpacesToNbsp(std::u16string& destination, std::u16string_view text, std::size_t count, std::size_t limit) {
  destination.clear();
  const std::size_t n = text.size() < count ? text.size() : count;
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    std::u16string_view piece = c == u' ' ? std::u16string_view(u"&nbsp;") : rpMarkupEntity(c);
    const std::u16string_view single(&text[i], 1);
    if (piece.empty()) piece = single;
    if (limit != 0 && destination.size() + piece.size() + 1 > limit) continue;
    destination.append(piece);
  }
}

std::u16string rpSpacesToHardBlanks(std::u16string_view text, std::size_t count) {
  std::u16string out(text.substr(0, count));
  for (char16_t& c : out) {
    if (c == u' ') c = u'\u00A0';
  }
  return out;
}

}  // namespace rp
