/*
 * An RPCursor shows its cursor while it lives and puts the previous one back when destroyed, so
 * the nested scopes go Arrow, Wait, Cross, Wait, Arrow; without an argument it shows Wait.
 */
#include "engine/core/scoped_cursor.h"

#include <gtest/gtest.h>

#include "platform/window/input.h"

namespace rp {
namespace {

using platform::SystemCursor;

TEST(ScopedCursor, NestedScopesRestoreInReverseOrder) {
  platform::SetCursor(SystemCursor::Arrow);
  {
    RPCursor wait;
    EXPECT_EQ(platform::GetCursor(), SystemCursor::Wait);
    {
      RPCursor cross(SystemCursor::Cross);
      EXPECT_EQ(platform::GetCursor(), SystemCursor::Cross);
    }
    EXPECT_EQ(platform::GetCursor(), SystemCursor::Wait);
  }
  EXPECT_EQ(platform::GetCursor(), SystemCursor::Arrow);
}

}  // namespace
}  // namespace rp
