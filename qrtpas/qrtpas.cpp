// Conversions between the 6-byte real type and text.
