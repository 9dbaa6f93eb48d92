#include "platform/richtext/rtf_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/files/text_encoding.h"

namespace rp::platform::richtext {
namespace {

// Bounds of what a reader keeps of one document.
constexpr int kMaxDepth = 64;                   // deeper groups are skipped whole: no state, only their braces
constexpr std::size_t kMaxTableEntries = 4096;  // fonts and colours
constexpr std::size_t kMaxWordLetters = 32;
constexpr std::size_t kMaxFaceLength = 128;
constexpr std::size_t kMaxFieldInstruction = 1024;
constexpr std::size_t kMaxPictureBytes = 64u << 20;

enum class Destination { Text, Skip, FontTable, ColourTable, Picture, FieldInstruction, FieldResult };

struct ParagraphFormat {
  Alignment alignment = Alignment::Left;
  int leftIndent = 0, rightIndent = 0, firstIndent = 0, spaceBefore = 0, spaceAfter = 0;
  std::vector<int> tabs;
  bool pageBreakBefore = false;
};

struct GroupState {
  Destination destination = Destination::Text;
  CharFormat format;
  int fontNumber = -1;
  ParagraphFormat paragraph;
  int unicodeSkip = 1;
  // A picture group: its kind and the size it is shown at.
  std::optional<PictureFormat> pictureFormat;
  int pictureWidth = 0, pictureHeight = 0;
  bool fieldGroup = false;  // the group that holds a "\field"
};

bool Letter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool Digit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
int HexValue(char16_t c) {
  if (Digit(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Where a plain text is written: into a buffer of `capacity` units, the rest only counted (no buffer: all counted).
class PlainTextOut {
 public:
  PlainTextOut(char16_t* buffer, std::size_t capacity) : buffer_(buffer), capacity_(buffer ? capacity : 0) {}
  void Put(char16_t c) {
    if (length_ < capacity_) buffer_[length_] = c;
    ++length_;
  }
  void Put(std::u16string_view text) {
    for (char16_t c : text) Put(c);
  }
  // The whole text's length, written or counted.
  std::size_t Length() const { return length_; }

 private:
  char16_t* buffer_;
  std::size_t capacity_;
  std::size_t length_ = 0;
};

// A paragraph a line: every line end (CR LF, CR or LF) becomes CR LF.
void PutPlainLines(std::u16string_view text, PlainTextOut& out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') {
      out.Put(text[i]);
      continue;
    }
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    out.Put(u"\r\n");
  }
}

class Reader {
 public:
  Reader(std::u16string_view text, std::size_t paragraphs) : text_(text), paragraphLimit_(paragraphs) {}
  // A reader that makes only the plain text that PlainText would make of the document, into `out`.
  Reader(std::u16string_view text, PlainTextOut& out) : text_(text), paragraphLimit_(kAllParagraphs), plain_(&out) {}

  RichDocument Read() {
    ReadAll();
    return std::move(document_);
  }

  // The plain text, written as the text is read: no run or paragraph is kept.
  void ReadPlainText() { ReadAll(); }

 private:
  void ReadAll() {
    stack_.emplace_back();
    while (at_ < text_.size()) {
      const char16_t c = text_[at_++];
      switch (c) {
        case u'{':
          Open();
          break;
        case u'}':
          Close();
          break;
        case u'\\':
          ControlSymbolOrWord();
          break;
        case u'\r':
        case u'\n':
          break;
        default:
          if (skippedDepth_ == 0) Character(c);
          break;
      }
    }
    FinishPictureIfAny();
    if (ParagraphHasRuns() || Paragraphs() == 0) EndParagraph();
  }

  GroupState& State() { return stack_.back(); }

  void Open() {
    // A group beyond the bound keeps no state of its own: only its braces are counted, so that unclosed braces
    // cost nothing however many there are.
    if (skippedDepth_ > 0 || depth_ >= kMaxDepth) {
      ++skippedDepth_;
      return;
    }
    ++depth_;
    GroupState copy = State();
    copy.fieldGroup = false;
    copy.pictureFormat.reset();
    // A group inside the font or colour table continues it; a picture's subgroups are skipped.
    if (copy.destination == Destination::Picture) copy.destination = Destination::Skip;
    stack_.push_back(std::move(copy));
    pendingStar_ = false;
  }

  void Close() {
    if (skippedDepth_ > 0) {
      --skippedDepth_;
      return;
    }
    if (stack_.size() <= 1) return;  // an unbalanced brace closes nothing
    --depth_;
    if (State().destination == Destination::Picture) FinishPicture();
    const bool fontTable = State().destination == Destination::FontTable;
    if (fontTable && State().fontNumber >= 0) FinishFace();
    if (State().fieldGroup) pendingField_.reset();
    stack_.pop_back();
    // Text after the font table is in the document's default font until it names another.
    if (fontTable && State().destination != Destination::FontTable && defaultFont_) {
      if (auto face = FaceOf(*defaultFont_)) {
        defaultFace_ = *face;
        for (GroupState& group : stack_) group.format.face = *face;
      }
    }
  }

  // The characters of the text that stand for themselves.
  void Character(char16_t c) {
    if (skipAfterUnicode_ > 0) {
      --skipAfterUnicode_;
      return;
    }
    Emit(c);
  }

  void Emit(char16_t c) {
    GroupState& state = State();
    switch (state.destination) {
      case Destination::Text:
        EmitText(c);
        break;
      case Destination::FieldResult:
        if (!pendingField_) EmitText(c);  // a field of another kind shows its result
        break;
      case Destination::FieldInstruction:
        if ((c >= 0x20 || c == u'\t') && fieldInstruction_.size() < kMaxFieldInstruction) fieldInstruction_ += c;
        break;
      case Destination::FontTable:
        if (c == u';') {
          FinishFace();
        } else if (face_.size() < kMaxFaceLength) {
          face_ += c;
        }
        break;
      case Destination::ColourTable:
        if (c == u';') {
          if (colours_.size() < kMaxTableEntries) {
            colours_.push_back(colourSeen_ ? (red_ | (green_ << 8) | (blue_ << 16)) : kAutoColour);
          }
          red_ = green_ = blue_ = 0;
          colourSeen_ = false;
        }
        break;
      case Destination::Picture: {
        const int v = HexValue(c);
        if (v < 0) break;
        if (halfByte_ < 0) {
          halfByte_ = v;
        } else {
          AddPictureByte(static_cast<char>((halfByte_ << 4) | v));
          halfByte_ = -1;
        }
        break;
      }
      case Destination::Skip:
        break;
    }
  }

  void EmitText(char16_t c) {
    if (c == 0) return;
    if (c < 0x20 && c != u'\t') return;
    if (plain_ != nullptr) {
      BeginPlainRun();
      plain_->Put(c);
      return;
    }
    const char16_t s[1] = {c};
    AppendText(current_, std::u16string_view(s, 1), State().format);
  }

  // A run of the paragraph being read: kept, or only its plain text written (a picture writes none).
  void AddRun(Run run) {
    if (plain_ == nullptr) {
      current_.runs.push_back(std::move(run));
      return;
    }
    BeginPlainRun();
    if (run.kind == RunKind::Field) plain_->Put(run.text);
    if (run.kind == RunKind::LineBreak) plain_->Put(u'\n');
  }

  // The plain text's paragraphs are joined by CR LF: the join is written when the paragraph after it gets its first
  // run or ends, so that an empty last paragraph, which the document does not keep, adds none.
  void BeginPlainRun() {
    if (plainRuns_) return;
    if (plainParagraphs_ > 0) plain_->Put(u"\r\n");
    plainRuns_ = true;
  }

  bool ParagraphHasRuns() const { return plain_ != nullptr ? plainRuns_ : !current_.runs.empty(); }
  std::size_t Paragraphs() const { return plain_ != nullptr ? plainParagraphs_ : document_.paragraphs.size(); }

  // A byte of the picture being read; the plain text only needs to know that there is one.
  void AddPictureByte(char byte) {
    ++pictureBytes_;
    if (plain_ == nullptr && picture_.size() < kMaxPictureBytes) picture_ += byte;
  }

  void FinishFace() {
    std::u16string name = face_;
    while (!name.empty() && name.back() == u' ') name.pop_back();
    while (!name.empty() && name.front() == u' ') name.erase(0, 1);
    const int number = State().fontNumber;
    if (number >= 0 && !name.empty() && fonts_.size() < kMaxTableEntries) {
      auto found = std::find_if(fonts_.begin(), fonts_.end(), [&](const auto& f) { return f.first == number; });
      if (found == fonts_.end()) fonts_.emplace_back(number, std::move(name));
    }
    face_.clear();
    State().fontNumber = -1;
  }

  void EndParagraph() {
    if (plain_ != nullptr) {
      if (!plainRuns_ && plainParagraphs_ > 0) plain_->Put(u"\r\n");
      plainRuns_ = false;
      if (++plainParagraphs_ >= paragraphLimit_) at_ = text_.size();
      return;
    }
    const ParagraphFormat& p = State().paragraph;
    current_.alignment = p.alignment;
    current_.leftIndent = p.leftIndent;
    current_.rightIndent = p.rightIndent;
    current_.firstIndent = p.firstIndent;
    current_.spaceBefore = p.spaceBefore;
    current_.spaceAfter = p.spaceAfter;
    current_.tabs = p.tabs;
    current_.pageBreakBefore = current_.pageBreakBefore || p.pageBreakBefore;
    document_.paragraphs.push_back(std::move(current_));
    current_ = Paragraph{};
    if (document_.paragraphs.size() >= paragraphLimit_) at_ = text_.size();  // the rest is not wanted
  }

  void ControlSymbolOrWord() {
    if (at_ >= text_.size()) return;
    const char16_t c = text_[at_];
    if (!Letter(c)) {
      ++at_;
      if (skippedDepth_ == 0) Symbol(c);
      return;
    }
    std::u16string word;
    while (at_ < text_.size() && Letter(text_[at_])) {
      if (word.size() < kMaxWordLetters) word += text_[at_];
      ++at_;
    }
    std::optional<int> parameter;
    if (at_ < text_.size() &&
        (Digit(text_[at_]) || (text_[at_] == u'-' && at_ + 1 < text_.size() && Digit(text_[at_ + 1])))) {
      const bool negative = text_[at_] == u'-';
      if (negative) ++at_;
      std::int64_t value = 0;
      while (at_ < text_.size() && Digit(text_[at_])) {
        if (value < 0x7FFFFFFF) value = value * 10 + (text_[at_] - u'0');
        ++at_;
      }
      value = std::min<std::int64_t>(value, 0x7FFFFFFF);
      parameter = static_cast<int>(negative ? -value : value);
    }
    if (at_ < text_.size() && text_[at_] == u' ') ++at_;  // the delimiter belongs to the word
    if (skippedDepth_ > 0) {
      // Binary data may hold braces: it is passed over in a skipped group too.
      if (word == u"bin") SkipBinary(parameter.value_or(0));
      return;
    }
    Word(word, parameter);
  }

  // Passes over the `count` bytes of binary data that follow "\bin".
  void SkipBinary(int count) {
    at_ += std::min<std::size_t>(static_cast<std::size_t>(std::max(0, count)), text_.size() - at_);
  }

  void Symbol(char16_t c) {
    switch (c) {
      case u'\\':
      case u'{':
      case u'}':
        Character(c);
        break;
      case u'~':
        Character(u'\u00A0');
        break;
      case u'_':
        Character(u'\u2011');
        break;
      case u'-':
        break;  // an optional hyphen is not shown
      case u'*':
        pendingStar_ = true;
        break;
      case u'\'': {
        if (at_ + 2 > text_.size()) {
          at_ = text_.size();
          return;
        }
        const int high = HexValue(text_[at_]), low = HexValue(text_[at_ + 1]);
        if (high < 0 || low < 0) return;
        at_ += 2;
        const unsigned char byte = static_cast<unsigned char>((high << 4) | low);
        if (State().destination == Destination::Picture) return;
        Character(runtime::Cp1252ToUnicode(byte));
        break;
      }
      case u'\r':
      case u'\n':
        if (State().destination == Destination::Text || State().destination == Destination::FieldResult) {
          if (skipAfterUnicode_ == 0) EndParagraph();
        }
        break;
      case u'\t':
        Character(u'\t');
        break;
      default:
        break;
    }
  }

  int ColourAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= colours_.size()) return static_cast<int>(kAutoColour);
    return static_cast<int>(colours_[static_cast<std::size_t>(index)]);
  }

