// The print dialog's request: filled from the settings and the page count, and the choices taken back.

#include "engine/paint/print_dialog_request.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/instance.h"
#include "engine/paint/windowless_rows.h"
#include "platform/print/printers.h"

namespace rp {
namespace {

// Both tests load three rows into this object, but the page count reaches rpPrintDialogRequest as
// a plain number, so counts such as 7 or -1 can be tried whatever the rows would fill.
constexpr char16_t kDefinition[] =
    uR"(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=long name=id dbname="t.id"))
column(name=id band=detail id=1 x="4" y="1" width="80" height="18")
)";

TEST(PrintDialogRequest, ThePagesRunFromOneToTheCountAndNoneWithoutPages) {
  auto instance = testing::WindowlessRows(kDefinition, 3, 400, 300);
  // Zero copies are stored so that the 1 expected below has to come from the request's lower limit
  // and not from the setting.
  instance->print.copies = 0;
  struct Case {
    std::int32_t count, from, to, lowest, highest;
  };
  // With 7 pages both pairs run from 1 to 7. A count of -1 still reaches maxPage unchanged, while
  // the other three fields are held at 0.
  for (const Case c : {Case{7, 1, 7, 1, 7}, Case{0, 0, 0, 0, 0}, Case{-1, 0, 0, 0, -1}}) {
    const RPPrintDialogRequest request = rpPrintDialogRequest(*instance, c.count);
    EXPECT_EQ(request.fromPage, c.from) << c.count;
    EXPECT_EQ(request.toPage, c.to) << c.count;
    EXPECT_EQ(request.minPage, c.lowest) << c.count;
    EXPECT_EQ(request.maxPage, c.highest) << c.count;
    EXPECT_EQ(request.copies, 1) << "at least one copy";
    EXPECT_EQ(request.selection, RPPageSelection::All);
    EXPECT_EQ(request.printerName, platform::kDefaultPrinterName);
  }
}

TEST(PrintDialogRequest, TheChoicesBecomeTheSettings) {
  struct Case {
    const char* name;
    RPPageSelection selection;
    std::u16string pages, printer, range, device;
  };
  // The from and to fields are 2 and 4 in each case: a list in pages wins over them, an empty list
  // gives "2-4", and All ignores both. Printer names match without regard to case, and an unknown
  // one leaves the device empty.
  const Case cases[] = {
      {"a list", RPPageSelection::Range, u"1,3-5", u"Recordpane PDF", u"1,3-5", u"Recordpane PDF"},
      {"from and to", RPPageSelection::Range, u"", u"recordpane pdf", u"2-4", u"Recordpane PDF"},
      {"all pages", RPPageSelection::All, u"", u"No Such Printer", u"", u""},
  };
  for (const Case& c : cases) {
    auto instance = testing::WindowlessRows(kDefinition, 3, 400, 300);
    // These old values differ from the expected results, so a field that the apply step left alone
    // would show up.
    instance->print.pageRange = u"9";
    instance->print.fileName = u"old.pdf";
    instance->state2.Clear(State2::PrintCollate);
    RPPrintDialogRequest request = rpPrintDialogRequest(*instance, 6);
    request.selection = c.selection;
    request.pages = c.pages;
    request.fromPage = 2;
    request.toPage = 4;
    request.copies = 3;
    request.orientation = 1;
    request.printerName = c.printer;
    rpApplyPrintDialogRequest(*instance, request);
    EXPECT_EQ(instance->print.pageRange, c.range) << c.name;
    EXPECT_EQ(instance->print.device, c.device) << c.name << ": the printer's name as the table has it";
    EXPECT_EQ(instance->print.copies, 3) << c.name;
    EXPECT_EQ(instance->print.orientation, 1) << c.name;
    EXPECT_TRUE(instance->state2.Has(State2::PrintCollate)) << c.name;
    EXPECT_TRUE(instance->print.fileName.empty()) << c.name;
  }
}

}  // namespace
}  // namespace rp
