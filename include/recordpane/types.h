/* The basic types of the Recordpane C interface. C99. */
#ifndef RECORDPANE_TYPES_H
#define RECORDPANE_TYPES_H

#include <stdint.h>

#if defined(__GNUC__)
#define RP_API __attribute__((visibility("default")))
#else
#define RP_API
#endif

/* One UTF-16 code unit. */
typedef uint16_t RPChar;

/* A compiled object. Opaque; checked against the live objects on every call. */
typedef struct RPObjectTag* RPObject;

/* The host's script context (recordpane/script.h); null where a function takes none. */
typedef struct RPScriptContext RPScriptContext;

/* A window handle of the engine's window system; 0 is none. A handle outlives its window harmlessly. */
typedef uint64_t RPHwnd;

/* Message parameters and results are pointer-sized. */
typedef uintptr_t RPWParam;
typedef intptr_t RPLParam;
typedef intptr_t RPLResult;

/* A window procedure. */
typedef RPLResult (*RPWindowProc)(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam);

/* The status of an operation of an interface table: RP_S_OK, or a failure code with its high bit set. */
typedef int32_t RPHResult;
#define RP_S_OK ((RPHResult)0)
#define RP_E_FAIL ((RPHResult)0x80004005u)
#define RP_E_INVALIDARG ((RPHResult)0x80070057u)

/* An interface id. */
typedef struct RPGuid {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
} RPGuid;

#endif /* RECORDPANE_TYPES_H */
