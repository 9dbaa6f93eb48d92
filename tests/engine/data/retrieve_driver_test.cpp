/*
 * Checks which retrieve driver a compiled definition gets, what the drivers answer when they have
 * nothing to work with, and when compiling asks the web service library to generate assemblies.
 * Most tests wrap a source clause in a one-column table, compile it and look at the resulting
 * instance. The generation tests put a recording library behind the global loader and switch the
 * setting through a temporary settings file, so both have to be restored after each test. The last
 * test covers the texts that describe a web service and a procedure.
 */
#include "engine/data/retrieve_driver.h"

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/retrieve_dbi_sql.h"
#include "engine/data/table.h"
#include "engine/data/web_service_helper.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/settings/settings.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::Compile;

std::string Definition(std::string_view source) {
  return "release 11.5;\ntable(column=(type=long name=a dbname=\"a\") " + std::string(source) + ")";
}

TEST(RetrieveDriver, ChosenBySourceKind) {
  // No source clause gives no driver at all, while an unbound source still gets the SQL driver.
  const std::pair<std::string_view, std::optional<RetrieveDriverKind>> cases[] = {
      {"", std::nullopt},
      {"retrieve=\"select a from t\"", RetrieveDriverKind::Sql},
      {"unbound=\"yes\"", RetrieveDriverKind::Sql},
      {"procedure=\"1 execute p\"", RetrieveDriverKind::Procedure},
      {"webservice=(method=\"m\" assembly=\"a.dll\")", RetrieveDriverKind::WebService},
  };
  for (const auto& [source, kind] : cases) {
    auto compiled = Compile(Definition(source));
    ASSERT_TRUE(compiled.instance) << compiled.error << "\n" << source;
    const RPRetrieveBase* driver = compiled.instance->presentation->Table()->Driver();
    // Compares presence first, so that the case without a driver ends here and the pointer is used
    // only when there is one.
    ASSERT_EQ(driver != nullptr, kind.has_value()) << source;
    if (driver != nullptr) {
      EXPECT_EQ(driver->GetKind(), *kind) << source;
      EXPECT_EQ(&driver->Table(), compiled.instance->table.get());
    }
  }
}

TEST(RetrieveDriver, UnbuiltOperationsFailHonestly) {
  auto compiled = Compile(Definition("retrieve=\"select a from t\""));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPRetrieveBase& driver = *instance.presentation->Table()->Driver();
  EXPECT_EQ(driver.Connect(instance), -1);  // no transaction
  EXPECT_FALSE(instance.table->lastDbErrorText.empty());
  EXPECT_EQ(driver.Retrieve(instance, nullptr, false, false, false), 0);
  EXPECT_EQ(driver.FetchMore(instance, false), 0);  // no cursor open
  // Set by hand because no retrieve opened a cursor. Closing must clear the flag even then, or the
  // table would go on looking busy.
  instance.table->flags.Set(TableFlag::Retrieving);
  driver.CloseCursor(instance);
  EXPECT_FALSE(instance.table->flags.Has(TableFlag::Retrieving));

  auto service = Compile(Definition("webservice=(method=\"m\")"));
  ASSERT_TRUE(service.instance) << service.error;
  RPRetrieveBase& ws = *service.instance->presentation->Table()->Driver();
  EXPECT_EQ(ws.Connect(*service.instance), -17);
  // With nothing to fetch the web service driver reports a failure, where the SQL driver above
  // answers 0.
  EXPECT_EQ(ws.FetchMore(*service.instance, true), -1);
}

// A helper library that records what it was asked.
struct Calls {
  std::vector<std::u16string> log;
};

// The code under test owns the library and may destroy it before the test looks, so the log lives
// outside, in the fixture's Calls. Every logged step answers 0, which lets generation run on to
// its end.
class FakeLibrary : public RPWebServiceLibrary {
 public:
  explicit FakeLibrary(Calls& calls) : calls_(calls) {}
  int Init(std::u16string_view) override { return Log(u"init"); }
  int SetWSDLLocation(std::u16string_view location) override { return Log(u"wsdl " + std::u16string(location)); }
  int GenerateCode(std::u16string_view assembly, int) override { return Log(u"gen " + std::u16string(assembly)); }
  void Uninit() override { Log(u"uninit"); }
  std::u16string LastError() override { return u"failed"; }

 private:
  int Log(std::u16string entry) {
    calls_.log.push_back(std::move(entry));
    return 0;
  }
  Calls& calls_;
};

