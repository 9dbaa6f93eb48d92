/* The Recordpane engine: definitions generated from a SQL statement or from a column description. C99.
 *
 * rpSyntaxFromSQL asks the database to describe a statement and writes a definition over its result columns;
 * rpSyntaxFromDesc writes one over columns the caller lists. A style text chooses the presentation style and the
 * layout, for example: style(type=group left_margin=10) column(font.height=-10 font.weight=700) group(1 newpage).
 * The definitions are texts for rpCompile; free them with rpSyntaxFree (or rpStgFree). */
#ifndef RECORDPANE_GENERATION_H
#define RECORDPANE_GENERATION_H

#include <stddef.h>
#include <stdint.h>

#include "recordpane/database.h"
#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The size of the error buffer both entry points fill: a message of at most 255 characters and a terminator. */
#define RP_SYNTAX_ERROR_CAPACITY 256

/* Font texts of a description (any may be null): decimal numbers, italic and underline on when present and not
 * starting with "0", pitch 1 fixed and 2 variable, family 1 to 5 roman, swiss, modern, script, decorative. */
typedef struct RPSyntaxFontTexts {
  const RPChar* height;
  const RPChar* width;
  const RPChar* weight;
  const RPChar* italic;
  const RPChar* underline;
  const RPChar* unused;
  const RPChar* charset;
  const RPChar* pitch;
  const RPChar* family;
  const RPChar* face;
} RPSyntaxFontTexts;

/* The change flags of a crosstab model when the description comes from a crosstab modification. */
typedef struct RPSyntaxCrosstabChanges {
  int32_t columnsChanged;
  int32_t valuesChanged;
} RPSyntaxCrosstabChanges;

/* Settings of a description; every member may be null (or 0). A background is two texts: mode, colour. */
typedef struct RPSyntaxDescSettings {
  RPObject sourceInstance; /* its colour, units and band heights become defaults */
  const RPSyntaxCrosstabChanges* crosstabModel;
  const RPSyntaxFontTexts* textFont;
  const RPChar* const* textBackground;
  const RPChar* textColor;
  const RPChar* textBorder;
  intptr_t textHeight; /* generation units */
  const RPSyntaxFontTexts* columnFont;
  const RPChar* const* columnBackground;
  const RPChar* columnColor;
  intptr_t columnHeight; /* generation units */
  const RPChar* columnBorder;
} RPSyntaxDescSettings;

/* The attributes of the object that stood in an entry's place before a crosstab rebuild: texts (any may be null)
 * and the edit settings of a column. */
typedef struct RPSyntaxSourceAttributes {
  const RPChar* y;
  const RPChar* height;
  const RPChar* width;
  const RPChar* format;
  const RPChar* fontFace;
  const RPChar* fontHeight;
  const RPChar* fontWeight;
  const RPChar* fontCharset;
  const RPChar* fontPitch;
  const RPChar* fontFamily;
  const RPChar* fontItalic;
  const RPChar* fontUnderline;
  const RPChar* backgroundMode;
  const RPChar* backgroundColor;
  const RPChar* color;
  const RPChar* alignment;
  const RPChar* border;
  uint32_t editFlags;
  const RPChar* editFormat;         /* edit format or edit mask */
  const RPChar* spinRangeOrDisplay; /* spin range or drop-down display column */
  const RPChar* dropDownName;
  const RPChar* dropDownDataColumn;
  int16_t limit;
  int16_t percentWidth;
  int32_t bold;
} RPSyntaxSourceAttributes;

/* One column of a description. Type codes: 1 and 6 string, 2 number, 3 datetime, 4 date, 5 time, 7 and 8 blob,
 * 10 decimal, 11 real, 12 long, 13 unsigned long. */
typedef struct RPSyntaxDescColumn {
  RPChar dbname[512];
  RPChar dbalias[512];
  RPChar name[512];
  uint8_t type;
  int32_t length;
  const RPChar* label;
  int16_t decimals;
  int32_t width;            /* generation units; 0: from the length */
  const RPChar* expression; /* not null: a computed field with this expression */
  const RPSyntaxSourceAttributes* sourceSettings;
  int32_t key;
} RPSyntaxDescColumn;

/* A description: settings, the column count (at most 1000), an optional web-service source and the columns. */
typedef struct RPSyntaxDesc {
  const RPSyntaxDescSettings* settings;
  int16_t count;
  const RPChar* assembly; /* not null: the source is this web service */
  const RPChar* nameSpace;
  const RPChar* className;
  const RPChar* method;
  const RPChar* methodDefinition;
  const RPChar* structureName;
  const RPChar* inputParameters;
  const RPChar* wsdl;
  int32_t resultSetParameter;
  const RPSyntaxDescColumn* columns;
} RPSyntaxDesc;

/* Makes a definition from a statement: a SELECT, a statement of the structured query syntax ("KFSELECT ...") or
 * a stored-procedure call, described on `transaction`. `arguments` is a retrieval-argument table as rpDefaultArgs
 * reads it, or null; `style` the style text, or null. pool and group are not used. Answers the definition, or
 * null: then errorText (RP_SYNTAX_ERROR_CAPACITY characters, when not null) receives the message. A style text
 * that cannot be read still gives a definition made with what was read, and its message is in errorText. */
RP_API RPChar* rpSyntaxFromSQL(void* pool, void* group, RPDbTransaction transaction, const RPChar* sql,
                               const void* arguments, const RPChar* style, RPChar* errorText);

/* Makes a definition from a description; `sql` is the retrieve source written into it, or null. A style text that
 * cannot be read fails. */
RP_API RPChar* rpSyntaxFromDesc(void* pool, void* group, const RPSyntaxDesc* description, const RPChar* sql,
                                const void* arguments, const RPChar* style, RPChar* errorText);

/* Frees a definition of either entry point; null is ignored. pool is not used. */
RP_API void rpSyntaxFree(void* pool, RPChar* syntax);

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_GENERATION_H */