  // A destination word begins a group of its own kind; text of an unknown "\*" destination is skipped.
  bool BeginDestination(std::u16string_view word) {
    GroupState& state = State();
    // Inside a skipped group only a picture is taken (the form that readers of pictures are offered).
    if (state.destination == Destination::Skip && word != u"pict") return false;
    static constexpr std::array<std::u16string_view, 22> kSkipped = {
        u"info",    u"stylesheet", u"header",   u"headerl",   u"headerr",           u"headerf",  u"footer", u"footerl",
        u"footerr", u"footerf",    u"footnote", u"listtable", u"listoverridetable", u"object",   u"xe",     u"tc",
        u"pntext",  u"pntxta",     u"pntxtb",   u"revtbl",    u"rsidtbl",           u"generator"};
    if (word == u"fonttbl") {
      state.destination = Destination::FontTable;
    } else if (word == u"colortbl") {
      state.destination = Destination::ColourTable;
      red_ = green_ = blue_ = 0;
      colourSeen_ = false;
    } else if (word == u"pict") {
      FinishPictureIfAny();
      state.destination = Destination::Picture;
      picture_.clear();
      pictureBytes_ = 0;
      halfByte_ = -1;
      pictureGroup_ = true;
    } else if (word == u"fldinst") {
      state.destination = Destination::FieldInstruction;
      fieldInstruction_.clear();
    } else if (word == u"fldrslt") {
      state.destination = Destination::FieldResult;
      StartFieldResult();
    } else if (std::find(kSkipped.begin(), kSkipped.end(), word) != kSkipped.end()) {
      state.destination = Destination::Skip;
    } else {
      return false;
    }
    return true;
  }

