#pragma once
// Finishing a generated crosstab: compiling the syntax that the crosstab generator wrote into the new crosstab
// instance, hosting it in a hidden control window, and giving it what the syntax does not carry: the repeat marks of
// its value and subtotal objects, its row sort and sparse columns, its header values and crosstab data texts, and
// the code tables of its source columns.

#include "platform/window/window_types.h"

namespace rp {

struct RPInstance;
struct RPCrosstabBuild;
struct RPCrosstabModel;
struct RPCrosstabSyntax;

// The hidden window of the new crosstab, or the null handle (also when the instance is window-less and gets none);
// `generated` receives the new instance (adopted by the instance table) when the syntax compiled. With a model
// (a regeneration) the window is window-less when the definition is, and the code tables come from the model
// instance's matched columns. The definition loses the single-blank texts of its last header band whenever an
// instance was made.
platform::Hwnd rpCrosstabFinish(RPInstance& definition, RPCrosstabBuild& build, RPCrosstabSyntax& written,
                                const RPCrosstabModel* model, RPInstance** generated);

}  // namespace rp
