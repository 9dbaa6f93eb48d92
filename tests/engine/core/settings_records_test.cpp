#include <gtest/gtest.h>

#include <string>

#include "engine/api/engine_fixture.h"
#include "engine/control/engine_startup.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

using SettingsRecords = EngineFixture;

// A control window, or the set-up of a window-less object, makes every settings record that the definition
// lacks, so that the written definition then holds all eleven clauses.
TEST_F(SettingsRecords, AreMadeWhenTheObjectIsSetUp) {
  const std::int32_t behaviour = rpSetDataStoreHWndBehavior(0);
  for (const std::uint32_t style : {platform::WS_CHILD, kStyleWindowless | platform::WS_CHILD}) {
    Compiled compiled = Compile(R"(release 11.5;
recordpane(units=1)
detail(height=24)
table(column=(type=char(10) name=a dbname="t.a") retrieve="select a from t")
jsgen(publishPath="/js")
)");
    ASSERT_TRUE(compiled.instance) << compiled.error;
    RPInstance& instance = *compiled.instance;
    handles.push_back(AdoptInstance(std::move(compiled.instance)));
    EXPECT_EQ(Write(instance).find("htmlgen("), std::string::npos);
    NewControl(instance, style);
    const std::string written = Write(instance);
    for (const char* clause :
         {"htmltable(", "htmlgen(pagingMethod=0 )", "xhtmlgen(", "cssgen(", "xmlgen(", "xsltgen(",
          "jsgen(publishPath=\"/js\" )", "export.xml(", "import.xml(", "export.pdf(method=0 )", "export.xhtml("}) {
      EXPECT_NE(written.find(clause), std::string::npos) << clause << "\n" << written;
    }
  }
  rpSetDataStoreHWndBehavior(behaviour);
}

}  // namespace
}  // namespace rp::testing
