/*
 * Looks up paper sizes by code in a table fixed at compile time and converts them to device
 * pixels. Sizes are held in whole micrometres, so inch and metric papers share one unit and
 * rounding to pixels happens once, at the conversion. Lookup is a binary search, which rests on
 * the table staying in ascending order of code.
 */
#include "platform/print/paper.h"

#include <algorithm>
#include <array>

namespace rp::platform {
namespace {

// The inch sizes are whole eighths of an inch, so whole micrometres, and exact in a double.
constexpr std::int32_t Inches(double inches) {
  return static_cast<std::int32_t>(inches * 25400);
}
constexpr std::int32_t Millimetres(int millimetres) {
  return millimetres * 1000;
}

// The codes have gaps (42 to 65, 67 to 69), so a code is not an index. Papers may share a media
// keyword, as 1, 2 and 18 share "Letter", so a keyword does not lead back to one code.
constexpr std::array kPapers = {
    Paper{1, u"Letter", Inches(8.5), Inches(11), "Letter"},
    Paper{2, u"Letter Small", Inches(8.5), Inches(11), "Letter"},
    Paper{3, u"Tabloid", Inches(11), Inches(17), "Tabloid"},
    Paper{4, u"Ledger", Inches(17), Inches(11), "Ledger"},
    Paper{5, u"Legal", Inches(8.5), Inches(14), "Legal"},
    Paper{6, u"Statement", Inches(5.5), Inches(8.5), "Statement"},
    Paper{7, u"Executive", Inches(7.25), Inches(10.5), "Executive"},
    Paper{8, u"A3", Millimetres(297), Millimetres(420), "A3"},
    Paper{9, u"A4", Millimetres(210), Millimetres(297), "A4"},
    Paper{10, u"A4 Small", Millimetres(210), Millimetres(297), "A4"},
    Paper{11, u"A5", Millimetres(148), Millimetres(210), "A5"},
    Paper{12, u"B4 (JIS)", Millimetres(257), Millimetres(364), "B4"},
    Paper{13, u"B5 (JIS)", Millimetres(182), Millimetres(257), "B5"},
    Paper{14, u"Folio", Inches(8.5), Inches(13), ""},
    Paper{15, u"Quarto", Millimetres(215), Millimetres(275), ""},
    Paper{16, u"10x14", Inches(10), Inches(14), ""},
    Paper{17, u"11x17", Inches(11), Inches(17), "Tabloid"},
    Paper{18, u"Note", Inches(8.5), Inches(11), "Letter"},
    Paper{19, u"Envelope #9", Inches(3.875), Inches(8.875), "Env9"},
    Paper{20, u"Envelope #10", Inches(4.125), Inches(9.5), "Env10"},
    Paper{21, u"Envelope #11", Inches(4.5), Inches(10.375), "Env11"},
    Paper{22, u"Envelope #12", Inches(4.75), Inches(11), "Env12"},
    Paper{23, u"Envelope #14", Inches(5), Inches(11.5), "Env14"},
    Paper{24, u"C size sheet", Inches(17), Inches(22), ""},
    Paper{25, u"D size sheet", Inches(22), Inches(34), ""},
    Paper{26, u"E size sheet", Inches(34), Inches(44), ""},
    Paper{27, u"Envelope DL", Millimetres(110), Millimetres(220), "EnvDL"},
    Paper{28, u"Envelope C5", Millimetres(162), Millimetres(229), "EnvC5"},
    Paper{29, u"Envelope C3", Millimetres(324), Millimetres(458), "EnvC3"},
    Paper{30, u"Envelope C4", Millimetres(229), Millimetres(324), "EnvC4"},
    Paper{31, u"Envelope C6", Millimetres(114), Millimetres(162), "EnvC6"},
    Paper{32, u"Envelope C65", Millimetres(114), Millimetres(229), "EnvC65"},
    Paper{33, u"Envelope B4", Millimetres(250), Millimetres(353), "EnvISOB4"},
    Paper{34, u"Envelope B5", Millimetres(176), Millimetres(250), "EnvISOB5"},
    Paper{35, u"Envelope B6", Millimetres(176), Millimetres(125), ""},
    Paper{36, u"Envelope Italy", Millimetres(110), Millimetres(230), "EnvItalian"},
    Paper{37, u"Envelope Monarch", Inches(3.875), Inches(7.5), "EnvMonarch"},
    Paper{38, u"6 3/4 Envelope", Inches(3.625), Inches(6.5), "EnvPersonal"},
    Paper{39, u"US Std Fanfold", Inches(14.875), Inches(11), ""},
    Paper{40, u"German Std Fanfold", Inches(8.5), Inches(12), ""},
    Paper{41, u"German Legal Fanfold", Inches(8.5), Inches(13), ""},
    Paper{66, u"A2", Millimetres(420), Millimetres(594), "A2"},
    Paper{70, u"A6", Millimetres(105), Millimetres(148), "A6"},
};

// The search in FindPaper needs this order; a paper added out of place stops the build.
static_assert(std::is_sorted(kPapers.begin(), kPapers.end(),
                             [](const Paper& a, const Paper& b) { return a.code < b.code; }));

}  // namespace

std::span<const Paper> Papers() {
  return kPapers;
}

const Paper* FindPaper(int code) {
  // Finds the first paper whose code is not below the wanted one: 9 lands on A4, 42 lands on A2
  // (66), and 256 runs to the end. Hence both tests below, the end first, since it must not be
  // dereferenced.
  const auto* found = std::lower_bound(kPapers.begin(), kPapers.end(), code,
                                       [](const Paper& paper, int wanted) { return paper.code < wanted; });
  return found != kPapers.end() && found->code == code ? found : nullptr;
}

int MicrometresToPixels(std::int64_t micrometres, int dpi) {
  // Adding 12700, half of the 25400 micrometres in an inch, makes the truncating division round:
  // 210000 at 600 dpi gives 126012700 / 25400, so 4961 where plain division gives 4960. The
  // product is 64-bit because large sheets at high resolutions pass the 32-bit range.
  return static_cast<int>((micrometres * dpi + 12700) / 25400);
}

// Letter at 600 by 300 dpi gives 5100 by 3300; turning it for landscape is left to the caller.
Size PaperPixels(const Paper& paper, int dpiX, int dpiY) {
  return {MicrometresToPixels(paper.width, dpiX), MicrometresToPixels(paper.length, dpiY)};
}

}  // namespace rp::platform
