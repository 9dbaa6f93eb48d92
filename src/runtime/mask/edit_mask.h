#pragma once
// The edit-mask model: what a masked edit field holds and how typing, deleting and spinning change it, without a
// window. A mask is compiled for one of six data kinds; the model keeps the text the user sees, a caret, an
// overwrite switch and a modified flag, and converts its text to a value of the kind and back. The window that
// shows it draws Text() and forwards keys to it.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/mask/code_table.h"
#include "runtime/mask/mask_pattern.h"
#include "runtime/settings/regional_settings.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace rp::runtime {

// The data kind of an edit mask for a table column type: 2, 11, 12, 13 number; 3 datetime; 4 date; 5 time;
// 10 decimal; every other type string.
EditMaskKind EditMaskKindForColumnType(int columnType);

// Option bits of the creation block.
inline constexpr unsigned kEditMaskAutoSkip = 0x1;
inline constexpr unsigned kEditMaskSpin = 0x2;
inline constexpr unsigned kEditMaskReadOnly = 0x4;
inline constexpr unsigned kEditMaskCodeTable = 0x8;
inline constexpr unsigned kEditMaskCalendar = 0x20;
// Bits of a column's edit-style word that spin setup reads.
inline constexpr std::uint32_t kEditStyleSpin = 0x20000000;
inline constexpr std::uint32_t kEditStyleCodeTable = 0x08000000;

// What a mask is made from.
struct EditMaskCreateInfo {
  std::u16string mask;
  EditMaskKind kind = EditMaskKind::String;
  unsigned alignment = 0;  // 0x200 right, 0x100 centre
  unsigned options = 0;    // kEditMask... bits
  std::u16string spinRange;
  int spinIncrement = 0;  // 0 means 1
  std::u16string codeTable;
  bool calendarAlignRight = false;
  std::array<std::uint32_t, 5> calendarColors{0x02000000, 0x0800000E, 0x08000011, 0x40000000, 0x0800000D};
  std::u16string text;  // the text to start with
};

// A value going into or out of a mask: null, a text (string kind), a double (number), a decimal, or a date-time
// record (date, time and datetime kinds).
using EditMaskValue = std::variant<std::monostate, std::u16string, double, Decimal, DateTime>;

// The result of a key.
enum class EditResult {
  Refused,   // nothing changed
  Accepted,  // the text or the caret changed
  Full,      // accepted, and every place of an auto-skip mask is now filled: focus may move on
};

class EditMask;

// What shEditMaskSave keeps: the mask, its kind and everything typed, so that a mask applied for a while can be
// taken back; `value` is the value the text held.
struct EditMaskState {
  std::u16string text;
  std::optional<EditMaskValue> value;  // nothing when the text is no valid value
 private:
  friend class EditMask;
  std::shared_ptr<const void> snapshot;
};

class EditMask {
 public:
  // Null when the mask cannot serve its kind.
  static std::unique_ptr<EditMask> Create(const EditMaskCreateInfo& info,
                                          const RegionalSettings& regional = CurrentRegionalSettings());
  ~EditMask();

  // Applies another mask; the text typed so far is carried over where it fits. False, with nothing changed, when
  // the mask is refused.
  bool SetMask(std::u16string_view mask, EditMaskKind kind);
  // Applies a display format as a mask of the same look.
  bool ApplyFormat(std::u16string_view format, EditMaskKind kind);
  // Separators, date order and regional forms; the mask is compiled again and the value kept.
  void SetRegionalSettings(const RegionalSettings& regional);

  EditMaskKind Kind() const;
  const std::u16string& MaskText() const;
  // The text as shown: literals in place, unfilled places as blanks; empty while nothing is typed.
  std::u16string Text() const;
  int Caret() const { return caret_; }
  // Moves the caret (clamped to the text, never between the halves of a pair).
  void SetCaret(int position);
  bool Overwrite() const { return overwrite_; }
  void SetOverwrite(bool on) { overwrite_ = on; }
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  // Whether every place of the mask is filled.
  bool IsComplete() const;
  bool IsEmpty() const;

  // Typing `c` at the caret. Half of a surrogate pair is refused: characters beyond U+FFFF come whole through
  // TypeCodePoint (only free text masks take them).
  EditResult Type(char16_t c);
  EditResult TypeCodePoint(char32_t c);
  // Delete (the character after the caret) and Backspace (the one before it).
  EditResult DeleteForward();
  EditResult DeleteBackward();
  // Removes what lies between two caret positions.
  EditResult DeleteRange(int from, int to);
  // Spin up (+1) or down (-1), while spin is on: the next code-table entry, or the value (or the date or time field
  // at the caret) moved by the spin increment, kept inside the spin range.
  EditResult Spin(int direction);
  // Empties the mask.
  void Reset();
  // Places a text as if it were typed; false (nothing changed) when it does not fit the mask.
  bool SetText(std::u16string_view text);

