/* The object-information interface that expression editors use: the function templates and the check of a
 * filter. C99. */
#ifndef RECORDPANE_INFO_H
#define RECORDPANE_INFO_H

#include <stdint.h>

#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define RP_INFO_FUNCTION_COUNT 124

/* Aggregate ranges of rpInfoFunctions; 1 and above name a group level. Any other value is "all". */
#define RP_INFO_RANGE_ALL (-1)
#define RP_INFO_RANGE_PAGE (-2)
#define RP_INFO_RANGE_CROSSTAB (-3)

/* The 124 function templates of the expression language, in alphabetical order, each aggregate's "%s" replaced by
 * the range text ("all", "page", "crosstab" or "group n"). With `listBox` the templates go to the end of that list
 * box (LB_INSERTSTRING, index -1); else with `list` (room for RP_INFO_FUNCTION_COUNT texts) each element receives a
 * new text that the caller frees with rpStgFree. With neither nothing happens and `count` is left alone; otherwise
 * `count`, when given, receives 124. `pool` is not used. */
RP_API void rpInfoFunctions(void* pool, RPHwnd listBox, int16_t range, int32_t* count, RPChar** list);

/* Whether `text` is a valid filter of `object`: a true/false expression over its columns without aggregate
 * functions. 1 when it is; 0 with the reason in `error` (at most 256 units and a terminator; `capacity` counts
 * units) when it is not; -5 for no object. */
RP_API int32_t rpInfoVerifyFilter(RPObject object, const RPChar* text, RPChar* error, int32_t capacity);

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_INFO_H */
