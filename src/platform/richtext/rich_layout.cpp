#include "platform/richtext/rich_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/picture.h"
#include "platform/text/font.h"

namespace rp::platform::richtext {
namespace {

enum class AtomKind { Word, Blank, Tab, Break, Picture, Field };

struct Atom {
  AtomKind kind;
  PlacedPiece piece;
  int ascent = 0;
  int descent = 0;
};

int Pixels(int twips, int dpi) {
  return static_cast<int>(std::lround(static_cast<double>(twips) * dpi / 1440.0));
}

Atom TextAtom(AtomKind kind, std::u16string text, const CharFormat& format, int dpiY) {
  Atom atom{kind, {}, 0, 0};
  atom.piece.font = RunFont(format, dpiY);
  atom.piece.format = format;
  atom.piece.text = std::move(text);
  atom.piece.width = kind == AtomKind::Tab || kind == AtomKind::Break ? 0 : atom.piece.font->Advance(atom.piece.text);
  const TextMetrics& metrics = atom.piece.font->Metrics();
  atom.ascent = metrics.ascent;
  atom.descent = metrics.descent;
  return atom;
}

// The paragraph as a sequence of atoms: words and blank stretches of one run each, tabs, breaks, fields, pictures.
std::vector<Atom> Atoms(const Paragraph& paragraph, const LayoutOptions& options) {
  std::vector<Atom> atoms;
  int offset = 0;  // of the run in the paragraph's text
  for (const Run& run : paragraph.runs) {
    switch (run.kind) {
      case RunKind::Text: {
        std::size_t start = 0;
        const std::u16string& t = run.text;
        while (start < t.size()) {
          if (t[start] == u'\t') {
            atoms.push_back(TextAtom(AtomKind::Tab, u"", run.format, options.dpiY));
            atoms.back().piece.offset = offset + static_cast<int>(start);
            atoms.back().piece.length = 1;
            ++start;
            continue;
          }
          const bool blank = t[start] == u' ';
          std::size_t end = start;
          while (end < t.size() && t[end] != u'\t' && (t[end] == u' ') == blank) ++end;
          atoms.push_back(TextAtom(blank ? AtomKind::Blank : AtomKind::Word, t.substr(start, end - start), run.format,
                                   options.dpiY));
          atoms.back().piece.offset = offset + static_cast<int>(start);
          atoms.back().piece.length = static_cast<int>(end - start);
          start = end;
        }
        break;
      }
      case RunKind::LineBreak:
        atoms.push_back(TextAtom(AtomKind::Break, u"", run.format, options.dpiY));
        atoms.back().piece.offset = offset;
        atoms.back().piece.length = 1;
        break;
      case RunKind::Field: {
        std::u16string shown = options.fieldText ? options.fieldText(run.text) : run.text;
        CharFormat format = run.format;
        if (format.background == kAutoColour) format.background = options.fieldBackground;
        // Line breaks inside a value show as blanks: a field stays on one line.
        std::replace_if(
            shown.begin(), shown.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');
        Atom atom = TextAtom(AtomKind::Field, std::move(shown), format, options.dpiY);
        atom.piece.field = true;
        atom.piece.fieldName = run.text;
        atom.piece.offset = offset;
        atoms.push_back(std::move(atom));
        break;
      }
      case RunKind::Picture: {
        auto picture =
            Picture::LoadBytes(reinterpret_cast<const std::uint8_t*>(run.pictureBytes.data()), run.pictureBytes.size());
        if (picture == nullptr) break;
        const Size source = picture->SourceSize();
        int width = run.widthTwips > 0 ? Pixels(run.widthTwips, options.dpiX) : source.cx * options.dpiX / 96;
        int height = run.heightTwips > 0 ? Pixels(run.heightTwips, options.dpiY) : source.cy * options.dpiY / 96;
        width = std::clamp(width, 1, 20000);
        height = std::clamp(height, 1, 20000);
        Atom atom{AtomKind::Picture, {}, height, 0};
        atom.piece.picture = std::move(picture);
        atom.piece.width = width;
        atom.piece.pictureHeight = height;
        atom.piece.format = run.format;
        atom.piece.offset = offset;
        atoms.push_back(std::move(atom));
        break;
      }
    }
    offset += run.kind == RunKind::Text ? static_cast<int>(run.text.size()) : run.kind == RunKind::LineBreak ? 1 : 0;
  }
  return atoms;
}

double NextTab(const Paragraph& paragraph, double x, const LayoutOptions& options) {
  for (const int stop : paragraph.tabs) {
    const double at = Pixels(stop, options.dpiX);
    if (at > x + 0.5) return at;
  }
  const double step = std::max(1, Pixels(720, options.dpiX));
  return (std::floor(x / step) + 1) * step;
}

}  // namespace

std::shared_ptr<const Font> RunFont(const CharFormat& format, int dpiY) {
  FontDescription description;
  description.face = format.face;
  description.height = -std::max(1, static_cast<int>(std::lround(format.halfPoints / 2.0 * dpiY / 72.0)));
  description.weight = format.bold ? 700 : 400;
  description.italic = format.italic;
  description.underline = format.underline;
  description.strikeOut = format.strikeOut;
  return Font::Create(description);
}

DocumentLayout LayOut(const RichDocument& document, const LayoutOptions& options) {
  DocumentLayout layout;
  layout.dpiY = options.dpiY;
  double y = 0;
  const bool wrap = options.wordWrap && options.width > 0;
  const bool bounded = options.maxHeight > 0;
  for (std::size_t index = 0; index < document.paragraphs.size(); ++index) {
    if (bounded && y >= options.maxHeight) break;
    const Paragraph& paragraph = document.paragraphs[index];
    y += Pixels(paragraph.spaceBefore, options.dpiY);
    std::vector<Atom> atoms = Atoms(paragraph, options);
    const double left = Pixels(paragraph.leftIndent, options.dpiX);
    const double right = options.width - Pixels(paragraph.rightIndent, options.dpiX);
    // An empty paragraph is as high as the font it would be typed in.
    const CharFormat emptyFormat = paragraph.runs.empty() ? CharFormat{} : paragraph.runs.front().format;
    std::size_t i = 0;
    bool firstLine = true;
    do {
      LaidLine line;
      line.paragraph = static_cast<int>(index);
      line.top = y;
      line.pageBreakBefore = firstLine && paragraph.pageBreakBefore;
      double x = left + (firstLine ? Pixels(paragraph.firstIndent, options.dpiX) : 0);
      const double lineStart = x;
      std::vector<Atom*> placed;
      bool brokeHard = false;
      for (; i < atoms.size(); ++i) {
        Atom& atom = atoms[i];
        if (atom.kind == AtomKind::Break) {
          placed.push_back(&atom);
          ++i;
          brokeHard = true;
          break;
        }
        if (atom.kind == AtomKind::Tab) atom.piece.width = NextTab(paragraph, x - left, options) + left - x;
        const bool fits = x + atom.piece.width <= right + 0.01;
        if (wrap && !fits && !placed.empty() && atom.kind != AtomKind::Blank) break;
        atom.piece.x = x;
        x += atom.piece.width;
        placed.push_back(&atom);
      }
      // Blanks at a wrap are dropped; the line's end is its last visible piece.
      while (!brokeHard && i < atoms.size() && atoms[i].kind == AtomKind::Blank) ++i;
      while (!placed.empty() && placed.back()->kind == AtomKind::Blank && i < atoms.size()) placed.pop_back();
      const bool lastOfParagraph = i >= atoms.size();
      int ascent = 0, descent = 0;
      double end = lineStart;
      int blanks = 0;
      for (const Atom* atom : placed) {
        ascent = std::max(ascent, atom->ascent);
        descent = std::max(descent, atom->descent);
        if (atom->kind != AtomKind::Break) end = atom->piece.x + atom->piece.width;
        if (atom->kind == AtomKind::Blank) ++blanks;
      }
      if (placed.empty() || (ascent == 0 && descent == 0)) {
        const TextMetrics& metrics = RunFont(emptyFormat, options.dpiY)->Metrics();
        ascent = std::max(ascent, metrics.ascent);
        descent = std::max(descent, metrics.descent);
      }
      double shift = 0, perBlank = 0;
      const double room = options.width > 0 ? right - end : 0;
      if (room > 0) {
        if (paragraph.alignment == Alignment::Centre) shift = room / 2;
        if (paragraph.alignment == Alignment::Right) shift = room;
        if (paragraph.alignment == Alignment::Justify && !lastOfParagraph && !brokeHard && blanks > 0) {
          perBlank = room / blanks;
        }
      }
      double spread = 0;
      for (Atom* atom : placed) {
        if (atom->kind == AtomKind::Break) continue;
        atom->piece.x += shift + spread;
        if (atom->kind == AtomKind::Blank) {
          atom->piece.width += perBlank;
          spread += perBlank;
        }
        line.pieces.push_back(std::move(atom->piece));
        if (atom->kind == AtomKind::Picture) line.pieces.back().pictureHeight = atom->ascent;
      }
      line.ascent = ascent;
      line.height = ascent + descent;
      y += line.height;
      layout.lines.push_back(std::move(line));
      firstLine = false;
    } while (i < atoms.size() && !(bounded && y >= options.maxHeight));
    y += Pixels(paragraph.spaceAfter, options.dpiY);
  }
  layout.height = y;
  return layout;
}

int HeightInTwips(const DocumentLayout& layout) {
  return static_cast<int>(std::lround(layout.height * 1440.0 / std::max(1, layout.dpiY)));
}

void Draw(DeviceContext& dc, const DocumentLayout& layout, Point origin, Colour textColour, double fromY, double toY) {
  const auto oldFont = dc.CurrentFont();
  const Colour oldColour = dc.TextColour();
  const BackgroundMode oldMode = dc.SetBackgroundMode(BackgroundMode::Transparent);
  const unsigned oldAlign = dc.SetTextAlign(text_align::kLeft | text_align::kBaseline);
  for (const LaidLine& line : layout.lines) {
    if (line.top < fromY || line.top >= toY) continue;
    const int top = origin.y + static_cast<int>(std::lround(line.top - fromY));
    const int baseline = top + line.ascent;
    for (const PlacedPiece& piece : line.pieces) {
      const int x = origin.x + static_cast<int>(std::lround(piece.x));
      const int width = static_cast<int>(std::lround(piece.width));
      if (piece.format.background != kAutoColour) {
        dc.FillSolidRect(Rect{x, top, x + width, top + line.height}, piece.format.background);
      }
      if (piece.picture != nullptr) {
        dc.DrawPicture(*piece.picture, Rect{x, baseline - piece.pictureHeight, x + width, baseline});
        continue;
      }
      if (piece.text.empty()) continue;
      dc.SelectFont(piece.font);
      dc.SetTextColour(piece.format.colour == kAutoColour ? textColour : piece.format.colour);
      dc.TextOut(Point{x, baseline}, piece.text);
    }
  }
  dc.SetTextAlign(oldAlign);
  dc.SetBackgroundMode(oldMode);
  dc.SetTextColour(oldColour);
  dc.SelectFont(oldFont);
}

}  // namespace rp::platform::richtext
