/* The help viewer that the built-in dialogs' Help buttons reach. The engine has none of its own: a host installs
 * one, and without it Help only beeps. C99. */
#ifndef RECORDPANE_HELP_H
#define RECORDPANE_HELP_H

#include <stdint.h>

#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What the viewer is asked for. */
#define RP_HELP_CONTEXT 0  /* the topic numbered `context` */
#define RP_HELP_KEYWORD 1  /* the topic named by `keyword` (empty without one) */
#define RP_HELP_CONTENTS 2 /* the contents */

/* Shows help for the dialog `owner` from the object's help file (its "help.file" setting); answers non-zero when it
 * showed it. The texts are valid for the call only. */
typedef int32_t (*RPHelpViewerFunc)(RPHwnd owner, const RPChar* helpFile, int32_t kind, int32_t context,
                                    const RPChar* keyword);

/* Installs the viewer (null: none) and answers the one installed before. */
RP_API RPHelpViewerFunc rpSetHelpViewer(RPHelpViewerFunc viewer);

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_HELP_H */
