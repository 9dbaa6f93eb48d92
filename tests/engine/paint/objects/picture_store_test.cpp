/*
 * Exercises the store that keeps one entry per animated picture, found again by object and row or
 * by timer id. The index AddAnimatedPicture returns serves both as the key for Entry and, added to
 * kAnimationTimerBase, as the timer id OnTimer takes, so it has to stay stable while entries come
 * and go.
 */
#include "engine/paint/objects/picture_store.h"

#include <gtest/gtest.h>

#include "engine/gobs/object_record.h"

namespace rp {
namespace {

TEST(PictureStore, AppendsInStepsAndKeepsIndexes) {
  RPPictureStore store;
  EXPECT_FALSE(store.HasStorage());
  std::vector<RPObjectRecord> objects(2);
  EXPECT_EQ(store.FindAnimatedPicture(&objects[0], 0), -1);
  // 256 adds fill the first capacity exactly, so the next one, index 256, makes the store grow to
  // 512.
  for (int row = 0; row < 256; ++row) {
    ASSERT_EQ(store.AddAnimatedPicture(&objects[0], row, nullptr, u"a.gif"), row);
  }
  EXPECT_EQ(store.Capacity(), 256u);
  EXPECT_EQ(store.AddAnimatedPicture(&objects[1], -1, nullptr, u"b.gif"), 256);
  EXPECT_EQ(store.Capacity(), 512u);
  EXPECT_EQ(store.FindAnimatedPicture(&objects[0], 17), 17);
  EXPECT_EQ(store.FindAnimatedPicture(&objects[1], -1), 256);
  EXPECT_EQ(store.AddAnimatedPicture(&objects[1], -1, nullptr, u"b.gif"), 256);  // found, not added again
  EXPECT_TRUE(store.Entry(256)->startTimer);
  EXPECT_FALSE(store.Entry(256)->frameDue);
  // 512 equals the capacity, one past the last index; -1 is what a failed find returns.
  EXPECT_EQ(store.Entry(512), nullptr);
  EXPECT_EQ(store.Entry(-1), nullptr);
}

TEST(PictureStore, AnEntryForAnotherFileGivesItsPictureUp) {
  RPPictureStore store;
  RPObjectRecord object;
  const int index = store.AddAnimatedPicture(&object, 3, nullptr, u"old.gif");
  store.Entry(index)->picture = std::shared_ptr<const platform::Picture>();
  // Without a picture the entry counts as not loaded.
  EXPECT_EQ(store.FindAnimatedPictureOf(&object, 3, u"old.gif"), -1);
  // The same object and row with another file name reuses the slot, so the index stays.
  EXPECT_EQ(store.AddAnimatedPicture(&object, 3, nullptr, u"new.gif"), index);
  EXPECT_EQ(store.Entry(index)->fileName, u"new.gif");
}

TEST(PictureStore, ADroppedObjectLeavesNoEntryForItsTimer) {
  RPPictureStore store;
  std::vector<RPObjectRecord> objects(2);
  const int gone = store.AddAnimatedPicture(&objects[0], -1, nullptr, u"a.gif");
  const int kept = store.AddAnimatedPicture(&objects[1], -1, nullptr, u"b.gif");
  // Dropping the first object must not shift the second one's index, or its running timer would
  // reach the wrong entry.
  store.DropObject({}, &objects[0]);
  EXPECT_EQ(store.FindAnimatedPicture(&objects[0], -1), -1);
  EXPECT_EQ(store.OnTimer({}, kAnimationTimerBase + gone), nullptr);
  EXPECT_EQ(store.OnTimer({}, kAnimationTimerBase + kept), &objects[1]);
  EXPECT_TRUE(store.Entry(kept)->frameDue);
  EXPECT_EQ(store.OnTimer({}, 1), nullptr);  // the object's own timer, not an entry's
  EXPECT_EQ(store.OnTimer({}, kAnimationTimerBase + 99), nullptr);
}

}  // namespace
}  // namespace rp
