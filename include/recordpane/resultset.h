/* Result sets: whole tables of rows exchanged between a host and the engine through one reference-counted
 * interface. The engine hands out a read-only view of one buffer of an object (the semantic table's GetResultSet),
 * and builds an object from a result set the host serves (CreateFromResultSet, rpCreateFromResultSet). Rows and
 * columns count from 1. C99. */
#ifndef RECORDPANE_RESULTSET_H
#define RECORDPANE_RESULTSET_H

#include <stdint.h>

#include "recordpane/control.h"
#include "recordpane/rows.h"
#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes of the interface's slots. */
#define RP_RS_OK ((int32_t)0)
#define RP_RS_E_NOTIMPL ((int32_t)0x80004001u)
#define RP_RS_E_NOINTERFACE ((int32_t)0x80004002u)
#define RP_RS_E_FAIL ((int32_t)0x80004005u)
#define RP_RS_E_INVALIDARG ((int32_t)0x80070057u)

/* {5A715DFE-0EE4-4909-846D-28D9BE142E77}; the unknown interface {00000000-0000-0000-C000-000000000046} is the only
 * other one a result set answers to. */
#define RP_IID_RESULT_SET                                    \
  {                                                          \
    0x5A715DFEu, 0x0EE4u, 0x4909u, {                         \
      0x84u, 0x6Du, 0x28u, 0xD9u, 0xBEu, 0x14u, 0x2Eu, 0x77u \
    }                                                        \
  }
#define RP_IID_UNKNOWN                                       \
  {                                                          \
    0x00000000u, 0x0000u, 0x0000u, {                         \
      0xC0u, 0x00u, 0x00u, 0x00u, 0x00u, 0x00u, 0x00u, 0x46u \
    }                                                        \
  }

/* Result-set type codes of a column. */
#define RP_RS_LONG 2
#define RP_RS_REAL 3
#define RP_RS_NUMBER 4
#define RP_RS_DECIMAL 5
#define RP_RS_CHAR 6
#define RP_RS_BOOLEAN 7
#define RP_RS_ULONG 10
#define RP_RS_BLOB 11
#define RP_RS_DATE 12
#define RP_RS_TIME 13
#define RP_RS_DATETIME 14

/* ---- Value objects: a text, decimal, date, time or date-time, counted by reference. Engine and host both make
 * them; whoever receives one releases it. Any thread may call these functions, at any time: a value belongs to no
 * control, and its count and the engine's table of values are kept under their own lock. ---- */
typedef struct RPValueTag* RPValue;

#define RP_VALUE_TEXT 1
#define RP_VALUE_DECIMAL 2
#define RP_VALUE_DATE 3
#define RP_VALUE_TIME 4
#define RP_VALUE_DATETIME 5

/* A new value with one reference; 0 for a null argument or a kind that is not a date or time kind. */
RP_API RPValue rpValueText(const RPChar* text);
RP_API RPValue rpValueDecimal(const RPDecimal* value);
RP_API RPValue rpValueDateTime(int32_t kind, const RPDateTime* value);
/* The count after the change; 0 for a null value. At 0 the value is freed. */
RP_API uint32_t rpValueAddRef(RPValue value);
RP_API uint32_t rpValueRelease(RPValue value);
/* The kind, 0 for a null value. */
RP_API int32_t rpValueKind(RPValue value);
/* A text value's text (valid while the value lives); 0 for any other kind. */
RP_API const RPChar* rpValueTextOf(RPValue value);
/* 1 and the value for a value of that kind; 0 otherwise, writing nothing. */
RP_API int32_t rpValueDecimalOf(RPValue value, RPDecimal* out);
RP_API int32_t rpValueDateTimeOf(RPValue value, RPDateTime* out);