  // An input field's instruction is "RPFIELD name"; its result shows the field, not the stored text.
  void StartFieldResult() {
    std::u16string_view instruction = fieldInstruction_;
    while (!instruction.empty() && instruction.front() == u' ') instruction.remove_prefix(1);
    constexpr std::u16string_view kInputField = u"RPFIELD";
    if (!instruction.starts_with(kInputField)) return;
    instruction.remove_prefix(kInputField.size());
    while (!instruction.empty() && instruction.front() == u' ') instruction.remove_prefix(1);
    while (!instruction.empty() && instruction.back() == u' ') instruction.remove_suffix(1);
    if (instruction.size() >= 2 && instruction.front() == u'"' && instruction.back() == u'"') {
      instruction.remove_prefix(1);
      instruction.remove_suffix(1);
    }
    if (instruction.empty()) return;
    Run run;
    run.kind = RunKind::Field;
    run.format = State().format;
    run.text.assign(instruction);
    pendingField_ = run.text;
    AddRun(std::move(run));
  }

  void Word(std::u16string_view word, std::optional<int> parameter) {
    const bool star = pendingStar_;
    pendingStar_ = false;
    GroupState& state = State();
    const int n = parameter.value_or(0);
    const bool on = !parameter || n != 0;
    if (word == u"u") {
      // A Unicode character as a signed 16-bit number, then \ucN characters that stand in for readers without it.
      Character(static_cast<char16_t>(n < 0 ? n + 65536 : n));
      skipAfterUnicode_ = std::max(0, state.unicodeSkip);
      return;
    }
    if (skipAfterUnicode_ > 0) {
      // A control word among the stand-in characters counts as one of them.
      --skipAfterUnicode_;
      return;
    }
    if (BeginDestination(word)) return;
    if (star) {
      state.destination = Destination::Skip;
      return;
    }
    if (state.destination == Destination::ColourTable) {
      const int v = std::clamp(n, 0, 255);
      if (word == u"red") red_ = static_cast<std::uint32_t>(v), colourSeen_ = true;
      if (word == u"green") green_ = static_cast<std::uint32_t>(v), colourSeen_ = true;
      if (word == u"blue") blue_ = static_cast<std::uint32_t>(v), colourSeen_ = true;
      return;
    }
    if (state.destination == Destination::FontTable) {
      if (word == u"f") {
        if (state.fontNumber >= 0 && !face_.empty()) FinishFace();
        state.fontNumber = n;
        face_.clear();
      }
      return;
    }
    if (state.destination == Destination::Picture) {
      if (word == u"pngblip") state.pictureFormat = PictureFormat::Png;
      if (word == u"jpegblip") state.pictureFormat = PictureFormat::Jpeg;
      if (word == u"picwgoal") state.pictureWidth = std::max(0, n);
      if (word == u"pichgoal") state.pictureHeight = std::max(0, n);
      if (word == u"bin" && n > 0) {
        const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(n), text_.size() - at_);
        for (std::size_t i = 0; i < count; ++i) AddPictureByte(static_cast<char>(text_[at_ + i] & 0xFF));
        at_ += count;
      }
      return;
    }
    if (word == u"bin") {
      SkipBinary(n);
    } else if (word == u"uc") {
      state.unicodeSkip = std::clamp(n, 0, 16);
    } else if (word == u"field") {
      state.fieldGroup = true;
      fieldInstruction_.clear();
      pendingField_.reset();
    } else if (word == u"par" || word == u"row") {
      if (state.destination == Destination::Text || state.destination == Destination::FieldResult) EndParagraph();
    } else if (word == u"sect") {
      if (state.destination == Destination::Text) EndParagraph();
    } else if (word == u"line") {
      Run run;
      run.kind = RunKind::LineBreak;
      run.format = state.format;
      if (state.destination == Destination::Text) AddRun(std::move(run));
    } else if (word == u"page") {
      if (state.destination != Destination::Text) return;
      if (ParagraphHasRuns()) EndParagraph();
      current_.pageBreakBefore = true;
    } else if (word == u"tab" || word == u"cell") {
      Character(u'\t');
    } else if (word == u"emdash") {
      Character(u'\u2014');
    } else if (word == u"endash") {
      Character(u'\u2013');
    } else if (word == u"bullet") {
      Character(u'\u2022');
    } else if (word == u"lquote") {
      Character(u'\u2018');
    } else if (word == u"rquote") {
      Character(u'\u2019');
    } else if (word == u"ldblquote") {
      Character(u'\u201C');
    } else if (word == u"rdblquote") {
      Character(u'\u201D');
    } else if (word == u"plain") {
      state.format = CharFormat{};
      if (defaultFace_) state.format.face = *defaultFace_;
    } else if (word == u"pard") {
      state.paragraph = ParagraphFormat{};
    } else if (word == u"b") {
      state.format.bold = on;
    } else if (word == u"i") {
      state.format.italic = on;
    } else if (word == u"ul") {
      state.format.underline = on;
    } else if (word == u"ulnone") {
      state.format.underline = false;
    } else if (word == u"strike") {
      state.format.strikeOut = on;
    } else if (word == u"fs") {
      state.format.halfPoints = std::clamp(parameter.value_or(24), 2, 3276);
    } else if (word == u"f") {
      if (auto face = FaceOf(n)) state.format.face = *face;
    } else if (word == u"deff") {
      defaultFont_ = n;
    } else if (word == u"cf") {
      state.format.colour = static_cast<std::uint32_t>(ColourAt(n));
    } else if (word == u"cb" || word == u"highlight" || word == u"chcbpat") {
      state.format.background = n == 0 ? kAutoColour : static_cast<std::uint32_t>(ColourAt(n));
    } else if (word == u"ql") {
      state.paragraph.alignment = Alignment::Left;
    } else if (word == u"qc") {
      state.paragraph.alignment = Alignment::Centre;
    } else if (word == u"qr") {
      state.paragraph.alignment = Alignment::Right;
    } else if (word == u"qj") {
      state.paragraph.alignment = Alignment::Justify;
    } else if (word == u"li") {
      state.paragraph.leftIndent = std::clamp(n, -31680, 31680);
    } else if (word == u"ri") {
      state.paragraph.rightIndent = std::clamp(n, -31680, 31680);
    } else if (word == u"fi") {
      state.paragraph.firstIndent = std::clamp(n, -31680, 31680);
    } else if (word == u"sb") {
      state.paragraph.spaceBefore = std::clamp(n, 0, 31680);
    } else if (word == u"sa") {
      state.paragraph.spaceAfter = std::clamp(n, 0, 31680);
    } else if (word == u"tx") {
      if (state.paragraph.tabs.size() < 64 && n > 0 && n <= 31680) {
        auto& tabs = state.paragraph.tabs;
        tabs.insert(std::upper_bound(tabs.begin(), tabs.end(), n), n);
      }
    } else if (word == u"pagebb") {
      state.paragraph.pageBreakBefore = on;
    }
  }

