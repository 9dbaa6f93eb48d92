#pragma once
// A grid definition over the columns of an existing table, for a host that wants to show the rows of a Recordpane
// in a grid of its own columns.

#include <optional>
#include <string>

namespace rp {

namespace platform {
class Font;
}
struct RPInstance;

// A grid-style object definition with one column ("column_N", labelled with the column's name, else its database
// name) for every column of the instance's table, its retrieve source `source`, and the texts and columns in
// `font` (without one, Tahoma of 8 points). The recordpane takes the button-face colour, the texts the window-text
// colour and the columns the window's background. Nothing without a source or when generation fails.
std::optional<std::u16string> rpGridSyntaxFromColumns(RPInstance& instance, const std::u16string* source,
                                                      const platform::Font* font);

}  // namespace rp
