#pragma once
// Printing a window-less object that has no window: a hidden copy of the object and its rows gets a control
// window of its own, prints, hands its host events to the owner's host, and is destroyed again.

#include <cstdint>
#include <string>

namespace rp {

namespace platform {
class DeviceContext;
}
class RPRecordpane;
struct RPInstance;

// The window property of the copy's window that names the owning instance while the copy prints.
inline constexpr char16_t kPrintProxyOwnerProperty[] = u"OwnerRecordpaneOfPrintProxy";

// Compiles the object's current syntax into a copy, gives it a window and the rows of the three buffers through
// the object's state image (statuses, originals and the rows of its children included), and prints it into the PDF
// file `path`. Answers the print's result (1), or -1 when the copy does not compile, the state image cannot be made
// or read, the copy gets no window or has no presentation, or the print fails. The copy's window is destroyed first,
// then the copy is freed, also on failure.
// The copy takes the owner's print settings too.
int rpPrintThroughProxy(RPRecordpane& presentation, const std::string& path);
// The same, printed to paper as rpPrint does (`cancelDialog`, `callerDc`; no print dialog): 0 when the job
// completed, -1 when it failed, and 0 as well when the copy cannot be made.
int rpPrintThroughProxy(RPRecordpane& presentation, bool cancelDialog, platform::DeviceContext* callerDc);

// Prints the instance into the PDF file `path`, with the print dialog first when it has a window: -1 for the
// child of a nested report (its parent prints it); a window-less instance without a window prints through a
// proxy copy (rpPrintThroughProxy). Answers the print's result.
int rpPrintOrProxy(RPInstance& instance, const std::string& path);

// The copy's host event callback: hands an event of the copy `window` to the owner's callback, with the owner's
// window and host values, after copying the copy's event arguments into the owner, and gives the owner's answer
// back to the copy. Nothing for a window that is not a live copy with an owner.
void rpPrintProxyEventForwarder(std::uint64_t window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                void* scriptContext, std::uintptr_t hostObject);

}  // namespace rp
