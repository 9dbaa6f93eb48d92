/* What every C host test of the public headers keeps: a check that counts its failures and says where, and the
   UTF-16 text of an ASCII string. */
#ifndef RECORDPANE_TESTS_C_HOST_CHECKS_H
#define RECORDPANE_TESTS_C_HOST_CHECKS_H

#include <stddef.h>
#include <stdio.h>

#include "recordpane/recordpane.h"

static int failures = 0;

#define CHECK(condition)                                              \
  do {                                                                \
    if (!(condition)) {                                               \
      fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                     \
    }                                                                 \
  } while (0)

/* `ascii` as UTF-16 in `units`, cut to `capacity` less its terminating 0. */
static inline const RPChar* Text(const char* ascii, RPChar* units, size_t capacity) {
  size_t i = 0;
  for (; ascii[i] != 0 && i + 1 < capacity; ++i) {
    units[i] = (RPChar)(unsigned char)ascii[i];
  }
  units[i] = 0;
  return units;
}

#endif
