/* A host in C: opens a SQLite database, retrieves its products into a Recordpane, raises one price by ten per cent,
 * writes the change back and reads it again.
 *
 *   cc embed.c $(pkg-config --cflags --libs recordpane) -o embed
 *   sqlite3 shop.db < ../shop.sql && ./embed shop.db
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "recordpane/database.h"
#include "recordpane/recordpane.h"
#include "recordpane/rows.h"
#include "recordpane/update.h"
#include "recordpane/window.h"

#define PRIMARY_BUFFER 0
#define PRICE_COLUMN 3

static const char kDefinition[] =
    "release 11.5;\n"
    "recordpane(units=1)\n"
    "detail(height=20)\n"
    "table(column=(type=long name=id dbname=\"product.id\" key=yes update=yes)\n"
    " column=(type=char(30) name=name dbname=\"product.name\")\n"
    " column=(type=decimal(2) name=price dbname=\"product.price\" update=yes)\n"
    " retrieve=\"select id, name, price from product order by id\" update=\"product\" updatewhere=0)\n";

/* The engine speaks UTF-16; these two copy ASCII in and out. */
static RPChar* ToUnits(const char* text) {
  size_t length = strlen(text);
  RPChar* units = malloc((length + 1) * sizeof(RPChar));
  for (size_t i = 0; units != NULL && i <= length; ++i) {
    units[i] = (RPChar)(unsigned char)text[i];
  }
  return units;
}

static void FromUnits(const RPChar* units, char* text, size_t capacity) {
  size_t i = 0;
  for (; units[i] != 0 && i + 1 < capacity; ++i) {
    text[i] = units[i] < 128 ? (char)units[i] : '?';
  }
  text[i] = 0;
}

static RPLResult HostProc(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam) {
  return rpwDefWindowProc(window, message, wParam, lParam);
}

static int Fail(const char* what, const RPChar* detail) {
  char text[256] = "";
  if (detail != NULL) {
    FromUnits(detail, text, sizeof text);
  }
  fprintf(stderr, "embed: %s%s%s\n", what, text[0] != 0 ? ": " : "", text);
  return 1;
}

static double Price(RPHwnd control, int row) {
  double price = -1;
  rpGetItemDouble(control, row, PRICE_COLUMN, &price, PRIMARY_BUFFER, 0);
  return price;
}

int main(int argc, char** argv) {
  RPChar error[256] = {0};
  RPChar className[] = {'e', 'm', 'b', 'e', 'd', 0};
  if (argc != 2) {
    fprintf(stderr, "usage: embed DATABASE\n");
    return 2;
  }

  RPChar* target = ToUnits(argv[1]);
  RPChar* definition = ToUnits(kDefinition);
  RPDbTransaction transaction = rpOpenTransaction(target, error, 256);
  if (transaction == NULL) {
    return Fail("cannot open the database", error);
  }
  RPObject object = rpCompile(definition, error, 256, NULL);
  if (object == NULL) {
    return Fail("the definition does not compile", error);
  }

  /* The control is a child window of a hidden host window: nothing is shown. */
  rpwRegisterClass(className, &HostProc);
  RPHwnd host = rpwCreateWindow(0, className, NULL, RP_WS_POPUP, 0, 0, 400, 300, 0, 0, 0);
  RPHwnd control = rpCreateWindow(NULL, NULL, RP_WS_CHILD, 0, 0, 400, 300, host, 1, NULL, object);
  if (control == 0 || rpSetTransaction(object, transaction) != 1) {
    return Fail("cannot set up the control", NULL);
  }

  const int32_t rows = rpRetrieveRows(object, 0, NULL, 0);
  if (rows < 1) {
    return Fail("the retrieve found no rows", NULL);
  }
  const double before = Price(control, 1);
  char raised[32];
  snprintf(raised, sizeof raised, "%.2f", before * 1.1);
  RPChar* units = ToUnits(raised);
  if (rpSetItemFromText(control, 1, PRICE_COLUMN, units, PRIMARY_BUFFER) != 0) {
    return Fail("the new price was refused", NULL);
  }
  if (rpUpdateRows(object, 0) != 0 || rpCommitTransaction(transaction) != 1) {
    rpRollbackTransaction(transaction);
    return Fail("the update failed", NULL);
  }

  /* Read the row back from the database. */
  if (rpRetrieveRows(object, 0, NULL, 0) != rows) {
    return Fail("the second retrieve differs", NULL);
  }
  printf("%d products; the first price went from %.2f to %.2f\n", rows, before, Price(control, 1));

  rpwDestroyWindow(control);
  rpwDestroyWindow(host);
  rpFree(object);
  rpCloseTransaction(transaction);
  free(units);
  free(definition);
  free(target);
  return 0;
}
