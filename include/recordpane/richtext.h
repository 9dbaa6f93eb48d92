/* The Recordpane engine: what a rich-text document control asks of an object of the rich-text style while it shows,
 * edits and prints the rows. C99.
 *
 * Every function takes the caller's interface pointer first (not read) and the object; it answers 1 after doing its
 * work and storing its result in the last argument, or 0 (doing nothing else) when the object does not exist or has
 * no presentation. Rows count from 1 unless said otherwise; columns are the table's column numbers. Texts handed
 * out stay valid until the next call of the same function for the object, and end with the object. */
#ifndef RECORDPANE_RICHTEXT_H
#define RECORDPANE_RICHTEXT_H

#include <stdint.h>

#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The item of (row, column) as an input field shows it, through the column's display format (the type's default
 * without one). A value that is no text, number, date or time (a blob), and a row or column that does not exist,
 * give an empty text. `length` receives its length in characters. */
RP_API int32_t rprte_format_column(void* callIn, RPObject object, int16_t column, int32_t row, int32_t* length,
                                   const RPChar** text);

/* The display text of the computed field named `name` for the row. With `pageField` nonzero its calls of page() or
 * pageabs() give the text '$$PAGENO$$' (without the quotes) for the control to replace with the page number. An
 * unknown name gives an empty text. */
RP_API int32_t rprte_expr_compute(void* callIn, RPObject object, const RPChar* name, int32_t row, int32_t pageField,
                                  const RPChar** text);

/* Stores text typed into the input field of (row, column). With `notify` nonzero the item-changed event (256) is
 * raised first; the host's answer 1 refuses the text (result 0), another nonzero answer keeps the old value
 * (result 1). A text that is no value of the column's type leaves the item unchanged (result 1). With `clear`
 * nonzero the item is set to null before the new value is stored, once the value was accepted. Otherwise result 0
 * done, or a negative code for a row or column that does not exist. `result` is 0 first. */
RP_API int32_t rprte_update_inputfield(void* callIn, RPObject object, int32_t row, int16_t column, const RPChar* text,
                                       int32_t notify, int32_t clear, int32_t* result);

/* Inserts a row before `row` (0 or beyond the last appends): result the new row's number, -1 when refused.
 * Deletes a row: result 1. Both store 0 first. */
RP_API int32_t rprte_insert_row(void* callIn, RPObject object, int32_t row, int32_t* result);
RP_API int32_t rprte_delete_row(void* callIn, RPObject object, int32_t row, int32_t* result);

/* Nonzero when the table column is a computed column; its initial value's text. */
RP_API int32_t rprte_check_tblcol_compute(void* callIn, RPObject object, int16_t column, int32_t* result);
RP_API int32_t rprte_get_initial_value(void* callIn, RPObject object, int16_t column, const RPChar** text);

/* 1 when the table retrieves its rows as they are needed. rprte_retrieve_pending fetches the rows still to come
 * of such a table: 1 when it could, else 0. Both store 0 first. */
RP_API int32_t rprte_retrieve_as_required(void* callIn, RPObject object, int32_t* result);
RP_API int32_t rprte_retrieve_pending(void* callIn, RPObject object, int32_t* result);

/* The object's units become thousandths of an inch for 1000, else thousandths of a centimetre. */
RP_API int32_t rprte_set_units(void* callIn, RPObject object, int32_t perInch);

/* Print preview on (nonzero) or off. */
RP_API int32_t rprte_print_preview_set(void* callIn, RPObject object, int32_t on);

/* Raises the host event `event` with the arguments set by rprte_set_notifyarg (which are cleared then): result the
 * host's answer. rprte_set_notifyarg sets argument slot `slot` (1 to 8) of the next event: result 1, or 0 for a
 * slot outside them. Both store 0 first. */
RP_API int32_t rprte_notify(void* callIn, RPObject object, int32_t event, int32_t* result);
RP_API int32_t rprte_set_notifyarg(void* callIn, RPObject object, int32_t slot, intptr_t value, int32_t* result);

/* Sets argument slot `slot` (1 to 8) of the next event to a new reference to the input field of the table column
 * `column` (the first of the document's fields that shows it), which is also the event's object: result 1, also
 * when no field shows the column; 0 for a slot outside them. Stores 0 first. */
RP_API int32_t rprte_set_notifyarg_rpo(void* callIn, RPObject object, int32_t slot, int16_t column, int32_t* result);

/* 1 when the user may type into an input field: for rprte_column_updateable any field of the table column
 * `column` (fields of it outside the tab order are passed over), for rprte_check_gobcol_update the field of that
 * name. Else 0. */
