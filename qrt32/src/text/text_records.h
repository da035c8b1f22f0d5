// One text line as one record: conversion, and adding or deleting the
// record a line names.  The loops over whole files call these with one
// record image of their own, kept for the whole file.
#ifndef QRT_TEXT_RECORDS_H
#define QRT_TEXT_RECORDS_H

#include "qrt32.h"

#include <cstdint>

namespace qrt {

// image holds the table's record size.
int32_t add_line(TableInfo *t, const char *line, char separator, int32_t mode, uint8_t *image);
int32_t delete_line(int32_t client, TableInfo *t, const char *line, char separator, int32_t mode,
                    uint8_t *image);

}  // namespace qrt

#endif
