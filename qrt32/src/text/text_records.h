// One text line as one record: conversion, and adding or deleting the
// record a line names.  The loops over whole files call these with one
// record image of their own, kept for the whole file.
#ifndef QRT_TEXT_RECORDS_H
#define QRT_TEXT_RECORDS_H

#include "qrt32.h"

#include <cstddef>
#include <cstdint>

namespace qrt {

// How a file's lines are read: their tokens through a token mode, or as the
// engine's exact text (src/text/exact_text.h).
struct LineForm {
    char separator;
    int32_t mode;
    bool exact;
};

// line holds length bytes (its line end included, where it has one); image
// holds the table's record size.
int32_t add_line(TableInfo *t, const char *line, size_t length, const LineForm &form,
                 uint8_t *image);
int32_t delete_line(int32_t client, TableInfo *t, const char *line, size_t length,
                    const LineForm &form, uint8_t *image);

}  // namespace qrt

#endif
