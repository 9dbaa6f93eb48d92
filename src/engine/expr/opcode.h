#pragma once
// The opcodes of compiled expressions, 0 to 339. The numbers are stored in the compiled form: never renumber one.
// Typed variants follow their untyped code as the compiler picks them (a string compare is 6 to 11, not 0 to 5).

#include <cstdint>

namespace rp::op {

using Opcode = std::int16_t;

// Comparisons: "<", "<=", "<>", "=", ">", ">=" in this order within each family.
inline constexpr Opcode kLessNumber = 0, kLessEqualNumber = 1, kNotEqualNumber = 2, kEqualNumber = 3,
                        kGreaterNumber = 4, kGreaterEqualNumber = 5;
inline constexpr Opcode kLessString = 6, kLessEqualString = 7, kNotEqualString = 8, kEqualString = 9,
                        kGreaterString = 10, kGreaterEqualString = 11;
inline constexpr Opcode kLessTime = 12, kLessEqualTime = 13, kNotEqualTime = 14, kEqualTime = 15, kGreaterTime = 16,
                        kGreaterEqualTime = 17;
inline constexpr Opcode kLessDateTime = 18, kLessEqualDateTime = 19, kNotEqualDateTime = 20, kEqualDateTime = 21,
                        kGreaterDateTime = 22, kGreaterEqualDateTime = 23;
inline constexpr Opcode kStringFamilyOffset = 6, kTimeFamilyOffset = 12, kDateTimeFamilyOffset = 18;

// Column references and literals.
inline constexpr Opcode kColumnNumber = 24, kColumnString = 25, kColumnDate = 26, kColumnTime = 27,
                        kColumnDateTime = 28;
inline constexpr Opcode kLiteralNumber = 29, kLiteralString = 30, kLiteralDate = 31, kLiteralTime = 32,
                        kLiteralDateTime = 33;

// Value holders.
inline constexpr Opcode kHolderBoolean = 34, kHolderNumber = 35, kHolderWhole = 36, kHolderString = 37,
                        kHolderString2 = 38, kHolderDate = 39, kHolderTime = 40, kHolderDateTime = 41,
                        kHolderBitmap = 42, kHolderName = 43;

// Logic and arithmetic of numbers.
inline constexpr Opcode kAnd = 44, kOr = 45, kNot = 46, kNegate = 47, kMultiply = 48, kAdd = 49, kSubtract = 50,
                        kDivide = 51;

// Aggregates.
inline constexpr Opcode kPercent = 52, kSum = 53, kAvg = 54, kCount = 55, kCountString = 56, kCountDateTime = 57,
                        kCountTime = 58, kCumSum = 59, kCumCount = 60, kCumAvg = 61, kCumPct = 62, kCumMax = 63;
inline constexpr Opcode kReserved64 = 64, kReserved65 = 65, kReserved66 = 66;
inline constexpr Opcode kCumMin = 67;
inline constexpr Opcode kReserved68 = 68, kReserved69 = 69, kReserved70 = 70;
inline constexpr Opcode kFirst = 71, kFirstString = 72, kFirstDateTime = 73, kFirstTime = 74;
inline constexpr Opcode kLast = 75, kLastString = 76, kLastDateTime = 77, kLastTime = 78;
inline constexpr Opcode kPrevious = 79;
inline constexpr Opcode kReserved80 = 80, kReserved81 = 81, kReserved82 = 82;
inline constexpr Opcode kMax = 83, kMaxString = 84, kMaxDateTime = 85, kMaxTime = 86;
inline constexpr Opcode kMin = 87, kMinString = 88, kMinDateTime = 89, kMinTime = 90;
inline constexpr Opcode kAggregateRef = 91;

// Built-in functions.
inline constexpr Opcode kAsc = 92, kChar = 93, kConcat = 94, kFill = 95, kLeft = 96, kLen = 97, kLower = 98,
                        kLeftTrim = 99, kMid = 100, kPos = 101, kReplace = 102, kRight = 103, kRightTrim = 104,
                        kSpace = 105, kTrim = 106, kUpper = 107;
inline constexpr Opcode kCeiling = 108, kCos = 109, kExp = 110, kFact = 111, kInt = 112, kLog = 113, kLogTen = 114,
                        kMod = 115, kPi = 116, kRand = 117, kRound = 118, kSign = 119, kSin = 120, kSqrt = 121,
                        kTan = 122, kTruncate = 123;
inline constexpr Opcode kDay = 124, kDayNumber = 125, kDaysAfter = 126, kDayName = 127, kMonth = 128,
                        kRelativeDate = 129, kToday = 130, kYear = 131, kHour = 132, kMinute = 133, kNow = 134,
                        kRelativeTime = 135, kSecond = 136, kSecondsAfter = 137, kAbs = 138;
inline constexpr Opcode kStringOfNumber = 139, kStringOfDateTime = 140, kStringOfTime = 141, kNumber = 142;
inline constexpr Opcode kIfNumber = 143, kIfString = 144, kIfBitmap = 145;
inline constexpr Opcode kMatch = 146, kGetText = 147, kGetRow = 148, kIsNumber = 149, kIsTime = 150, kIsNull = 151,
                        kIsNullString = 152, kIsNullDateTime = 153, kIsDate = 154;
inline constexpr Opcode kReserved155 = 155;
inline constexpr Opcode kIsSelected = 156, kProfileString = 157, kProfileInt = 158, kPower = 159;
inline constexpr Opcode kDateOfString = 160, kDateTimeOfString = 161, kTimeOfString = 162, kLong = 163, kReal = 164,
                        kInteger = 165, kBitmap = 166;
inline constexpr Opcode kReserved167 = 167;
inline constexpr Opcode kPage = 168, kPageCount = 169, kCumSumRef = 170;
inline constexpr Opcode kStDev = 171, kStDevP = 172, kVar = 173, kVarP = 174;
inline constexpr Opcode kAnyKind = 175;  // reserved: "not found", and the request for a holder of any kind
inline constexpr Opcode kDateOfDateTime = 176, kDateOfParts = 177, kTimeOfDateTime = 178, kDateTimeOfParts = 179,
                        kStringOfString = 180, kDescribe = 181;
inline constexpr Opcode kExpressionList = 182;
inline constexpr Opcode kUserString = 183, kUserDateTime = 184, kUserNumber = 185, kUserBoolean = 186, kUserTime = 187;
inline constexpr Opcode kWordCap = 188, kLookupDisplay = 189, kRowCount = 190;

// Crosstab functions: short forms (one number) and long forms (two numbers and a text).
inline constexpr Opcode kCrosstabSum = 191, kCrosstabAvg = 192, kCrosstabCount = 193, kCrosstabMin = 194,
                        kCrosstabMinString = 195, kCrosstabMinDateTime = 196, kCrosstabMinTime = 197,
                        kCrosstabMax = 198, kCrosstabMaxString = 199, kCrosstabMaxDateTime = 200,
                        kCrosstabMaxTime = 201;
inline constexpr Opcode kIfDateTime = 202, kIfTime = 203;
inline constexpr Opcode kComputeNumber = 204, kComputeString = 205, kComputeDateTime = 206, kComputeTime = 207;
inline constexpr Opcode kRowHeight = 208;
inline constexpr Opcode kLarge = 209, kLargeString = 210, kLargeDateTime = 211, kLargeTime = 212;
inline constexpr Opcode kSmall = 213, kSmallString = 214, kSmallDateTime = 215, kSmallTime = 216;
inline constexpr Opcode kMedian = 217, kMode = 218;

// Column sort keys: holders over a plain column reference, retyped by the table's sort set-up.
inline constexpr Opcode kSortKeyNumber = 219, kSortKeyString = 220, kSortKeyDateTime = 221, kSortKeyDate = 222,
                        kSortKeyTime = 223, kSortKeyDecimal = 224, kSortKeyLong = 225, kSortKeyReal = 226,
                        kSortKeyULong = 227;

inline constexpr Opcode kCrosstabSumLong = 228, kCrosstabAvgLong = 229, kCrosstabCountLong = 230,
                        kCrosstabMinLong = 231, kCrosstabMinStringLong = 232, kCrosstabMinDateTimeLong = 233,
                        kCrosstabMinTimeLong = 234, kCrosstabMaxLong = 235, kCrosstabMaxStringLong = 236,
                        kCrosstabMaxDateTimeLong = 237, kCrosstabMaxTimeLong = 238;

// Retrieval-argument references.
inline constexpr Opcode kArgumentNumber = 239, kArgumentString = 240, kArgumentDateTime = 241, kArgumentTime = 242;

inline constexpr Opcode kPageAcross = 243, kPageCountAcross = 244, kIsRowModified = 245, kIsRowNew = 246;
inline constexpr Opcode kHolderUntyped = 247;
inline constexpr Opcode kLike = 248, kInNumber = 249, kValueList = 250, kInString = 251, kInDateTime = 252,
                        kInTime = 253;
inline constexpr Opcode kBetweenNumber = 254, kBetweenString = 255, kBetweenDateTime = 256, kBetweenTime = 257;
inline constexpr Opcode kCaseNumber = 258, kCaseString = 259, kCaseDateTime = 260, kCaseTime = 261;
inline constexpr Opcode kCaseRange = 262, kCaseIsEqual = 263, kCaseIsGreaterEqual = 264, kCaseIsGreater = 265,
                        kCaseIsLessEqual = 266, kCaseIsLess = 267, kCaseIsNotEqual = 268;
inline constexpr Opcode kRgb = 269, kCurrentRow = 270, kEqualStringColumnLiteral = 271, kLastPos = 272, kAtan = 273,
                        kAsin = 274, kAcos = 275, kPageAbs = 276;
inline constexpr Opcode kLenA = 277, kFillA = 278, kLeftA = 279, kRightA = 280, kMidA = 281, kPosA = 282,
                        kReplaceA = 283;
inline constexpr Opcode kDec = 284, kColumnDecimal = 285;
inline constexpr Opcode kLessDecimal = 286, kLessEqualDecimal = 287, kNotEqualDecimal = 288, kEqualDecimal = 289,
                        kGreaterDecimal = 290, kGreaterEqualDecimal = 291;
inline constexpr Opcode kDecimalFamilyOffset = 286;
inline constexpr Opcode kNegateDecimal = 292, kMultiplyDecimal = 293, kAddDecimal = 294, kSubtractDecimal = 295,
                        kDivideDecimal = 296;
inline constexpr Opcode kCharA = 297, kAscA = 298;
inline constexpr Opcode kHolderDecimal = 299;
inline constexpr Opcode kSumDecimal = 300, kComputeDecimal = 301, kAvgDecimal = 302, kCumSumDecimal = 303;
inline constexpr Opcode kReserved304 = 304, kReserved305 = 305;
inline constexpr Opcode kVarDecimal = 306, kVarPDecimal = 307, kModeDecimal = 308, kMedianDecimal = 309,
                        kAbsDecimal = 310;
inline constexpr Opcode kCrosstabMaxDec = 311, kCrosstabMinDec = 312, kCrosstabSumDec = 313, kCrosstabAvgDec = 314;
inline constexpr Opcode kMaxDecimal = 315, kMinDecimal = 316, kCaseDecimal = 317, kIfDecimal = 318, kLargeDecimal = 319,
                        kLastDecimal = 320, kSmallDecimal = 321;
inline constexpr Opcode kReserved322 = 322;
inline constexpr Opcode kCumSumDecimalRef = 323, kModDecimal = 324, kCountDecimal = 325, kFirstDecimal = 326;
inline constexpr Opcode kCrosstabSumDecLong = 327, kCrosstabAvgDecLong = 328, kCrosstabMinDecLong = 329,
                        kCrosstabMaxDecLong = 330;
inline constexpr Opcode kArgumentDecimal = 331, kStringOfDecimal = 332, kInDecimal = 333, kBetweenDecimal = 334,
                        kLiteralDecimal = 335, kAggregateRefDecimal = 336, kUserDecimal = 337, kIsExpanded = 338,
                        kStripRtf = 339;

inline constexpr Opcode kFirstOpcode = 0;
inline constexpr Opcode kLastOpcode = 339;
inline constexpr int kOpcodeCount = 340;

constexpr bool IsValid(int opcode) {
  return opcode >= kFirstOpcode && opcode <= kLastOpcode;
}

}  // namespace rp::op
