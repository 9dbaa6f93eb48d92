/* The Recordpane engine: the retrieval criteria dialog and its property page. C99. */
#ifndef RECORDPANE_CRITERIA_H
#define RECORDPANE_CRITERIA_H

#include <stdint.h>

#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Asks the user for retrieval criteria for the object behind `window`: the statement with the criteria as
 * conditions, or with `keepData` nonzero the criteria as typed (tab-separated rows; `initialCriteria` replaces the
 * remembered ones first). A new text for rpStgFree; null when cancelled, while prompts are off, when criteria
 * cannot be applied to the statement, or without an object. */
RP_API RPChar* rpQryDialog(RPHwnd window, const RPChar* statement, int32_t keepData, const RPChar* initialCriteria,
                           int32_t generationArgument);

struct RPCriteriaPageRecord;
/* Called when the criteria of a changed page were applied with the sheet's OK or Apply. */
typedef void (*RPCriteriaApplyFunc)(struct RPCriteriaPageRecord* record);

/* The criteria page's record, filled by the host and given as the page's parameter. */
#define RP_CRITERIA_PAGE_BUILT 0x40u   /* the grid was made */
#define RP_CRITERIA_PAGE_REBUILD 0x20u /* the host asks for the grid to be made again */
#define RP_CRITERIA_PAGE_TAKEN 0x80u   /* the host took the criteria (rpInvokeCriteriaUpdate) */
typedef struct RPCriteriaPageRecord {
  RPHwnd control;                       /* the Recordpane whose criteria are asked for */
  int32_t helpContext;                  /* the page's help topic */
  intptr_t hostData[2];                 /* the host's own */
  RPCriteriaApplyFunc apply;            /* may be null */
  const RPChar* statement;              /* the statement the criteria extend */
  const RPChar* const* initialCriteria; /* with keepData: points to the criteria to start from; may be null */
  int32_t generationArgument;
  int32_t keepData;
  void* block;       /* the engine's, made on first use; freed with the page */
  uint8_t flags;     /* RP_CRITERIA_PAGE_ bits */
  RPChar** criteria; /* rpInvokeCriteriaUpdate: the host's text slot (rpStgFree frees what it holds) */
} RPCriteriaPageRecord;

/* The criteria page's procedure, for a page of a property sheet with the record as its parameter. */
RP_API RPLResult RP_PSXcritDlgProc(RPHwnd page, unsigned message, RPWParam wParam, RPLParam lParam);
/* Hands the object's remembered criteria to the host: the text in *record->criteria is freed and replaced by a
 * copy (null when none are remembered), and RP_CRITERIA_PAGE_TAKEN is set. 0; -5 without an object. */
RP_API int32_t rpInvokeCriteriaUpdate(RPCriteriaPageRecord* record);

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_CRITERIA_H */
