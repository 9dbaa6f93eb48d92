/*
 * Checks the two text comparators and the detaching of a shared attribute value. A comparison
 * gives an order and a flag that tells whether a null text took part. Detaching works on the
 * caller's reference: it may point that reference at a new object while the old one goes on
 * serving its other owners.
 */
#include <gtest/gtest.h>

#include "engine/core/attr_value_detach.h"
#include "engine/core/string_value_comparators.h"

namespace rp {
namespace {

using runtime::ValueComparison;

TEST(StringValueComparators, NullTextRefsAreMissing) {
  const TextRef lowerB(u"b");
  const TextRef upperB(u"B");
  EXPECT_EQ(rpCompareStringValue(lowerB, upperB), (ValueComparison{-1, false}));  // letters, then lower case first
  // The binary order goes by code unit: b is 0x62 and B is 0x42, so the sign is the reverse of the
  // one above.
  EXPECT_EQ(rpCompareStringValueBinary(lowerB, upperB), (ValueComparison{1, false}));
  // Null sorts before empty text, and one null side is enough to set the flag.
  EXPECT_EQ(rpCompareStringValue(TextRef(), TextRef(u"")), (ValueComparison{-1, true}));
  EXPECT_EQ(rpCompareStringValueBinary(TextRef(u""), TextRef()), (ValueComparison{1, true}));
  EXPECT_EQ(rpCompareStringValue(TextRef(), TextRef()), (ValueComparison{0, true}));
  EXPECT_EQ(rpCompareStringValue(TextRef(u"a"), TextRef(u"a")), (ValueComparison{0, false}));
}

TEST(AttrValueDetach, ASharedValueGetsAPrivateConstantCopy) {
  auto shared = std::make_shared<RPAttrValue>(36);
  shared->source = u"12\tif(a > 1, 20, 12)";
  shared->expression = std::make_unique<RPExprNode>(24);
  shared->evaluate = true;
  shared->shared = true;
  shared->shareKey = 7;
  shared->constantLong = 12;
  shared->lastLong = 20;
  shared->lastText = TextRef(u"20");
  AttrRef attribute = shared;
  // The local variable still owns the first object, so the call must swap the reference to a copy.
  // The copy drops the expression but keeps the last value 20 beside the constant 12.
  rpAttrValueDetach(attribute, UnitKind::Vertical);
  ASSERT_NE(attribute, shared);
  EXPECT_EQ(attribute->opcode, 36);
  EXPECT_EQ(attribute->source, shared->source);
  EXPECT_EQ(attribute->expression, nullptr);  // constant
  EXPECT_FALSE(attribute->shared);
  EXPECT_FALSE(attribute->evaluate);
  EXPECT_EQ(attribute->shareKey, 0);
  EXPECT_EQ(attribute->constantLong, 12);
  EXPECT_EQ(attribute->lastLong, 20);
  EXPECT_EQ(attribute->lastText.View(), u"20");
  EXPECT_EQ(attribute->unitKind, UnitKind::Vertical);
  EXPECT_NE(shared->expression, nullptr);  // the other owners keep theirs
  EXPECT_EQ(shared->unitKind, UnitKind::None);

  // With a single owner and no shared mark the object itself is kept.
  AttrRef own = std::make_shared<RPAttrValue>(36);
  const RPAttrValue* before = own.get();
  rpAttrValueDetach(own, UnitKind::Horizontal);
  EXPECT_EQ(own.get(), before);
  AttrRef none;
  rpAttrValueDetach(none, UnitKind::Horizontal);
  EXPECT_EQ(none, nullptr);
}

}  // namespace
}  // namespace rp
