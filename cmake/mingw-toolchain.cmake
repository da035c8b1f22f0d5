# Cross-compiling for Windows with Debian's mingw-w64 toolchain, for the
# architecture the including toolchain file names (tarvik_mingw_target:
# i686-w64-mingw32 or x86_64-w64-mingw32).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${tarvik_mingw_processor})

# The posix thread model: std::thread and std::mutex exist (GoogleTest needs them).
set(CMAKE_C_COMPILER ${tarvik_mingw_target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${tarvik_mingw_target}-g++-posix)
set(CMAKE_RC_COMPILER ${tarvik_mingw_target}-windres)
set(CMAKE_DLLTOOL ${tarvik_mingw_target}-dlltool)

set(CMAKE_FIND_ROOT_PATH /usr/${tarvik_mingw_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Windows programs run under Wine when tests run them; wine-exec.sh picks the
# loader that fits each program.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-exec.sh)