class Generation : public ::testing::Test {
 protected:
  void SetUp() override {
    // The loader is global and captures this fixture, so TearDown has to replace it before the
    // fixture is destroyed.
    rpSetWebServiceLibraryLoader([this](bool) { return std::make_unique<FakeLibrary>(calls_); });
  }
  void TearDown() override {
    rpSetWebServiceLibraryLoader({});
    ::unsetenv(runtime::kSettingsFileVariable);
    runtime::ReloadSettings();
  }
  void Setting(std::string_view value) {
    ASSERT_TRUE(runtime::WriteFileAtomically(
        path_, "[Record Pane]\nGenerateWSAssembliesOnCompile=" + std::string(value) + "\n"));
    ::setenv(runtime::kSettingsFileVariable, path_.c_str(), 1);
    // The settings are read again only on request; without this the value of the previous call
    // would still apply. TearDown reloads after clearing the variable for the same reason.
    runtime::ReloadSettings();
  }
  Calls calls_;
  // Must stay declared before path_, whose initializer reads the directory's path.
  std::optional<runtime::TempDirectory> dir_ = runtime::TempDirectory::Create();
  std::string path_ = dir_->Path() + "/settings.ini";
};

constexpr std::string_view kService =
    "webservice=(wsdl=\"http://h/s?wsdl\" assembly=\"svc.dll\" method=\"m\") "
    "update.method.type=WS update.webservice=(wsdl=\"http://h/u\" assembly=\"upd.dll\" method=\"u\")";

TEST_F(Generation, OnlyWhenTheSettingIsYes) {
  // The value has to match as a whole: "Yes1" begins with yes and still counts as off. Case does
  // not matter, as "yes" here and "YES" in the next test both switch generation on.
  for (std::string_view off : {"", "no", "Yes1"}) {
    Setting(off);
    ASSERT_TRUE(Compile(Definition(kService)).instance);
    EXPECT_TRUE(calls_.log.empty()) << off;
  }
  Setting("yes");
  ASSERT_TRUE(Compile(Definition(kService)).instance);
  // One init and one uninit enclose both services, the retrieve's first and then the update's,
  // each giving its location before its assembly.
  const std::vector<std::u16string> expected = {
      u"init", u"wsdl http://h/s?wsdl", u"gen svc.dll", u"wsdl http://h/u", u"gen upd.dll", u"uninit"};
  EXPECT_EQ(calls_.log, expected);
}

TEST_F(Generation, NeverTakesTheAssemblyNameAsAPath) {
  Setting("YES");
  for (std::string_view name : {"../evil.dll", "/tmp/evil.dll", "a\\\\b.dll", "..", ""}) {
    calls_.log.clear();
    const std::string source = "webservice=(wsdl=\"http://h/s\" assembly=\"" + std::string(name) + "\" method=\"m\")";
    auto compiled = Compile(Definition(source));
    ASSERT_TRUE(compiled.instance) << compiled.error << "\n" << source;  // a failed generation is no compile error
    // Only a generate call is ruled out; the library may still have been started or given the
    // location. Searching from position 0 tests for the prefix alone.
    for (const auto& call : calls_.log) {
      EXPECT_NE(call.rfind(u"gen ", 0), 0u) << name;
    }
  }
  // The counterpart to the refused names: dots inside a name are fine, so the check does more than
  // look for a dot.
  EXPECT_TRUE(rpIsPlainAssemblyName(u"svc.v2.dll"));
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

TEST(TableTexts, WebServiceNameAndProcedureText) {
  RPWebServiceSettings settings;
  settings.nameSpace = u"ns";
  settings.className = u"Orders";
  settings.method = u"List";
  EXPECT_FALSE(RPTable::DescribeWebService(&settings));  // no assembly
  EXPECT_FALSE(RPTable::DescribeWebService(nullptr));
  settings.assembly = u"orders.dll";
  // The separator is a backslash followed by the letter t, two characters, not a tab.
  EXPECT_EQ(RPTable::DescribeWebService(&settings), u"ns.Orders\\tList");

  auto compiled = testing::Compile(
      "release 11.5;\ntable(column=(type=long name=a dbname=\"a\") procedure=\"1 execute p @x = :x, @y = :y\" "
      "arguments=((\"x\", number), (\"y\", string)))");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  // The argument marks :x and :y stay in the text as written; no values are filled in here.
  EXPECT_EQ(compiled.instance->presentation->Table()->ExpandRetrieveText(), u"1 execute p @x = :x, @y = :y");
}

}  // namespace
}  // namespace rp
