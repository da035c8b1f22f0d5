# 64-bit Windows (x86_64): the same sources, for today's 64-bit File Manager
# and for testing where 32-bit programs cannot run.
set(tarvik_mingw_target x86_64-w64-mingw32)
set(tarvik_mingw_processor x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
