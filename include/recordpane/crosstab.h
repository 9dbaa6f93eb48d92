/* The Recordpane engine: crosstab definitions generated from a crosstab definition object, and changed from a
 * crosstab model. C99.
 *
 * A crosstab definition object is a compiled object in the crosstab style whose crosstab clause names the column
 * fields, the row fields and the values. rpCrosstabDef pivots the rows the definition object holds and writes a
 * static crosstab with one column per column group and value, with subtotals and grand totals; rpCrosstabDefDynamic
 * writes a dynamic crosstab, whose columns are made again from the data after every retrieve. Both compile the
 * definition they wrote into a new object hosted in a hidden window: the answer is that window, and `newObject`
 * receives the new object. The caller owns both (rpFree frees the object, rpDestroyWindow the window). */
#ifndef RECORDPANE_CROSSTAB_H
#define RECORDPANE_CROSSTAB_H

#include <stdint.h>

#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A crosstab model: the new lists of a crosstab together with what matched in its previous definition. Opaque. */
typedef struct RPCrosstabModelTag* RPCrosstabModelRef;

/* A static crosstab from the rows `object` holds: the window of the new crosstab, or 0 when nothing was generated
 * (no object, no crosstab clause, a list that does not compile or has no items, no rows). `newObject` receives the
 * generated object when one was compiled and is left alone otherwise; a window-less object gets no window (0). When
 * the column groups exceed 300 columns the crosstab holds the groups that fit, and a warning is shown unless the
 * object's NOUSERPROMPT property is on. */
RP_API RPHwnd rpCrosstabDef(RPObject object, RPObject* newObject);

/* A dynamic crosstab: as rpCrosstabDef, with one group of placeholder columns; no rows are needed. */
RP_API RPHwnd rpCrosstabDefDynamic(RPObject object, RPObject* newObject);

/* A crosstab model for a changed definition of `object`'s crosstab (the crosstab's source instance): the new
 * column fields, row fields and values, compiled over the columns of `tableObject`'s table (0: `object`'s own) with
 * the names of `compileObject` (0: `object`), and what of the present definition they keep. Each column of
 * `object`'s table that stands for a kept row field or value is given its new position as crosstab value number.
 * 0 when a text does not compile or has no item, or `object` has no crosstab; the model lives as long as `object`.
 * The modifications below take it. */
RP_API RPCrosstabModelRef rpCrosstabBuildModel(RPObject object, const RPChar* columns, const RPChar* rows,
                                               const RPChar* values, RPObject tableObject, RPObject compileObject);

/* The static crosstab `object` written again from `model` and pivoted over the rows of `rowsObject`'s table; the
 * columns that stand where columns of the previous result stood keep their look. The crosstab object takes over the
 * model's lists. 0 when nothing was generated, as rpCrosstabDef. */
RP_API RPHwnd rpCrosstabModifyStatic(RPObject object, RPObject* newObject, RPCrosstabModelRef model,
                                     RPObject rowsObject);

/* The dynamic crosstab `object` written again from `model`; matched columns keep their look and their names. */
RP_API RPHwnd rpCrosstabModifyDynamic(RPObject object, RPObject* newObject, RPCrosstabModelRef model);

/* The source names of a crosstab (its sourcenames setting split at its commas), as the crosstab's object
 * information hands them out: `count` names, each terminated. The list belongs to the object that handed it out
 * and stays valid until rpDeleteCrosstabSourceList deletes it or the object is freed. */
typedef struct RPCrosstabSourceList {
  int32_t count;
  const RPChar* const* names;
} RPCrosstabSourceList;

/* Deletes a source-name list that `object` handed out, with its names. A null list, one handed out by another
 * object and one already deleted are left alone. */
RP_API void rpDeleteCrosstabSourceList(RPObject object, RPCrosstabSourceList* list);

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_CROSSTAB_H */
