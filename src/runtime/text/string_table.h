#pragma once
// The engine's string table: every message, caption and text piece that the engine loads by id, in US English.
// Ids are fixed; each has a named constant in `string_id`. Texts may hold the placeholders "%s", "%d" and "%ld"
// that MessageText (runtime/text/message_text.h) fills in.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace rp::runtime {

namespace string_id {
inline constexpr std::uint16_t kGroupLevelSpecifiedIsNotValid = 3;
inline constexpr std::uint16_t kExpressionIsNotValid8 = 8;
inline constexpr std::uint16_t kExpressionCannotContainAnAggregateFunction = 9;
inline constexpr std::uint16_t kOpenParenExpectedAfterFunctionName = 11;
inline constexpr std::uint16_t kIfBranchesMustBeSameType = 12;
inline constexpr std::uint16_t kCloseParenExpectedAfterFunction = 13;
inline constexpr std::uint16_t kInvalidArgumentToFunction = 14;
inline constexpr std::uint16_t kInternalErrorStackImproperlyMaintained = 15;
inline constexpr std::uint16_t kExpressionIsNotValid17 = 17;
inline constexpr std::uint16_t kMissingClosingParenthesis = 18;
inline constexpr std::uint16_t kInternalErrorOperandStackUnderflow = 19;
inline constexpr std::uint16_t kInternalErrorOperatorStackUnderflow = 20;
inline constexpr std::uint16_t kInternalErrorPrecedenceDoesNotSupportOperator = 21;
inline constexpr std::uint16_t kCommaMissing = 22;
inline constexpr std::uint16_t kExpectingTRUEFALSEExpression = 23;
inline constexpr std::uint16_t kExpectingDATETIMEExpression = 24;
inline constexpr std::uint16_t kExpectingNUMBERExpression = 25;
inline constexpr std::uint16_t kExpectingSTRINGExpression = 26;
inline constexpr std::uint16_t kExpectingTIMEExpression = 27;
inline constexpr std::uint16_t kExpectingBITMAPExpression = 29;
inline constexpr std::uint16_t kColumnNumberIsNotValid = 31;
inline constexpr std::uint16_t kValuesMustBeProvided = 33;
inline constexpr std::uint16_t kValueRequiredForThisItem = 34;
inline constexpr std::uint16_t kNestedAggregate = 35;
inline constexpr std::uint16_t kCrosstabIsNotAllowedWithThePercent = 36;
inline constexpr std::uint16_t kCannotApplyCriteria = 37;
inline constexpr std::uint16_t kCannotRecreateBaseEnvironment = 38;
inline constexpr std::uint16_t kNestArgumentsAreIncorrectlySpecified = 39;
inline constexpr std::uint16_t kHeightOfBandsExceedsPageIncreasePaper = 40;
inline constexpr std::uint16_t kSelectError = 48;
inline constexpr std::uint16_t kSelectErrorColumnListsDoNotMatch = 49;
inline constexpr std::uint16_t kCannotConnect = 50;
inline constexpr std::uint16_t kNoChangesMadeToDatabase = 55;
inline constexpr std::uint16_t kColumnTypeNeedsEmbeddedSql = 57;
inline constexpr std::uint16_t kMessageAndSqlText = 58;
inline constexpr std::uint16_t kItemDoesNotPassTheValidationTest = 62;
inline constexpr std::uint16_t kSortStatementIsInvalid = 66;
inline constexpr std::uint16_t kArgumentsForSelectAreInvalidOrIncomplete = 68;
inline constexpr std::uint16_t kTransactionNotAvailable = 81;
inline constexpr std::uint16_t kPleaseSupplyArgumentWithAValue = 83;
inline constexpr std::uint16_t kExpectingRetrievalArgumentsButGot = 85;
inline constexpr std::uint16_t kRetrieveArgumentDoesNotMatchExpectedType = 86;
inline constexpr std::uint16_t kRecordpaneDoesNotHaveUPDATECapability = 87;
inline constexpr std::uint16_t kRowChangedBetweenRetrieveAndUpdate = 88;
inline constexpr std::uint16_t kKeyIsNotUnique = 89;
inline constexpr std::uint16_t kCannotGenerateRecordpaneWithMoreThanColumns = 92;
inline constexpr std::uint16_t kLineColumnIncorrectSyntax = 93;
inline constexpr std::uint16_t kItemValidationErrorOnIMPORTContinueIMPORT = 95;
inline constexpr std::uint16_t kExpressionDoesNotEvaluateToTrueFalse = 96;
inline constexpr std::uint16_t kStyleStringIsNotValid = 98;
inline constexpr std::uint16_t kRowChangedBetweenRetrieveAndReselect = 99;
inline constexpr std::uint16_t kPleaseRefreshYourCrosstabDefinition = 100;
inline constexpr std::uint16_t kSpecifiedCriterionIsInvalid = 101;
inline constexpr std::uint16_t kWarningCrosstabCanHoldOnlyUpTo = 102;
inline constexpr std::uint16_t kEmptyStringIsNotAValidSQL = 103;
inline constexpr std::uint16_t kRecordpaneSyntaxHasIncorrectReleaseNumber = 104;
inline constexpr std::uint16_t kCrosstabNestedReportHasArguments = 105;
inline constexpr std::uint16_t kRTFReportCannotBeUsedAsA = 106;
inline constexpr std::uint16_t kDetectedRecursionOfTheNestedReport = 107;
inline constexpr std::uint16_t kLoadOfTheNestedReportFailed = 108;
inline constexpr std::uint16_t kExpressionTypesMustMatch = 109;
inline constexpr std::uint16_t kNoDELETECriterionHasBeenSpecifiedFor = 111;
inline constexpr std::uint16_t kRecordpaneError130 = 130;
inline constexpr std::uint16_t kXMLWebRecordpaneError = 133;
inline constexpr std::uint16_t kXmlServiceNotInitialized = 134;
inline constexpr std::uint16_t kResourceBaseOrPublishPathNotSpecified = 135;
inline constexpr std::uint16_t kUnknownDOMExceptionAppendingXHTMLElement = 136;
inline constexpr std::uint16_t kUnknownDOMExceptionAppendingCDATASection = 137;
inline constexpr std::uint16_t kUnknownDOMExceptionAppendingCSSStyleRule = 138;
inline constexpr std::uint16_t kErrorPublishingJavaScriptFile = 141;
inline constexpr std::uint16_t kUnknownDOMExceptionAscendingTree = 142;
inline constexpr std::uint16_t kUserFunctionWasNotFound = 144;
inline constexpr std::uint16_t kDatabaseError = 146;
inline constexpr std::uint16_t kPreparingPageOf = 147;
inline constexpr std::uint16_t kRecordpaneError159 = 159;
inline constexpr std::uint16_t kFilterIsOK = 160;
inline constexpr std::uint16_t kRecordpane = 161;
inline constexpr std::uint16_t kSelectImportFile162 = 162;
inline constexpr std::uint16_t kPreparingPageOfCopy = 163;
inline constexpr std::uint16_t kExpressionIsOK = 166;
inline constexpr std::uint16_t kNULLExpressionIsNotValid = 167;
inline constexpr std::uint16_t kCalculatingCrosstabColumns = 168;
inline constexpr std::uint16_t kCalculatingCrosstabRows = 169;
inline constexpr std::uint16_t kPopulatingCrosstab = 170;
inline constexpr std::uint16_t kReadingData = 172;
inline constexpr std::uint16_t kReady = 173;
inline constexpr std::uint16_t kPage = 275;
inline constexpr std::uint16_t kAscending = 281;
inline constexpr std::uint16_t kNotSorted = 283;
inline constexpr std::uint16_t kError = 284;
inline constexpr std::uint16_t kAuto = 1005;
inline constexpr std::uint16_t kGeneral1006 = 1006;
inline constexpr std::uint16_t kNone = 1008;
inline constexpr std::uint16_t kGraphExpressionTitlePrefix = 1013;
inline constexpr std::uint16_t kErrorLoadingLibrary = 1014;
inline constexpr std::uint16_t kLibraryLoad = 1015;
inline constexpr std::uint16_t kGapMustBeAWholePercentage = 1201;
inline constexpr std::uint16_t kOverlapMustBeAWholePercentage = 1202;
inline constexpr std::uint16_t kDepthMustBeAWholeNumberBetween = 1203;
inline constexpr std::uint16_t kMinimumValueMustBeAValidValue = 1205;
inline constexpr std::uint16_t kMaximumValueMustBeAValidValue = 1206;
inline constexpr std::uint16_t kExpressionIsNotValidColon = 1207;
inline constexpr std::uint16_t kSaveGraphDataAs = 1500;
inline constexpr std::uint16_t kGraphPartGraph = 1600;
inline constexpr std::uint16_t kGraphPartSeries = 1601;
inline constexpr std::uint16_t kGraphPartItem = 1602;
inline constexpr std::uint16_t kGraphPartCategory = 1603;
inline constexpr std::uint16_t kGraphPartTitle = 1604;
inline constexpr std::uint16_t kGraphPartSeriesLabel = 1605;
inline constexpr std::uint16_t kGraphPartCategoryLabel = 1606;
inline constexpr std::uint16_t kGraphPartValueLabel = 1607;
inline constexpr std::uint16_t kGraphPartLegend = 1608;
inline constexpr std::uint16_t kGraphPartSeriesAxis = 1609;
inline constexpr std::uint16_t kGraphPartCategoryAxis = 1610;
inline constexpr std::uint16_t kGraphPartValueAxis = 1611;
inline constexpr std::uint16_t kGraphPartDisplayDefinition = 1612;
inline constexpr std::uint16_t kGraphPartOwner = 1613;
inline constexpr std::uint16_t kGraphPartNone = 1614;
inline constexpr std::uint16_t kGraphPartInvalid = 1615;
inline constexpr std::uint16_t kTickMarksNone = 1800;
inline constexpr std::uint16_t kTickMarksInside = 1801;
inline constexpr std::uint16_t kTickMarksOutside = 1802;
inline constexpr std::uint16_t kTickMarksStraddle = 1803;
inline constexpr std::uint16_t kLegendAtNone = 2100;
inline constexpr std::uint16_t kLegendAtLeft = 2101;
inline constexpr std::uint16_t kLegendAtRight = 2102;
inline constexpr std::uint16_t kLegendAtTop = 2103;
inline constexpr std::uint16_t kLegendAtBottom = 2104;
inline constexpr std::uint16_t kDataTypeString = 2701;
inline constexpr std::uint16_t kDataTypeNumber = 2702;
inline constexpr std::uint16_t kDataTypeDateTime = 2703;
inline constexpr std::uint16_t kDataTypeDate = 2704;
inline constexpr std::uint16_t kDataTypeTime = 2705;
inline constexpr std::uint16_t kGraphAnchorSyntax3101 = 3101;
inline constexpr std::uint16_t kGraphAnchorSyntax3102 = 3102;
inline constexpr std::uint16_t kGraphAnchorSyntax3103 = 3103;
inline constexpr std::uint16_t kGraphAnchorSyntax3104 = 3104;
inline constexpr std::uint16_t kGraphAnchorSyntax3105 = 3105;
inline constexpr std::uint16_t kGraphAnchorSyntax3106 = 3106;
inline constexpr std::uint16_t kGraphAnchorSyntax3107 = 3107;
inline constexpr std::uint16_t kGraphAnchorSyntax3108 = 3108;
inline constexpr std::uint16_t kGraphAnchorSyntax3109 = 3109;
inline constexpr std::uint16_t kGraphAnchorSyntax3110 = 3110;
inline constexpr std::uint16_t kGraphAnchorSyntax3111 = 3111;
inline constexpr std::uint16_t kGraphAnchorSyntax3120 = 3120;
inline constexpr std::uint16_t kGraphAnchorSyntax3121 = 3121;
inline constexpr std::uint16_t kGraphAnchorSyntax3122 = 3122;
inline constexpr std::uint16_t kGraphAnchorSyntax3123 = 3123;
inline constexpr std::uint16_t kGraphAnchorSyntax3201 = 3201;
inline constexpr std::uint16_t kGraphAnchorSyntax3202 = 3202;
inline constexpr std::uint16_t kGraphAnchorSyntax3203 = 3203;
inline constexpr std::uint16_t kGraphAnchorSyntax3204 = 3204;
inline constexpr std::uint16_t kGraphAnchorSyntax3208 = 3208;
inline constexpr std::uint16_t kGraphAnchorSyntax3209 = 3209;
inline constexpr std::uint16_t kDefaultExpressionTitle = 3501;
inline constexpr std::uint16_t kDefaultExpressionSeriesaxislabel = 3502;
inline constexpr std::uint16_t kDefaultExpressionCategoryaxislabel = 3503;
inline constexpr std::uint16_t kDefaultExpressionValuesaxislabel = 3504;
inline constexpr std::uint16_t kDefaultExpressionSeries3505 = 3505;
inline constexpr std::uint16_t kDefaultExpressionCategory3506 = 3506;
inline constexpr std::uint16_t kDefaultExpressionValue = 3507;
inline constexpr std::uint16_t kDefaultExpressionSeries3508 = 3508;
inline constexpr std::uint16_t kDefaultExpressionPieLabel = 3509;
inline constexpr std::uint16_t kDefaultExpressionCategory3510 = 3510;
inline constexpr std::uint16_t kColumnTypeChar255 = 3601;
inline constexpr std::uint16_t kColumnTypeNumber = 3602;
inline constexpr std::uint16_t kColumnTypeDate = 3603;
inline constexpr std::uint16_t kColumnTypeTime = 3604;
inline constexpr std::uint16_t kColumnTypeDatetime = 3605;
inline constexpr std::uint16_t kEntryNotValid = 3606;
inline constexpr std::uint16_t kGraphCaption = 3607;
inline constexpr std::uint16_t kDefaultSeriesName = 3608;
inline constexpr std::uint16_t kPropertyPageGraph = 4000;
inline constexpr std::uint16_t kPropertyPageSeriesAxis = 4001;
inline constexpr std::uint16_t kPropertyPageCategoryAxis = 4002;
inline constexpr std::uint16_t kPropertyPageValueAxis = 4003;
inline constexpr std::uint16_t kPropertyPageText = 4004;
inline constexpr std::uint16_t kTextObjectGraph = 4500;
inline constexpr std::uint16_t kTextObjectTitle = 4501;
inline constexpr std::uint16_t kTextObjectSeriesAxisLabel = 4502;
inline constexpr std::uint16_t kTextObjectCategoryAxisLabel = 4503;
inline constexpr std::uint16_t kTextObjectValueAxisLabel = 4504;
inline constexpr std::uint16_t kTextObjectSeriesAxisText = 4505;
inline constexpr std::uint16_t kTextObjectCategoryAxisText = 4506;
inline constexpr std::uint16_t kTextObjectValueAxisText = 4507;
inline constexpr std::uint16_t kTextObjectLegend = 4508;
inline constexpr std::uint16_t kTextObjectPieGraphLabels = 4509;
inline constexpr std::uint16_t kSelectImportFile4551 = 4551;
inline constexpr std::uint16_t kGeneral5191 = 5191;
inline constexpr std::uint16_t kTahoma = 5192;
inline constexpr std::uint16_t kAlignLeft = 5200;
inline constexpr std::uint16_t kAlignCenter = 5201;
inline constexpr std::uint16_t kAlignRight = 5202;
inline constexpr std::uint16_t kRotationNone = 5300;
inline constexpr std::uint16_t kRotation45DegreesLeft = 5301;
inline constexpr std::uint16_t kRotation90DegreesLeft = 5302;
inline constexpr std::uint16_t kRotation45DegreesRight = 5303;
inline constexpr std::uint16_t kRotation90DegreesRight = 5304;
}  // namespace string_id

struct StringTableEntry {
  std::uint16_t id;
  std::string_view name;  // the name of the id's constant, for listings and diagnostics
  std::u16string_view text;
};

// The text of an id; nothing when the table has no text for it.
std::optional<std::u16string_view> StringTableText(int id);

// Every entry, in ascending order of id.
std::span<const StringTableEntry> StringTableEntries();

}  // namespace rp::runtime
