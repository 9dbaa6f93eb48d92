#pragma once
// Registering object records by name while a compile runs.

namespace rp {

struct RPCompileContext;
struct RPObjectRecord;

// When the compile registers names and the record has one: lower-cases the name in place, enters the record in the
// compile's name table (a later record of the same name takes the entry) and counts it in the instance.
void rpRegisterObjectName(RPCompileContext& context, RPObjectRecord& record);

}  // namespace rp
