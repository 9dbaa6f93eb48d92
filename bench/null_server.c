/* An application server that keeps nothing: the dispatch entries take every call and drop the rows, and the decimal
 * conversion copies the text it is given. Built as libvdispatch.so and libvcs.so, so that the send measure weighs the
 * engine's work alone. */
#include <stdint.h>
#include <string.h>

#include "recordpane/resultset.h"

#ifdef RP_NULL_DISPATCH
int32_t VorInVorlan(void) {
  return 1;
}
int32_t VorBeginResults(int32_t columns) {
  (void)columns;
  return RP_SERVER_OK;
}
int32_t VorDescribeCol(int32_t column, int32_t reserved, const char* name, int32_t datatype, int32_t maxLength,
                       int32_t precision, int32_t scale, int32_t nullable) {
  (void)column, (void)reserved, (void)name, (void)datatype, (void)maxLength, (void)precision, (void)scale,
      (void)nullable;
  return RP_SERVER_OK;
}
int32_t VorBindCol(int32_t column, int32_t reserved, int32_t datatype, void* value, int32_t size, int32_t* length,
                   int16_t* indicator) {
  (void)column, (void)reserved, (void)datatype, (void)value, (void)size, (void)length, (void)indicator;
  return RP_SERVER_OK;
}
int32_t VorSendData(void) {
  return RP_SERVER_OK;
}
int32_t VorEndResults(int32_t rows) {
  (void)rows;
  return RP_SERVER_OK;
}
#else
static int context = 0;
int32_t VcsGlobalContext(int32_t version, void** out) {
  (void)version;
  *out = &context;
  return 1;
}
int32_t VcsConvert(void* global, const RPServerFormat* from, const void* source, int32_t sourceLength,
                   const RPServerFormat* to, void* destination, int32_t* destinationLength) {
  const int32_t length = sourceLength < RP_SERVER_DECIMAL_SIZE ? sourceLength : RP_SERVER_DECIMAL_SIZE;
  (void)global, (void)from, (void)to;
  memcpy(destination, source, (size_t)length);
  *destinationLength = length;
  return 1;
}
#endif
