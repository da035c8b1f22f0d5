# 32-bit Windows (i686): the product.
set(tarvik_mingw_target i686-w64-mingw32)
set(tarvik_mingw_processor i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
