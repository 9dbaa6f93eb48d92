/* An application server's dispatch library that keeps nothing but a record of its calls: each call is a line of the
 * file named by RP_SERVER_RECORD, and each sent row its values. Built as libvdispatch.so in three forms: a whole
 * one, one outside the server (VorInVorlan answers 0) and one without VorSendData. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "recordpane/resultset.h"

#define MAX_COLUMNS 32

/* The buffers stay the caller's: only their addresses are kept, and VorSendData reads through them
   at each row, so they must outlive the sending. Columns count from 1, hence the extra element. */
static struct {
  int32_t datatype;
  unsigned char* value;
  int32_t size;
  int32_t* length;
  int16_t* indicator;
} bound[MAX_COLUMNS + 1];
/* Set by VorBeginResults and bounds the loop in VorSendData. */
static int32_t columnCount = 0;

/* Opens, appends and closes for each line, so the record is complete up to the last call even if
   the host then dies. Without the variable or a writable file the line is dropped and the calls
   answer as usual. */
static void Record(const char* line) {
  const char* path = getenv("RP_SERVER_RECORD");
  FILE* file = path != NULL ? fopen(path, "a") : NULL;
  if (file == NULL) return;
  fputs(line, file);
  fputc('\n', file);
  fclose(file);
}

int32_t VorInVorlan(void) {
  Record("VorInVorlan");
#ifdef RP_OUTSIDE_SERVER
  return 0;
#else
  return 1;
#endif
}

int32_t VorBeginResults(int32_t columns) {
  char line[64];
  columnCount = columns;
  sprintf(line, "VorBeginResults %d", (int)columns);
  Record(line);
  return RP_SERVER_OK;
}

int32_t VorDescribeCol(int32_t column, int32_t reserved, const char* name, int32_t datatype, int32_t maxLength,
                       int32_t precision, int32_t scale, int32_t nullable) {
  char line[256];
  sprintf(line, "VorDescribeCol %d %d %s %d %d %d %d %d", (int)column, (int)reserved, name, (int)datatype,
          (int)maxLength, (int)precision, (int)scale, (int)nullable);
  Record(line);
  return RP_SERVER_OK;
}

int32_t VorBindCol(int32_t column, int32_t reserved, int32_t datatype, void* value, int32_t size, int32_t* length,
                   int16_t* indicator) {
  char line[128];
  /* A column outside 1 to 32 is turned down before anything is stored or recorded. */
  if (column < 1 || column > MAX_COLUMNS) return 0;
  bound[column].datatype = datatype;
  bound[column].value = (unsigned char*)value;
  bound[column].size = size;
  bound[column].length = length;
  bound[column].indicator = indicator;
  sprintf(line, "VorBindCol %d %d %d %d", (int)column, (int)reserved, (int)datatype, (int)size);
  Record(line);
  return RP_SERVER_OK;
}

#ifndef RP_WITHOUT_SEND
/* Writes the bound buffers' present contents as one line: an INT4 holding 5 followed by a null
   column gives "VorSendData | 5 | null". Each column up to the announced count must have been
   bound first, because its indicator is read unchecked. */
int32_t VorSendData(void) {
  char line[2048];
  size_t at = 0;
  int32_t c;
  at += (size_t)sprintf(line + at, "VorSendData");
  for (c = 1; c <= columnCount && c <= MAX_COLUMNS && at < sizeof line - 200; ++c) {
    /* An indicator of -1 means null; the value and length are then not looked at. */
    if (*bound[c].indicator == -1) {
      at += (size_t)sprintf(line + at, " | null");
    } else if (bound[c].datatype == RP_SERVER_CHAR || bound[c].datatype == RP_SERVER_LONG_CHAR) {
      /* The length comes from the bound variable, so the text needs no terminating 0. */
      at += (size_t)sprintf(line + at, " | %.*s", (int)*bound[c].length, (const char*)bound[c].value);
    } else if (bound[c].datatype == RP_SERVER_DATETIME) {
      int32_t day, time;
      /* Two 4-byte integers lie side by side, day first; memcpy reads them whatever the buffer's
         alignment. */
      memcpy(&day, bound[c].value, 4);
      memcpy(&time, bound[c].value + 4, 4);
      at += (size_t)sprintf(line + at, " | day %d time %d", (int)day, (int)time);
    } else if (bound[c].datatype == RP_SERVER_FLOAT8) {
      double number;
      memcpy(&number, bound[c].value, 8);
      /* 17 significant digits are enough to tell any two doubles apart. */
      at += (size_t)sprintf(line + at, " | %.17g", number);
    } else if (bound[c].datatype == RP_SERVER_INT4) {
      int32_t number;
      memcpy(&number, bound[c].value, 4);
      at += (size_t)sprintf(line + at, " | %d", (int)number);
    } else if (bound[c].datatype == RP_SERVER_DECIMAL) {
      at += (size_t)sprintf(line + at, " | %.*s", RP_SERVER_DECIMAL_SIZE, (const char*)bound[c].value);
    } else {
      /* An unknown type still takes its place, so later values keep their position in the line. */
      at += (size_t)sprintf(line + at, " | ?");
    }
  }
  Record(line);
  return RP_SERVER_OK;
}
#endif

/* The row count is recorded as the caller gives it, not compared with the rows sent. */
int32_t VorEndResults(int32_t rows) {
  char line[64];
  sprintf(line, "VorEndResults %d", (int)rows);
  Record(line);
  return RP_SERVER_OK;
}
