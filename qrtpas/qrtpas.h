/*
 * qrtpas — the 6-byte real type of Pascal compilers, to and from text.
 *
 * A 6-byte real: byte 0 is the exponent biased by 129 (0 means the value is
 * 0.0); bytes 1 to 5 are a little-endian 40-bit word whose top bit is the sign
 * and whose low 39 bits are the fraction f of the mantissa 1.f, so the value
 * is +-(1 + f / 2^39) * 2^(exponent - 129).  The largest magnitude is about
 * 1.7e38, the smallest non-zero one 2^-128 (about 2.9e-39).
 *
 * Text is decimal with 7 significant digits, as the table engine writes its
 * floats and doubles.
 *
 * On Windows qrtpas.dll exports these by ordinal only (no names).  Every
 * function uses the C calling convention.
 */
#ifndef QRTPAS_H
#define QRTPAS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes that always hold the text of a 6-byte real, with its NUL. */
#define QRTPAS_TEXT_SIZE 16

/* Ordinal 1: the value at real (6 bytes) as NUL-terminated decimal text into
 * text, which must hold QRTPAS_TEXT_SIZE bytes.  Answers 0, or -1 (nothing
 * written) when an argument is null. */
int32_t PasRealToStr(const void *real, char *text);

/* Ordinal 2: the decimal text as a 6-byte real into real.  A value beyond the
 * largest magnitude is stored as the largest (its sign kept), one below the
 * smallest non-zero magnitude as 0.0; both answer 1.  Text without a number
 * stores 0.0.  Answers 0, or -1 (nothing written) when an argument is null. */
int32_t PasStrToReal(void *real, const char *text);

/* Ordinal 3: as ordinal 1, writing at most size bytes; the text is cut to
 * size - 1 characters and always NUL-terminated when size is above 0.
 * Answers the length of the whole text, or -1 when an argument is null. */
int32_t PasRealToStrN(const void *real, char *text, int32_t size);

#ifdef __cplusplus
}
#endif

#endif /* QRTPAS_H */
