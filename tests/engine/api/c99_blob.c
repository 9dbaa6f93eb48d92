/* A C99 host of the blob data objects, through their public header only. Exits 0 when every check holds. */
#include <stdio.h>
#include <string.h>

#include "recordpane/blob.h"
#include "recordpane/recordpane.h"
#include "support/c_host_checks.h"

/* A new blob starts on its header, which an iterator from rpMIBlobCreateIterator reads; past it nothing is left. */
static void HeaderOnly(void) {
  RPMIBlob blob = rpMIBlobCreate();
  RPMIBlobIter header, values;
  uint16_t word = 0;
  uint8_t byte = 0;
  char letters[9] = {0};
  int i;
  CHECK(blob != NULL);
  CHECK(rpMIBlobGetLength(blob) == 10);
  CHECK(rpMIBlobGetHeaderMode(blob) == 0);
  header = rpMIBlobCreateIterator(blob);
  CHECK(rpMIBlobIterGetPosition(header) == 0 && rpMIBlobIterGetLength(header) == 10);
  CHECK(rpMIBlobIterReadUShort(header, &word) == RP_MIBLOB_OK && word == 10);
  for (i = 0; i < 6; ++i) {
    CHECK(rpMIBlobIterReadByte(header, &byte) == RP_MIBLOB_OK);
    letters[i] = (char)byte;
  }
  CHECK(strcmp(letters, "MIBLOB") == 0);
  CHECK(rpMIBlobIterReadByte(header, &byte) == RP_MIBLOB_OK && byte == 0);
  CHECK(rpMIBlobIterReadByte(header, &byte) == RP_MIBLOB_OK && byte == 1);
  CHECK(rpMIBlobIterReadByte(header, &byte) == RP_MIBLOB_E_SHORT);
  /* Offset 10 is not below the length: Reset fails and stays. */
  values = rpMIBlobCreateIterator(blob);
  CHECK(rpMIBlobIterReset(values) == RP_MIBLOB_E_SHORT && rpMIBlobIterGetPosition(values) == 0);
  CHECK(rpMIBlobIterRelease(values) == 0);
  /* Opened from the header, a blob without values has nothing to read. */
  values = rpMIBlobOpenFromHeader(blob);
  CHECK(rpMIBlobIterGetPosition(values) == 10);
  CHECK(rpMIBlobIterReadByte(values, &byte) == RP_MIBLOB_E_SHORT);
  CHECK(rpMIBlobIterRelease(values) == 0);
  CHECK(rpMIBlobIterRelease(header) == 0);
  CHECK(rpMIBlobRelease(blob) == 0);
}

