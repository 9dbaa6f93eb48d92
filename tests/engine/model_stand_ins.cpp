// Stand-ins for the model records that the instance owns and that are not in the engine yet, so that the tests can
// make instances without a compile.
// TODO: remove each stand-in when its record arrives in the engine (a duplicate definition then fails the link).

#include "engine/control/recordpane_ctrl.h"
#include "engine/core/instance.h"
#include "engine/data/table_record.h"
#include "engine/gobs/object_record.h"

namespace rp {

struct RPGroupRecord {};
struct RPTreeSettings {};
struct RPLabelSettings {};
struct RPRichTextSettings {};
struct RPExprContext {};
struct RPAggregateList {};
struct RPGeneratorSettings {};
struct RPTemplateLists {};
struct RPNestedLink {};
struct RPPageTable {};
class RPGridLayout {};
class RPRecordpane {};
struct RPEditRecord {};
class RPDataBuffer {};
class RPDeleteBuffer {};
class RPFilterBuffer {};
class RPSwapFile {};
struct RPQueryCriteria {};
struct RPObjectExtension {};

RPInstance::RPInstance() = default;
RPInstance::~RPInstance() = default;
RPTableRecord::RPTableRecord() = default;
RPTableRecord::~RPTableRecord() = default;
RPObjectRecord::RPObjectRecord() = default;
RPObjectRecord::~RPObjectRecord() = default;
RPBandRecord::~RPBandRecord() = default;

}  // namespace rp