RP_API int32_t rprte_column_updateable(void* callIn, RPObject object, int16_t column, int32_t* result);
RP_API int32_t rprte_check_gobcol_update(void* callIn, RPObject object, const RPChar* name, int32_t* result);

/* What the control needs to know of an input field. The texts stay valid until the next call of the same function
 * for the object. */
typedef struct RPRichTextFieldInfo {
  const RPChar* name;
  const RPChar* expression; /* a computed field's expression; null for a column */
  const RPChar* format;     /* its display format; null when it has none */
  int32_t flags;            /* RP_RICHTEXT_FIELD_... */
  int32_t width;            /* evaluated: a column's in pixels, a computed field's as given */
  int16_t column;           /* a column's table column; 0 for a computed field */
} RPRichTextFieldInfo;

#define RP_RICHTEXT_FIELD_ALIGNED 0x01    /* its alignment is not left */
#define RP_RICHTEXT_FIELD_TYPED 0x04      /* a column in the tab order */
#define RP_RICHTEXT_FIELD_VISIBLE 0x20    /* visible for the current row */
#define RP_RICHTEXT_FIELD_LINEREMOVE 0x40 /* its line goes when it is empty */
#define RP_RICHTEXT_FIELD_FIXEDWIDTH 0x80 /* its width does not follow its text */
#define RP_RICHTEXT_FIELD_MULTILINE 0x100

/* Fills `info` for the input field of a column (rprte_column) or of a computed field (rprte_compute) of that name,
 * in any case: result 1, or 0 (info untouched) when the document has no such field. Both store 0 first. */
RP_API int32_t rprte_column(void* callIn, RPObject object, const RPChar* name, RPRichTextFieldInfo* info,
                            int32_t* result);
RP_API int32_t rprte_compute(void* callIn, RPObject object, const RPChar* name, RPRichTextFieldInfo* info,
                             int32_t* result);
/* The name of the field after the named one among the document's column fields (rprte_next_column) or computed
 * fields (rprte_next_compute), in the order they stand: the first for a null or empty name, null after the last or
 * for a name that is none of them. */
RP_API int32_t rprte_next_column(void* callIn, RPObject object, const RPChar* name, const RPChar** next);
RP_API int32_t rprte_next_compute(void* callIn, RPObject object, const RPChar* name, const RPChar** next);
/* The name of the first input field of the table column `column`; null when none shows it. */
RP_API int32_t rprte_column_name(void* callIn, RPObject object, int16_t column, const RPChar** name);

/* After printing: the object lets go of the fonts, pens and pictures it drew with. */
RP_API int32_t rprte_print_cleanup(void* callIn, RPObject object);

/* The 64 bytes a control keeps with the object around a sequence of calls: rprte_terminate_check copies them into
 * `saveArea` (zero before the first rprte_terminate_save) and stores 0 in `result`; rprte_terminate_save copies
 * `saveArea` back. Neither jumps: a failing call answers 0 as above. */
RP_API int32_t rprte_terminate_check(void* callIn, RPObject object, uint8_t* saveArea, int32_t* result);
RP_API int32_t rprte_terminate_save(void* callIn, RPObject object, const uint8_t* saveArea);

/* The print settings a document is laid out and printed with. Margins in the object's units. */
typedef struct RPRichTextPrintInfo {
  const RPChar* documentName; /* valid until the next call for the object */
  int32_t marginLeft, marginRight, marginTop, marginBottom;
  int16_t copies;
  int16_t paperSize;
  int16_t paperSource;
  int16_t orientation;
  int32_t prompt;      /* 1 when the print dialog is shown before printing */
  int32_t collate;     /* 1 when copies are collated */
  int32_t quiet;       /* 1 when the object shows no prompts */
  int32_t pagesToCome; /* 1 while the object's pages go on into a caller's document (rprte_printingmore_off) */
} RPRichTextPrintInfo;

RP_API int32_t rprte_print_info(void* callIn, RPObject object, RPRichTextPrintInfo* info);
/* Takes the orientation, paper size and source, the prompt and the document name of the record. */
RP_API int32_t rprte_print_info_set(void* callIn, RPObject object, const RPRichTextPrintInfo* info);
/* Takes four margins: left, right, top, bottom. */
RP_API int32_t rprte_print_info_set_margins(void* callIn, RPObject object, const int32_t* margins);

/* A print into a caller's device context (rpPrint with one) leaves the object's pages open in the caller's
 * document: further prints into a caller's context take it as it stands, and a print of its own (to a printer) is
 * refused. The control that fills the caller's document ends that state with rprte_printingmore_off. */
RP_API int32_t rprte_printingmore_off(void* callIn, RPObject object);

#ifdef __cplusplus
}
#endif

#endif
