/*
 * Checks the references through which scripts reach a control, a column or a drawn object, and the
 * storage roots that tie a script's host object to an instance. rpNewObjectRef gives a handle,
 * ObjectRefRecord finds its record, and rpReleaseObjectRef ends it. The instance needs its script
 * context set first, or no reference is made. A root is found either through a window or, with an
 * empty window, through a data store's script object.
 */
#include "engine/control/object_ref.h"

#include "engine/api/engine_fixture.h"
#include "engine/gobs/object_record.h"

namespace rp::testing {
namespace {

class ObjectRefs : public EngineFixture {
 protected:
  // Never dereferenced: the references only need the instance to have a script context.
  runtime::ScriptContext* script = reinterpret_cast<runtime::ScriptContext*>(0x10);
  ScriptObjectHandle instance_ref_ = 0;
};

// The name depends on what is passed: an object gives its own name, a column number alone gives
// "#5" for 5, and neither gives "recordpane" with no flags.
TEST_F(ObjectRefs, NamesAndFlagsFollowWhatTheReferenceStandsFor) {
  RPInstance& instance = NewInstance();
  instance.script = script;
  RPObjectRecord compute;
  compute.kind = ObjectKind::Compute;
  compute.name = u"total";
  struct Case {
    RPObjectRecord* object;
    std::int16_t column;
    std::u16string name;
    std::uint16_t flags;
  };
  const Case cases[] = {
      {nullptr, 5, u"#5", static_cast<std::uint16_t>(ObjectRefFlag::Column)},
      {nullptr, 0, u"recordpane", 0},
      {&compute, 0, u"total", static_cast<std::uint16_t>(ObjectRefFlag::Compute)},
  };
  for (const Case& c : cases) {
    const ScriptObjectHandle reference = rpNewObjectRef(instance, c.object, c.column);
    const RPObjectRef* record = ObjectRefRecord(reference);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->name, c.name);
    EXPECT_EQ(record->flags, c.flags);
    EXPECT_EQ(record->instance, &instance) << "a window-less instance is named by the record";
    EXPECT_EQ(ScriptObjectClass(reference), kObjectRefClass);
    EXPECT_EQ(rpReleaseObjectRef(script, reference), 0);
    // Once released, the handle finds no record any more.
    EXPECT_EQ(ObjectRefRecord(reference), nullptr);
  }
}

// The record starts without a name. Making a reference writes the generated name into the record
// itself, so a second reference finds that name and uses it again.
TEST_F(ObjectRefs, AnUnnamedObjectKeepsItsGeneratedName) {
  RPInstance& instance = NewInstance();
  instance.script = script;
  RPObjectRecord text;
  const ScriptObjectHandle first = rpNewObjectRef(instance, &text, 0);
  const ScriptObjectHandle second = rpNewObjectRef(instance, &text, 0);
  EXPECT_FALSE(text.name.empty());
  EXPECT_EQ(ObjectRefRecord(first)->name, text.name);
  EXPECT_EQ(ObjectRefRecord(second)->name, text.name);
  rpReleaseObjectRef(script, first);
  rpReleaseObjectRef(script, second);
}

TEST_F(ObjectRefs, WithoutScriptContextThereIsNoReference) {
  RPInstance& instance = NewInstance();
  EXPECT_EQ(rpNewObjectRef(instance, nullptr, 1), 0u);
  // Releasing a handle that was never issued also gives 0, so the result does not tell whether
  // there was anything to release.
  EXPECT_EQ(rpReleaseObjectRef(script, 12345), 0);
}

TEST_F(ObjectRefs, ObjectStorageIsRootedInALiveControlOrDataStore) {
  RPInstance& windowed = NewInstance();
  const platform::Hwnd control = NewControl(windowed);
  RPObjectRef* root = rpCreateObjectStorage(control, 77, script);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->window, control);
  // A root made from a window names the window and leaves the instance null; the data store root
  // below does the reverse.
  EXPECT_EQ(root->instance, nullptr);
  EXPECT_EQ(windowed.events.hostObject, 77u);
  EXPECT_EQ(rpDestroyObjectStorage(root), 1);
  EXPECT_EQ(rpCreateObjectStorage(parent, 1, script), nullptr) << "no instance behind the window";

  RPInstance& store = NewInstance();
  store.style.Set(InstanceStyle::Windowless);
  instance_ref_ = rpNewDataStoreObject(store);
  RPObjectRef* storeRoot = rpCreateObjectStorage({}, instance_ref_, script);
  ASSERT_NE(storeRoot, nullptr);
  EXPECT_EQ(storeRoot->instance, &store);
  EXPECT_FALSE(storeRoot->window);
  EXPECT_EQ(rpDestroyObjectStorage(storeRoot), 1);
  EXPECT_EQ(rpDestroyObjectStorage(nullptr), 1);

  // A script object of another class stands for no data store.
  const ScriptObjectHandle reference = rpNewObjectRef((store.script = script, store), nullptr, 0);
  // The store was given its script context just above, so this reference is a live one and the
  // refusal rests on its class alone.
  EXPECT_EQ(rpCreateObjectStorage({}, reference, script), nullptr);
  rpReleaseObjectRef(script, reference);
  rpReleaseObjectRef(script, instance_ref_);
}

}  // namespace
}  // namespace rp::testing
