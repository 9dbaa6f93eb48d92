// Edit masks. The first byte picks the data kind; the first line of the rest is the mask, and every character of
// the following text is a key: printable ones are typed, control characters delete, spin, move the caret or
// toggle overwrite. The mask is also applied as a display format, and a few values go through it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_fixture.h"
#include "runtime/mask/edit_mask.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace {

using rp::runtime::EditMask;
using rp::runtime::EditMaskKind;
using rp::runtime::EditMaskValue;

void PressKey(EditMask& mask, char16_t key) {
  switch (key) {
    case u'\x01':
      mask.DeleteForward();
      break;
    case u'\x02':
      mask.DeleteBackward();
      break;
    case u'\x03':
      mask.Spin(1);
      break;
    case u'\x04':
      mask.Spin(-1);
      break;
    case u'\x05':
      mask.SetCaret(0);
      break;
    case u'\x06':
      mask.SetCaret(mask.Caret() + 1);
      break;
    case u'\x07':
      mask.SetCaret(mask.Caret() - 1);
      break;
    case u'\x08':
      mask.SetOverwrite(!mask.Overwrite());
      break;
    case u'\x0b':
      mask.DeleteRange(0, mask.Caret());
      break;
    case u'\x0c':
      mask.Reset();
      break;
    case u'\x0e':
      mask.SetSpin(!mask.SpinOn());
      break;
    default:
      mask.Type(key);
      break;
  }
}

void ThroughValues(EditMask& mask) {
  rp::runtime::DateTime stamp;
  rp::runtime::shDateTimeBuild(stamp, 2024, 2, 29, 13, 5, 9, 0);
  rp::runtime::Decimal decimal;
  rp::runtime::shDecFromText(decimal, u"-12345.678");
  for (const EditMaskValue& value : {EditMaskValue{}, EditMaskValue{std::u16string(u"AbC123")}, EditMaskValue{-1234.5},
                                     EditMaskValue{1e300}, EditMaskValue{decimal}, EditMaskValue{stamp}}) {
    mask.FormatValue(value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rp::fuzz::InputReader input(data, size);
  const auto kind = static_cast<EditMaskKind>(1 + input.Byte() % 6);
  const std::u16string rest = input.RestAsText();
  const std::size_t newline = rest.find(u'\n');
  rp::runtime::EditMaskCreateInfo info;
  info.mask = rest.substr(0, newline);
  info.kind = kind;
  info.options = rp::runtime::kEditMaskSpin;
  const std::u16string keys = newline == std::u16string::npos ? std::u16string() : rest.substr(newline + 1);
  std::unique_ptr<EditMask> mask = EditMask::Create(info);
  if (!mask) {
    return 0;
  }
  ThroughValues(*mask);
  mask->SetupSpin(3, u"1~20", u"", 0);
  for (char16_t key : keys) {
    PressKey(*mask, key);
  }
  mask->Text();
  mask->IsComplete();
  if (auto value = mask->Value()) {
    mask->SetValue(*value);
  }
  mask->ValueText();
  mask->ParseText(keys);
  mask->SetText(keys);
  const rp::runtime::EditMaskState saved = mask->Save();
  if (mask->ApplyFormat(info.mask, kind)) {
    ThroughValues(*mask);
    mask->ParseText(keys);
  }
  mask->Restore(saved);
  return 0;
}