/* ---- The interface: a pointer to a table of its 14 slots, each taking the interface first. ---- */
typedef struct IKF_ResultSet IKF_ResultSet;
typedef struct IKF_ResultSetTable {
  /* 0: RP_RS_OK with a new reference for the two identifiers above; else 0 in *out and RP_RS_E_NOINTERFACE. */
  int32_t (*QueryInterface)(IKF_ResultSet* self, const RPGuid* iid, void** out);
  uint32_t (*AddRef)(IKF_ResultSet* self);
  uint32_t (*Release)(IKF_ResultSet* self);
  /* 3: RP_RS_E_FAIL when the object is gone. */
  int32_t (*GetRowCount)(IKF_ResultSet* self, int32_t* count);
  int32_t (*GetColumnCount)(IKF_ResultSet* self, int32_t* count);
  /* 5: any out pointer may be 0. The name is a new text value; length: a decimal's places, a text's declared
   * length, else the stored size. RP_RS_E_INVALIDARG for a column outside 1 to the count. */
  int32_t (*GetColumnMetadata)(IKF_ResultSet* self, int32_t column, RPValue* name, int32_t* reserved1, int16_t* type,
                               int32_t* length, int32_t* reserved2);
  /* 6 to 9, 11: a new value, or 0 for a null item. RP_RS_E_INVALIDARG for a text read of another type, a bad row or
   * column; the date, time and decimal reads give RP_RS_E_INVALIDARG for a column of another type too. */
  int32_t (*GetString)(IKF_ResultSet* self, int32_t row, int32_t column, RPValue* out);
  int32_t (*GetDateTime)(IKF_ResultSet* self, int32_t row, int32_t column, RPValue* out);
  int32_t (*GetDate)(IKF_ResultSet* self, int32_t row, int32_t column, RPValue* out);
  int32_t (*GetTime)(IKF_ResultSet* self, int32_t row, int32_t column, RPValue* out);
  /* 10: *isNull first 0; a numeric item as a double, a null one as 0.0 with *isNull 1. Another column type (a
   * string column among them): RP_RS_E_INVALIDARG, *value untouched. */
  int32_t (*GetNumber)(IKF_ResultSet* self, int32_t row, int32_t column, double* value, int32_t* isNull);
  int32_t (*GetDecimal)(IKF_ResultSet* self, int32_t row, int32_t column, RPValue* out);
  /* 12: RP_RS_E_NOTIMPL. */
  int32_t (*Reserved12)(IKF_ResultSet* self, intptr_t argument);
  /* 13: stores 1. */
  int32_t (*GetVersion)(IKF_ResultSet* self, int32_t* version);
} IKF_ResultSetTable;
struct IKF_ResultSet {
  const IKF_ResultSetTable* table;
};

/* ---- Sending a buffer to an application server (the semantic table's SendResultSetToServer). ----
 *
 * For one send the engine opens libvdispatch.so by name and takes its six entries; a decimal is converted through
 * libvcs.so. Calls answer RP_SERVER_OK (1000) when they succeed. Texts go as UTF-8, cut at a character boundary to
 * the buffer; dates and times as ISO texts; a date-time as two 32-bit values, the day number from 1900-01-01 (day 0,
 * negative before) and the time in three-hundredths of a second. The send answers 0, or -10 (no library, not inside
 * the server, a decimal that cannot be converted), -11 (an entry is missing), -12 (a server call failed), -5 (a bad
 * buffer), -1 (no memory). */
#define RP_SERVER_OK 1000

/* Server datatypes. */
#define RP_SERVER_CHAR 0
#define RP_SERVER_LONG_CHAR 2
#define RP_SERVER_INT4 8
#define RP_SERVER_FLOAT4 9
#define RP_SERVER_FLOAT8 10
#define RP_SERVER_DATETIME 12
#define RP_SERVER_DECIMAL 17
/* The bytes of a server decimal. */
#define RP_SERVER_DECIMAL_SIZE 35

/* Per column: the value buffer, the length of the value in it, and the indicator (-1 null, 0 a value). */
typedef struct RPServerBind {
  void* value;
  int32_t length;
  int16_t indicator;
} RPServerBind;

/* The entries of libvdispatch.so. VorInVorlan answers 0 outside the server. */
typedef int32_t (*VorInVorlanFunc)(void);
typedef int32_t (*VorBeginResultsFunc)(int32_t columns);
typedef int32_t (*VorDescribeColFunc)(int32_t column, int32_t reserved, const char* name, int32_t datatype,
                                      int32_t maxLength, int32_t precision, int32_t scale, int32_t nullable);
typedef int32_t (*VorBindColFunc)(int32_t column, int32_t reserved, int32_t datatype, void* value, int32_t size,
                                  int32_t* length, int16_t* indicator);
typedef int32_t (*VorSendDataFunc)(void);
typedef int32_t (*VorEndResultsFunc)(int32_t rows);

/* The format of a value that libvcs.so converts. */
typedef struct RPServerFormat {
  int32_t datatype;
  int32_t format;
  int32_t maxLength;
  int32_t scale;
  int32_t precision;
  int32_t count;
} RPServerFormat;
/* The entries of libvcs.so: the global context of a version (1 on success), and the conversion of a value from one
 * format to another (1 on success). */
typedef int32_t (*VcsGlobalContextFunc)(int32_t version, void** context);
typedef int32_t (*VcsConvertFunc)(void* context, const RPServerFormat* from, const void* source, int32_t sourceLength,
                                  const RPServerFormat* to, void* destination, int32_t* destinationLength);

/* Builds a new object from `resultSet`: its definition from the columns' descriptions, then every row. With a
 * control window the new object goes on that window in place of its old one; else the old object `object` (or none)
 * is replaced, and the new object is set up without a window unless the old one had a window. 0 with the new object
 * in *out; -5 for a window that does not exist, a definition that does not compile or a failing result-set call (a
 * partly filled object stays). */
RP_API int32_t rpCreateFromResultSet(RPHwnd window, RPObject object, IKF_ResultSet* resultSet, RPObject* out);

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_RESULTSET_H */
