/* A C99 host of crosstab generation: generates static and dynamic crosstabs from a definition object, checks that
 * each generated definition compiles and writes itself back unchanged, writes the dynamic one again from a crosstab
 * model, and retrieves both, the dynamic one remaking its columns each time. Through the public headers only; exits 0
 * when every check holds. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "recordpane/crosstab.h"
#include "recordpane/database.h"
#include "recordpane/recordpane.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"
#include "support/c_host_checks.h"

/* ASCII as a new UTF-16 text; free it with free(). */
static RPChar* Units(const char* ascii) {
  size_t n = strlen(ascii), i;
  RPChar* units = (RPChar*)malloc((n + 1) * sizeof(RPChar));
  for (i = 0; i < n; ++i) units[i] = (RPChar)(unsigned char)ascii[i];
  units[n] = 0;
  return units;
}

/* The answer of a describe as a new ASCII text (each unit taken as one character); free it with free(). */
static char* Describe(RPHwnd window, const char* request) {
  RPChar* asked = Units(request);
  RPChar* answer = rpDescribe(window, asked);
  size_t n = 0, i;
  char* text;
  free(asked);
  while (answer != NULL && answer[n] != 0) ++n;
  text = (char*)malloc(n + 1);
  for (i = 0; i < n; ++i) text[i] = (char)answer[i];
  text[n] = 0;
  rpStgFree(answer);
  return text;
}

/* Whether the Primary item at `row` and `column` (from 1) reads `expected`. */
static int Item(RPHwnd window, int32_t row, int column, const char* expected) {
  RPChar text[64];
  size_t i = 0;
  if (rpGetItemStringLong(window, row, column, text, 64, 0, 0) != 0) return 0;
  for (; expected[i] != 0; ++i) {
    if (text[i] != (RPChar)(unsigned char)expected[i]) return 0;
  }
  return text[i] == 0;
}

static RPObject Compile(const char* definition) {
  RPChar error[256];
  RPChar* text = Units(definition);
  RPObject object = rpCompile(text, error, 256, NULL);
  free(text);
  return object;
}

/* The definition that `window` writes compiles, and the compiled one writes the same text. */
static void WritesItselfBack(RPHwnd window) {
  char* written = Describe(window, "recordpane.syntax");
  RPObject again = Compile(written);
  CHECK(again != NULL);
  if (again != NULL) {
    RPHwnd copy = rpCreateWindow(NULL, NULL, RP_WS_POPUP, 0, 0, 300, 200, 0, 0, NULL, again);
    char* rewritten = Describe(copy, "recordpane.syntax");
    CHECK(strcmp(written, rewritten) == 0);
    free(rewritten);
    rpFree(again);
    rpwDestroyWindow(copy);
  }
  free(written);
}

static const char definition[] =
    "release 11.5;\n"
    "recordpane(units=1 processing=4)\n"
    "header(height=20)\ndetail(height=20)\n"
    "table(column=(type=char(20) name=region dbname=\"sales.region\") column=(type=char(20) name=product "
    "dbname=\"sales.product\") column=(type=long name=qty dbname=\"sales.qty\") "
    "retrieve=\"select region, product, qty from sales\")\n"
    "column(band=detail id=1 x=\"1\" y=\"1\" height=\"16\" width=\"60\" name=region)\n"
    "column(band=detail id=2 x=\"70\" y=\"1\" height=\"16\" width=\"60\" name=product)\n"
    "column(band=detail id=3 x=\"140\" y=\"1\" height=\"16\" width=\"60\" name=qty)\n"
    "crosstab(band=foreground columns=\"region\" rows=\"product\" values=\"sum(qty for crosstab), count(qty for "
    "crosstab)\")\n"
    "data(\"East\", \"Pen\", 3, \"West\", \"Pen\", 4, \"North\", \"Ink\", 5)\n";

static const char script[] =
    "create table sales(region varchar(20), product varchar(20), qty integer);\n"
    "insert into sales values('East', 'Pen', 3), ('West', 'Ink', 4), ('South', 'Pen', 5), ('East', 'Ink', 6);\n";

/* A private database of the sales, made from a script. */
/* The script file of the sales; each run of the host names its own, since the runs may go on side by side in one
 * folder. */
static const char* salesFile = "c99_crosstab.sql";

static RPDbTransaction OpenSales(void) {
  FILE* file = fopen(salesFile, "w");
  RPChar* target = Units(salesFile);
  RPChar error[256];
  RPDbTransaction transaction;
  CHECK(file != NULL);
  if (file != NULL) {
    fputs(script, file);
    fclose(file);
  }
  transaction = rpOpenTransaction(target, error, 256);
  free(target);
  remove(salesFile);
  CHECK(transaction != NULL);
  return transaction;
}

