/* The Recordpane engine: small exports beside the built-in dialogs. C99. */
#ifndef RECORDPANE_DIALOGS_H
#define RECORDPANE_DIALOGS_H

#include <stdint.h>

#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The hook a host gives its own print-to-file name dialog: it places the dialog over its owner at WM_INITDIALOG
 * and answers 0 to every message. */
RP_API RPLResult RP_Print_Filename_Proc(RPHwnd dialog, unsigned message, RPWParam wParam, RPLParam lParam);

/* The control-style doors of a dialog editor's custom-control interface: they do nothing and answer 0 (the dialog
 * procedure answers 1). */
RP_API int32_t rpControlInfo(void);
RP_API int32_t rpControlStyle(intptr_t a, intptr_t b, intptr_t c, intptr_t d);
RP_API int16_t rpControlFlags(intptr_t a, intptr_t b, intptr_t c);
RP_API RPLResult rpControlStyleDlgProc(RPHwnd dialog, unsigned message, RPWParam wParam, RPLParam lParam);

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_DIALOGS_H */
