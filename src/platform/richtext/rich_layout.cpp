#include "platform/richtext/rich_layout.h"

#include <algorithm>
#include <cmath>
#include <deque>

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
// The atoms are made as the lines ask for them, and those of the lines laid out are dropped: a paragraph costs the
// memory of the lines that are laid out, however long its text.
class AtomStream {
 public:
  AtomStream(const Paragraph& paragraph, const LayoutOptions& options) : paragraph_(paragraph), options_(options) {}

  // Whether the paragraph has an atom `index` (counted from its first); makes the atoms up to it.
  bool Has(std::size_t index) {
    while (index >= first_ + made_.size()) {
      if (!MakeNext()) return false;
    }
    return true;
  }
  // The atom `index`, which Has made. It stays in place until Drop passes it.
  Atom& At(std::size_t index) { return made_[index - first_]; }
  // Forgets the atoms before `index`.
  void Drop(std::size_t index) {
    while (first_ < index && !made_.empty()) {
      made_.pop_front();
      ++first_;
    }
  }

 private:
  // Makes the atoms at the reading point: one, or none at the paragraph's end (a picture that cannot be read makes
  // none and the next run is read).
  bool MakeNext() {
    while (run_ < paragraph_.runs.size()) {
      const Run& run = paragraph_.runs[run_];
      switch (run.kind) {
        case RunKind::Text: {
          const std::u16string& t = run.text;
          if (start_ >= t.size()) break;
          if (t[start_] == u'\t') {
            Push(TextAtom(AtomKind::Tab, u"", run.format, options_.dpiY), static_cast<int>(start_), 1);
            ++start_;
            return true;
          }
          const bool blank = t[start_] == u' ';
          std::size_t end = start_;
          while (end < t.size() && t[end] != u'\t' && (t[end] == u' ') == blank) ++end;
          Push(TextAtom(blank ? AtomKind::Blank : AtomKind::Word, t.substr(start_, end - start_), run.format,
                        options_.dpiY),
               static_cast<int>(start_), static_cast<int>(end - start_));
          start_ = end;
          return true;
        }
        case RunKind::LineBreak:
          Push(TextAtom(AtomKind::Break, u"", run.format, options_.dpiY), 0, 1);
          NextRun();
          return true;
        case RunKind::Field: {
          std::u16string shown = options_.fieldText ? options_.fieldText(run.text) : run.text;
          CharFormat format = run.format;
          if (format.background == kAutoColour) format.background = options_.fieldBackground;
          // Line breaks inside a value show as blanks: a field stays on one line.
          std::replace_if(
              shown.begin(), shown.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');
          Atom atom = TextAtom(AtomKind::Field, std::move(shown), format, options_.dpiY);
          atom.piece.field = true;
          atom.piece.fieldName = run.text;
          atom.piece.offset = offset_;
          made_.push_back(std::move(atom));
          NextRun();
          return true;
        }
        case RunKind::Picture: {
          auto picture = Picture::LoadBytes(reinterpret_cast<const std::uint8_t*>(run.pictureBytes.data()),
                                            run.pictureBytes.size());
          if (picture == nullptr) break;
          const Size source = picture->SourceSize();
          int width = run.widthTwips > 0 ? Pixels(run.widthTwips, options_.dpiX) : source.cx * options_.dpiX / 96;
          int height = run.heightTwips > 0 ? Pixels(run.heightTwips, options_.dpiY) : source.cy * options_.dpiY / 96;
          width = std::clamp(width, 1, 20000);
          height = std::clamp(height, 1, 20000);
          Atom atom{AtomKind::Picture, {}, height, 0};
          atom.piece.picture = std::move(picture);
          atom.piece.width = width;
          atom.piece.pictureHeight = height;
          atom.piece.format = run.format;
          atom.piece.offset = offset_;
          made_.push_back(std::move(atom));
          NextRun();
          return true;
        }
      }
      NextRun();
    }
    return false;
  }
  void Push(Atom atom, int at, int length) {
    atom.piece.offset = offset_ + at;
    atom.piece.length = length;
    made_.push_back(std::move(atom));
  }
  // Moves the reading point to the next run; `offset_` counts the text before it.
  void NextRun() {
    const Run& run = paragraph_.runs[run_];
    offset_ += run.kind == RunKind::Text ? static_cast<int>(run.text.size()) : run.kind == RunKind::LineBreak ? 1 : 0;
    ++run_;
    start_ = 0;
  }

  const Paragraph& paragraph_;
  const LayoutOptions& options_;
  std::size_t run_ = 0;    // the run read next
  std::size_t start_ = 0;  // in a text run, where its next atom starts
  int offset_ = 0;         // of the run in the paragraph's text
  std::deque<Atom> made_;  // atoms first_, first_ + 1, ...: a deque keeps them in place as more are made
  std::size_t first_ = 0;
};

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
    AtomStream atoms(paragraph, options);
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
      // The atoms of the lines before are placed: their pieces moved into those lines.
      atoms.Drop(i);
      std::vector<Atom*> placed;
      bool brokeHard = false;
      for (; atoms.Has(i); ++i) {
        Atom& atom = atoms.At(i);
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
      while (!brokeHard && atoms.Has(i) && atoms.At(i).kind == AtomKind::Blank) ++i;
      const bool lastOfParagraph = !atoms.Has(i);
      while (!placed.empty() && placed.back()->kind == AtomKind::Blank && !lastOfParagraph) placed.pop_back();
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
    } while (atoms.Has(i) && !(bounded && y >= options.maxHeight));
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
