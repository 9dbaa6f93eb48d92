#pragma once
// The header texts of a generated crosstab above its column labels: in the first header band the value's label and
// the column fields' labels, in the band of each column level the header values over the columns they head (one
// text over every run of columns with the same values), and beside them the labels of the subtotal and grand-total
// columns.

namespace rp {

struct RPInstance;
struct RPCrosstabBuild;
struct RPCrosstabSyntax;

// Adds the header texts to `generated`, whose last header band holds one label text per grid column; a complex
// column field is labelled with an object name that is free in `definition`.
void rpCrosstabAddHeaderTexts(RPInstance& generated, RPInstance& definition, const RPCrosstabBuild& build,
                              const RPCrosstabSyntax& written);

}  // namespace rp