  // The value of the text: null when empty; nothing when the text is no valid value (a date half typed, an
  // impossible date). Numbers and decimals come as typed, in the kind's type.
  std::optional<EditMaskValue> Value() const;
  // The neutral text of the value: "-1234.5" for numbers, the ISO form for dates ("2020-01-31 08:05:09"), the text
  // for strings; empty for null, nothing for an invalid text.
  std::optional<std::u16string> ValueText() const;
  // Puts a value into the mask. False when it does not fit (too many digits, a value of another kind).
  bool SetValue(const EditMaskValue& value);
  // The text a value shows through this mask, the mask itself left as it is. A value that does not fit shows its
  // neutral text.
  std::u16string FormatValue(const EditMaskValue& value) const;
  // Reads a text through this mask into a value; nothing when it is no valid value.
  std::optional<EditMaskValue> ParseText(std::u16string_view text) const;

  // Spin and code-table setup.
  void SetSpin(bool on) { SetOption(kEditMaskSpin, on); }
  bool SpinOn() const { return (options_ & kEditMaskSpin) != 0; }
  // Sets increment (0 means 1), range ("min~max", empty for none) and code table; the code table is used when
  // `editStyle` has kEditStyleCodeTable. False when the range cannot be read for the mask's kind.
  bool SetupSpin(int increment, std::u16string_view range, std::u16string_view codeTable, std::uint32_t editStyle);
  const std::vector<CodeTableEntry>& CodeTable() const { return codeTable_; }

  unsigned Options() const { return options_; }
  void SetOption(unsigned option, bool on) { options_ = on ? (options_ | option) : (options_ & ~option); }
  unsigned Alignment() const { return alignment_; }

  // Calendar settings, kept for the window.
  void SetCalendar(bool on) { SetOption(kEditMaskCalendar, on); }
  bool CalendarOn() const { return (options_ & kEditMaskCalendar) != 0; }
  void SetCalendarAlignRight(bool right) { calendarAlignRight_ = right; }
  bool CalendarAlignRight() const { return calendarAlignRight_; }
  // Selector 0 text, 1 title text, 2 trailing text, 3 background, 4 title background; false for another selector.
  bool SetCalendarColor(int selector, std::uint32_t color);
  std::uint32_t CalendarColor(int selector) const;

  EditMaskState Save() const;
  void Restore(const EditMaskState& state);

  // The inside, opaque outside this folder.
  struct Model;

 private:
  EditMask();
  bool ApplyValueNoSideEffects(const EditMaskValue& value);

  std::unique_ptr<Model> model_;
  RegionalSettings regional_;
  int caret_ = 0;
  bool overwrite_ = false;
  bool modified_ = false;
  unsigned options_ = 0;
  unsigned alignment_ = 0;
  int spinIncrement_ = 1;
  std::u16string spinRange_;
  std::vector<CodeTableEntry> codeTable_;
  bool useCodeTable_ = false;
  bool calendarAlignRight_ = false;
  std::array<std::uint32_t, 5> calendarColors_{};
};

// The host library's doors onto the model.
std::unique_ptr<EditMask> shEditMaskCreate(const EditMaskCreateInfo& info);
// Applies a mask of a kind: 0, or -1 when the mask is refused (nothing changed).
int shEditMaskCheck(EditMask& mask, std::u16string_view maskText, EditMaskKind kind);
// Applies a display format as the mask: 0, or -1.
int shEditMaskApplyFormat(EditMask& mask, std::u16string_view format, EditMaskKind kind);
// Takes the regional settings of a named locale (empty: the profile's).
void shEditMaskSetLocale(std::u16string_view locale, EditMask& mask);
EditMaskState shEditMaskSave(const EditMask& mask);
void shEditMaskRestore(EditMask& mask, const EditMaskState& state);
// Writes a value into the mask: 0, or -1 when it does not fit.
int shEditMaskRestoreDate(EditMask& mask, const EditMaskValue& value);
// The text of a value through the mask.
std::u16string shEditMaskFormatValue(const EditMask& mask, const EditMaskValue& value);
// The text of a value through a cached mask object of a window-less column: the object is made from `info` when
// `cache` holds none (and kept there for later rows); a refused mask gives the value's neutral text.
std::u16string shEditMaskFormatThrough(std::unique_ptr<EditMask>& cache, const EditMaskCreateInfo& info,
                                       const EditMaskValue& value);
// Reads a text into a value: 0 and `value` set, or -1.
int shEditMaskParseText(const EditMask& mask, std::u16string_view text, EditMaskValue& value);
void shEditMaskReset(EditMask& mask);
void shEditMaskSpinOn(EditMask& mask);
void shEditMaskSpinOff(EditMask& mask);
int shEditMaskSetSpin(EditMask& mask, int increment, std::u16string_view range, std::u16string_view codeTable,
                      std::uint32_t editStyle);
void shEditMaskCalendarOn(EditMask& mask);
void shEditMaskCalendarOff(EditMask& mask);
void shEditMaskCalendarAlign(EditMask& mask, bool right);
int shEditMaskCalendarColor(EditMask& mask, int selector, std::uint32_t color);

}  // namespace rp::runtime