/* Every writer's value reads back with its reader, in order. */
static void ValuesRoundTrip(void) {
  const RPChar accented[] = {'h', 0xE9, 0};
  const RPChar empty[] = {0};
  const uint8_t raw[3] = {7, 8, 9};
  struct {
    uint32_t length;
    uint8_t bytes[2];
  } counted = {2, {0xAB, 0xCD}};
  RPDecimal decimal, decimalRead;
  RPDateTime moment;
  RPMIBlob blob = rpMIBlobCreate();
  RPMIBlobIter in;
  uint8_t byte = 0, *block = NULL;
  int32_t flag = -1, number = 0;
  int16_t shortNumber = 0;
  uint16_t word = 0;
  uint32_t unsignedNumber = 0;
  RPChar unit = 0, *text = NULL;
  double real = 0;
  void* any = NULL;
  int i;

  for (i = 0; i < 16; ++i) decimal.bytes[i] = (uint8_t)(i * 3 + 1);
  memset(&moment, 0, sizeof moment);
  moment.microseconds = 123456;
  moment.year = 104;
  moment.month = 1;
  moment.day = 9;
  moment.hour = 13;
  moment.minute = 5;
  moment.second = 59;

  CHECK(rpMIBlobPutByte(blob, 7) == 11);
  CHECK(rpMIBlobPutBool(blob, 5) == 12); /* any non-zero value is true */
  rpMIBlobPutChar(blob, 0x263A);
  rpMIBlobPutShort(blob, -2);
  rpMIBlobPutUShort(blob, 0xBEEF);
  rpMIBlobPutLong(blob, -3);
  rpMIBlobPutULong(blob, 0x01020304u);
  rpMIBlobPutInt(blob, 42);
  rpMIBlobPutDouble(blob, -2.5);
  rpMIBlobPutString(blob, accented);
  rpMIBlobPutString(blob, NULL);
  rpMIBlobPutString(blob, empty);
  rpMIBlobPutDecimal(blob, &decimal);
  rpMIBlobPutCountedBytes(blob, &counted);
  rpMIBlobPutBytes(blob, raw, 3);
  CHECK(rpMIBlobPutDateTime(blob, &moment) == rpMIBlobGetLength(blob));

  /* Every number goes most significant byte first. */
  in = rpMIBlobCreateIterator(blob);
  CHECK(rpMIBlobIterSeek(in, 14) == RP_MIBLOB_OK);
  CHECK(memcmp(rpMIBlobIterGetPointer(in), "\xFF\xFE\xBE\xEF", 4) == 0);
  CHECK(rpMIBlobIterRelease(in) == 0);

  in = rpMIBlobOpenFromHeader(blob);
  CHECK(rpMIBlobIterReadByte(in, &byte) == RP_MIBLOB_OK && byte == 7);
  CHECK(rpMIBlobIterReadBool(in, &flag) == RP_MIBLOB_OK && flag == 1);
  CHECK(rpMIBlobIterReadChar(in, &unit) == RP_MIBLOB_OK && unit == 0x263A);
  CHECK(rpMIBlobIterReadShort(in, &shortNumber) == RP_MIBLOB_OK && shortNumber == -2);
  CHECK(rpMIBlobIterReadUShort(in, &word) == RP_MIBLOB_OK && word == 0xBEEF);
  CHECK(rpMIBlobIterReadLong(in, &number) == RP_MIBLOB_OK && number == -3);
  CHECK(rpMIBlobIterReadULong(in, &unsignedNumber) == RP_MIBLOB_OK && unsignedNumber == 0x01020304u);
  CHECK(rpMIBlobIterReadInt(in, &number) == RP_MIBLOB_OK && number == 42);
  CHECK(rpMIBlobIterReadDouble(in, &real) == RP_MIBLOB_OK && real == -2.5);
  CHECK(rpMIBlobIterReadString(in, NULL, NULL, &text) == RP_MIBLOB_OK && text != NULL);
  CHECK(text != NULL && text[0] == 'h' && text[1] == 0xE9 && text[2] == 0);
  rpStgFree(text);
  text = (RPChar*)accented;
  CHECK(rpMIBlobIterReadString(in, NULL, NULL, &text) == RP_MIBLOB_OK && text == NULL); /* a null text */
  CHECK(rpMIBlobIterReadString(in, NULL, NULL, &text) == RP_MIBLOB_OK && text != NULL && text[0] == 0);
  rpStgFree(text);
  CHECK(rpMIBlobIterReadDecimal(in, &decimalRead) == RP_MIBLOB_OK);
  CHECK(memcmp(&decimal, &decimalRead, sizeof decimal) == 0);
  CHECK(rpMIBlobIterReadCountedBytes(in, NULL, NULL, &any) == RP_MIBLOB_OK && any != NULL);
  block = (uint8_t*)any;
  CHECK(memcmp(block, &counted.length, 4) == 0 && block[4] == 0xAB && block[5] == 0xCD && block[6] == 0);
  rpStgFree((RPChar*)any);
  CHECK(rpMIBlobIterReadBytes(in, NULL, NULL, &any, 3) == RP_MIBLOB_OK && memcmp(any, raw, 3) == 0);
  rpStgFree((RPChar*)any);
  /* The date and time: microseconds, year, then month, day, hour, minute and second, one byte each. */
  CHECK(rpMIBlobIterReadBytes(in, NULL, NULL, &any, 11) == RP_MIBLOB_OK &&
        memcmp(any, "\x00\x01\xE2\x40\x00\x68\x01\x09\x0D\x05\x3B", 11) == 0);
  rpStgFree((RPChar*)any);
  CHECK(rpMIBlobIterGetPosition(in) == rpMIBlobGetLength(blob));
  CHECK(rpMIBlobIterReadByte(in, &byte) == RP_MIBLOB_E_SHORT);
  /* Seek to exactly the length fails although reading the last value left the position there. */
  CHECK(rpMIBlobIterSeek(in, rpMIBlobGetLength(blob)) == RP_MIBLOB_E_SHORT);
  CHECK(rpMIBlobIterRelease(in) == 0);
  CHECK(rpMIBlobRelease(blob) == 0);
}