  std::optional<std::u16string> FaceOf(int number) const {
    for (const auto& [n, face] : fonts_) {
      if (n == number) return face;
    }
    return std::nullopt;
  }

  void FinishPictureIfAny() {
    if (pictureGroup_ && State().destination == Destination::Picture) FinishPicture();
  }

  void FinishPicture() {
    pictureGroup_ = false;
    const GroupState& state = State();
    if (!state.pictureFormat || pictureBytes_ == 0) {
      picture_.clear();
      pictureBytes_ = 0;
      return;
    }
    Run run;
    run.kind = RunKind::Picture;
    run.format = state.format;
    run.pictureFormat = *state.pictureFormat;
    run.pictureBytes = std::move(picture_);
    run.widthTwips = state.pictureWidth;
    run.heightTwips = state.pictureHeight;
    picture_.clear();
    pictureBytes_ = 0;
    // The picture stands where its group began: in the text around it.
    AddRun(std::move(run));
  }

  std::u16string_view text_;
  std::size_t paragraphLimit_;
  std::size_t at_ = 0;
  int depth_ = 0;         // the groups that have a state on the stack
  int skippedDepth_ = 0;  // the open groups beyond kMaxDepth
  std::vector<GroupState> stack_;
  RichDocument document_;
  Paragraph current_;
  PlainTextOut* plain_ = nullptr;    // where the plain text goes, when only that is made
  std::size_t plainParagraphs_ = 0;  // the paragraphs it has ended
  bool plainRuns_ = false;           // whether the paragraph being read has a run
  bool pendingStar_ = false;
  int skipAfterUnicode_ = 0;
  std::vector<std::pair<int, std::u16string>> fonts_;
  std::u16string face_;
  std::optional<int> defaultFont_;
  std::optional<std::u16string> defaultFace_;
  std::vector<std::uint32_t> colours_;
  std::uint32_t red_ = 0, green_ = 0, blue_ = 0;
  bool colourSeen_ = false;
  std::string picture_;
  std::size_t pictureBytes_ = 0;  // read of the picture, kept or not
  int halfByte_ = -1;
  bool pictureGroup_ = false;
  std::u16string fieldInstruction_;
  std::optional<std::u16string> pendingField_;
};

}  // namespace