int main(int argc, char** argv) {
  /* With --leave the host exits without freeing the retrieved dynamic crosstab: the exit must still be clean. */
  const int leave = argc > 1 && strcmp(argv[1], "--leave") == 0;
  RPObject source = Compile(definition);
  RPObject generated = NULL;
  RPHwnd window;
  char* text;
  if (leave) salesFile = "c99_crosstab_unfreed.sql";
  CHECK(source != NULL);
  if (source == NULL) return 1;
  /* The definition's rows arrive with its window. */
  CHECK(rpCreateWindow(NULL, NULL, RP_WS_POPUP, 0, 0, 300, 200, 0, 0, NULL, source) != 0);
  CHECK(rpCrosstabDef(NULL, &generated) == 0 && generated == NULL);

  /* Static: three regions, two values each, and a grand total per value. */
  window = rpCrosstabDef(source, &generated);
  CHECK(window != 0 && generated != NULL);
  text = Describe(window, "recordpane.syntax");
  CHECK(strstr(text, "crosstabsum(2)") != NULL);
  CHECK(strstr(text, "name=qty_5 ") != NULL);
  free(text);
  WritesItselfBack(window);
  {
    /* Retrieved, the static crosstab fills the columns of the groups it has by their header values: East, North
     * and West (South, which it has no columns for, is left out). */
    RPDbTransaction transaction = OpenSales();
    CHECK(rpSetTransaction(generated, transaction) == 1);
    CHECK(rpRetrieveRows(generated, 0, NULL, 0) == 2);
    CHECK(Item(window, 1, 2, "6") && Item(window, 1, 6, "4") && Item(window, 2, 2, "3"));
    rpSetTransaction(generated, NULL);
    rpCloseTransaction(transaction);
  }
  rpFree(generated);
  rpwDestroyWindow(window);

  /* Dynamic: one group of placeholder columns, remade from the data by a retrieve. */
  generated = NULL;
  window = rpCrosstabDefDynamic(source, &generated);
  CHECK(window != 0 && generated != NULL);
  WritesItselfBack(window);
  text = Describe(window, "#2.name");
  CHECK(strcmp(text, "qty") == 0);
  free(text);
  {
    /* The two values change places: each value column keeps its name, in the new order. */
    RPChar* columns = Units("region");
    RPChar* rows = Units("product");
    RPChar* values = Units("count(qty for crosstab), sum(qty for crosstab)");
    RPCrosstabModelRef model = rpCrosstabBuildModel(generated, columns, rows, values, source, source);
    RPObject modified = NULL;
    RPHwnd again;
    CHECK(model != NULL);
    again = rpCrosstabModifyDynamic(source, &modified, model);
    CHECK(again != 0 && modified != NULL);
    if (again != 0) {
      text = Describe(again, "#2.name");
      CHECK(strcmp(text, "qty_1") == 0);
      free(text);
      WritesItselfBack(again);
    }
    rpFree(modified);
    rpwDestroyWindow(again);
    /* A second change over the same crosstab: a value that none of its columns showed is named afresh, not after
     * the column the first change renumbered. */
    free(values);
    values = Units("count(product for crosstab)");
    model = rpCrosstabBuildModel(generated, columns, rows, values, source, source);
    modified = NULL;
    CHECK(model != NULL);
    again = model != NULL ? rpCrosstabModifyDynamic(source, &modified, model) : 0;
    CHECK(again != 0 && modified != NULL);
    if (again != 0) {
      text = Describe(again, "#2.name");
      CHECK(strcmp(text, "product_1") == 0);
      free(text);
    }
    rpFree(modified);
    rpwDestroyWindow(again);
    free(columns);
    free(rows);
    free(values);
  }
  {
    RPDbTransaction transaction = OpenSales();
    CHECK(rpSetTransaction(generated, transaction) == 1);
    /* The retrieve remakes the columns from the data: two products as rows (in order), three regions of two values
     * each behind the product column; a second retrieve makes the same. */
    {
      int pass;
      for (pass = 0; pass < 2; ++pass) {
        CHECK(rpRetrieveRows(generated, 0, NULL, 0) == 2);
        CHECK(Item(window, 1, 1, "Ink") && Item(window, 1, 2, "6") && Item(window, 1, 3, "1"));
        CHECK(Item(window, 1, 6, "4") && Item(window, 2, 4, "5") && Item(window, 2, 2, "3"));
      }
    }
    rpSetTransaction(generated, NULL);
    rpCloseTransaction(transaction);
  }
  if (leave) return failures == 0 ? 0 : 1;
  rpFree(generated);
  rpwDestroyWindow(window);
  rpFree(source);
  return failures == 0 ? 0 : 1;
}