/* Short reads answer RP_MIBLOB_E_SHORT and do not move; a counted read has consumed its count. */
static void ShortReads(void) {
  const uint8_t values[] = {2, 0, 0, 0, 9, 0, 'a'};
  RPMIBlob blob = rpMIBlobCreate();
  RPMIBlobIter in;
  int32_t flag = -1, number = 0;
  RPChar* text = (RPChar*)values;
  uint8_t byte = 0;
  rpMIBlobPutBytes(blob, values, sizeof values);
  in = rpMIBlobOpenFromHeader(blob);
  CHECK(rpMIBlobIterReadBool(in, &flag) == RP_MIBLOB_OK && flag == 0); /* only the byte 1 is true */
  CHECK(rpMIBlobIterSkip(in, 4) == RP_MIBLOB_OK && rpMIBlobIterGetPosition(in) == 15);
  CHECK(rpMIBlobIterReadLong(in, &number) == RP_MIBLOB_E_SHORT && rpMIBlobIterGetPosition(in) == 15);
  CHECK(rpMIBlobIterSeek(in, 11) == RP_MIBLOB_OK);
  CHECK(rpMIBlobIterReadString(in, NULL, NULL, &text) == RP_MIBLOB_E_SHORT);
  CHECK(text == (RPChar*)values && rpMIBlobIterGetPosition(in) == 15);
  CHECK(rpMIBlobIterSkip(in, 2) == RP_MIBLOB_E_SHORT && rpMIBlobIterGetPosition(in) == 15);
  CHECK(rpMIBlobIterReadByte(in, &byte) == RP_MIBLOB_OK && byte == 0);
  CHECK(rpMIBlobIterRelease(in) == 0);
  CHECK(rpMIBlobRelease(blob) == 0);
}