bool IsRichText(std::u16string_view text) {
  return text.starts_with(u"{\\rtf");
}

RichDocument ReadRtf(std::u16string_view text, std::size_t paragraphs) {
  return Reader(text, std::max<std::size_t>(paragraphs, 1)).Read();
}

RichDocument ReadStoredText(std::u16string_view text, std::size_t paragraphs) {
  if (IsRichText(text)) return ReadRtf(text, paragraphs);
  if (paragraphs == kAllParagraphs) return DocumentFromPlainText(text);
  // Plain text: the lines up to the last one wanted (a line ends at CR LF, CR or LF).
  std::size_t end = 0;
  for (std::size_t lines = 0; end < text.size() && lines < paragraphs; ++lines) {
    end = text.find_first_of(u"\r\n", end);
    if (end == std::u16string_view::npos) return DocumentFromPlainText(text);
    if (lines + 1 == paragraphs) break;
    end += text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1;
  }
  return DocumentFromPlainText(text.substr(0, end));
}

std::u16string StoredPlainText(std::u16string_view text) {
  if (!IsRichText(text)) return std::u16string(text);
  // Counted first, then written into a text of that length: nothing is grown or copied.
  std::u16string plain(DocumentPlainTextLength(text), u'\0');
  WriteDocumentPlainText(text, plain.data(), plain.size());
  return plain;
}

std::size_t DocumentPlainTextLength(std::u16string_view text) {
  return WriteDocumentPlainText(text, nullptr, 0);
}

std::size_t WriteDocumentPlainText(std::u16string_view text, char16_t* out, std::size_t capacity) {
  PlainTextOut plain(out, capacity);
  if (IsRichText(text)) {
    Reader(text, plain).ReadPlainText();
  } else {
    PutPlainLines(text, plain);
  }
  return plain.Length();
}

}  // namespace rp::platform::richtext
