/*
 * Turns one number into text in three dependent steps, loading the format text, preparing it and
 * formatting with it; failure at any step, formatting included, gives nothing instead of a partly
 * filled string.
 */
#include "engine/graph/general_number.h"

#include "runtime/format/format_calls.h"
#include "runtime/text/string_table.h"

namespace rp {

std::optional<std::u16string> bgrFormatGeneralNumber(double value, int limit) {
  const auto text = runtime::StringTableText(runtime::string_id::kGeneral5191);
  if (!text) return std::nullopt;
  runtime::DisplayFormat format;
  if (runtime::shPrepareNumberFormat(format, *text) != runtime::kFormatPrepared) return std::nullopt;
  std::u16string result;
  if (runtime::shFormatNumber(result, limit, format, value, 0) == runtime::kFormatFailed) return std::nullopt;
  return result;
}

}  // namespace rp