/* The write pointer, reserving, rewinding and a whole blob written over its header. */
static void WritingInPlace(void) {
  const uint8_t header[] = {0, 10, 'M', 'I', 'B', 'L', 'O', 'B', 0, 0};
  RPMIBlob blob = rpMIBlobCreate();
  RPMIBlobIter in;
  uint8_t* at;
  uint32_t value = 0;
  RPChar unit = 0, *text = NULL;
  uint8_t byte = 1;

  at = rpMIBlobGetWritePointer(blob, 0);
  CHECK(at != NULL && rpMIBlobGetLength(blob) == 10); /* no reservation */
  at = rpMIBlobGetWritePointer(blob, 4);
  CHECK(rpMIBlobGetLength(blob) == 14); /* reserving raises the length */
  memcpy(at, "\0\0\0\5", 4);
  CHECK(rpMIBlobAdvance(blob, 4) == 0 && rpMIBlobGetLength(blob) == 14);
  rpMIBlobPutLong(blob, 6);
  rpMIBlobRewind(blob);
  rpMIBlobPutLong(blob, 9);
  CHECK(rpMIBlobGetLength(blob) == 18); /* the length never shrinks */
  rpMIBlobRewindAndReserve(blob, 12);
  CHECK(rpMIBlobGetLength(blob) == 22);
  in = rpMIBlobOpenFromHeader(blob);
  CHECK(rpMIBlobIterReadULong(in, &value) == RP_MIBLOB_OK && value == 9);
  CHECK(rpMIBlobIterReadULong(in, &value) == RP_MIBLOB_OK && value == 6);
  CHECK(rpMIBlobIterReadULong(in, &value) == RP_MIBLOB_OK && value == 0); /* reserved bytes are zero */
  CHECK(rpMIBlobIterRelease(in) == 0);

  /* Growing far past the first buffer: the new bytes are zero and the old ones stay. */
  rpMIBlobReserve(blob, 20000);
  CHECK(rpMIBlobGetLength(blob) == 20010);
  in = rpMIBlobOpenFromHeader(blob);
  CHECK(rpMIBlobIterReadULong(in, &value) == RP_MIBLOB_OK && value == 9);
  CHECK(rpMIBlobIterSeek(in, 20009) == RP_MIBLOB_OK);
  CHECK(rpMIBlobIterReadByte(in, &byte) == RP_MIBLOB_OK && byte == 0);
  CHECK(rpMIBlobIterRelease(in) == 0);

  /* A reservation past 4 GiB is refused whole: nothing changes. */
  rpMIBlobReserve(blob, 0xFFFFFFFFu);
  CHECK(rpMIBlobGetLength(blob) == 20010);
  CHECK(rpMIBlobGetWritePointer(blob, 0xFFFFFFFFu) == NULL && rpMIBlobAdvance(blob, 0xFFFFFFFFu) == 0);
  CHECK(rpMIBlobGetLength(blob) == 20010);

  /* A received blob whose flags do not mark UTF-16: its texts and units are refused, nothing consumed. */
  rpMIBlobRewindToHeader(blob);
  CHECK(rpMIBlobGetHeaderMode(blob) == 1);
  rpMIBlobPutBytes(blob, header, sizeof header);
  rpMIBlobPutULong(blob, 2);
  in = rpMIBlobOpenFromHeader(blob);
  CHECK(rpMIBlobIterReadString(in, NULL, NULL, &text) == RP_MIBLOB_E_NOT_UNICODE && text == NULL);
  CHECK(rpMIBlobIterReadChar(in, &unit) == RP_MIBLOB_E_NOT_UNICODE);
  CHECK(rpMIBlobIterGetPosition(in) == 10);
  CHECK(rpMIBlobIterRelease(in) == 0);
  CHECK(rpMIBlobRelease(blob) == 0);
}

/* References and handles: a released object is refused, an iterator outliving its blob reads nothing. */
static void Lifetimes(void) {
  RPMIBlob blob = rpMIBlobCreate();
  RPMIBlobIter in;
  uint8_t byte = 0;
  rpMIBlobPutByte(blob, 3);
  CHECK(rpMIBlobAddRef(blob) == 2);
  CHECK(rpMIBlobRelease(blob) == 0); /* 0 whatever the count */
  CHECK(rpMIBlobGetLength(blob) == 11);
  in = rpMIBlobOpenFromHeader(blob);
  CHECK(rpMIBlobIterAddRef(in) == 2);
  CHECK(rpMIBlobIterRelease(in) == 0);
  CHECK(rpMIBlobIterGetLength(in) == 11);
  CHECK(rpMIBlobRelease(blob) == 0);
  CHECK(rpMIBlobGetLength(blob) == 0 && rpMIBlobPutByte(blob, 1) == 0 && rpMIBlobCreateIterator(blob) == NULL);
  CHECK(rpMIBlobIterReadByte(in, &byte) == RP_MIBLOB_E_SHORT && rpMIBlobIterGetPointer(in) == NULL);
  CHECK(rpMIBlobIterRelease(in) == 0);
  CHECK(rpMIBlobIterReadByte(in, &byte) == RP_MIBLOB_E_HANDLE);
  CHECK(rpMIBlobIterReadByte(NULL, &byte) == RP_MIBLOB_E_HANDLE && rpMIBlobGetLength(NULL) == 0);
}

int main(void) {
  HeaderOnly();
  ValuesRoundTrip();
  ShortReads();
  WritingInPlace();
  Lifetimes();
  if (failures != 0) {
    fprintf(stderr, "%d checks failed\n", failures);
  }
  return failures == 0 ? 0 : 1;
}
