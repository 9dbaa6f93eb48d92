/* The decimal conversion library of the recording server: a decimal text goes into the server's decimal as that
 * text with its format, so that the record shows what was converted. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "recordpane/resultset.h"

static int context = 0;

int32_t VcsGlobalContext(int32_t version, void** out) {
  if (version != 1100) return 0;
  *out = &context;
  return 1;
}

int32_t VcsConvert(void* global, const RPServerFormat* from, const void* source, int32_t sourceLength,
                   const RPServerFormat* to, void* destination, int32_t* destinationLength) {
  char text[RP_SERVER_DECIMAL_SIZE + 1];
  if (global != &context || from->datatype != RP_SERVER_CHAR || to->datatype != RP_SERVER_DECIMAL) return 0;
  memset(text, 0, sizeof text);
  snprintf(text, sizeof text, "%.*s s%d", (int)sourceLength, (const char*)source, (int)to->scale);
  memcpy(destination, text, RP_SERVER_DECIMAL_SIZE);
  *destinationLength = (int32_t)strlen(text);
  return 1;
}
