// Values read from and written to field images, which need not be aligned.
#ifndef QRT_FIELD_BYTES_H
#define QRT_FIELD_BYTES_H

#include <cstring>

namespace qrt {

template <typename T>
T load(const void *at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename T>
void store(void *at, T value) {
    std::memcpy(at, &value, sizeof value);
}

}  // namespace qrt

#endif
