#pragma once
// Bringing the nested children of an instance up to date with its layout before its output is painted.

namespace rp {

struct RPInstance;

// Before painting or printing: every nested child (but graphs and OLE objects) takes its parent's printing and
// print-preview bits and is measured for the parent row it stands for; the instance's maxObjectRight widens to the
// right edge of the widest child, so that what a child shows right of its report object is printed on the sheets
// across. Does nothing unless the detail band holds a report object and an object with a constant x above 0; when
// no child gives a width, maxObjectRight keeps its value.
void rpSyncNestedReports(RPInstance& instance);

}  // namespace rp
