# The Windows build's architecture: win32 (i686, the product) or win64
# (x86_64), told apart by the pointer size the toolchain gives.
#
#   TARVIK_WINDOWS_ARCH   win32 or win64: the release zip's name, the tests'
#                         expectations where the two differ
#   tarvik_def_file(VAR DEF)
#                         VAR: the module-definition file to use for DEF.
#                         The 32-bit build takes DEF as written; 64-bit
#                         Windows has no stdcall decoration, so the 64-bit
#                         build takes a copy without the "@N" after the names
#                         (the ordinals, " @N" after a blank, stay).

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(TARVIK_WINDOWS_ARCH win64)
else()
  set(TARVIK_WINDOWS_ARCH win32)
endif()

function(tarvik_def_file var def)
  if(TARVIK_WINDOWS_ARCH STREQUAL "win32")
    set(${var} ${def} PARENT_SCOPE)
    return()
  endif()
  get_filename_component(name ${def} NAME)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/win64/${name})
  file(READ ${def} text)
  string(REGEX REPLACE "([A-Za-z0-9_])@[0-9]+" "\\1" text "${text}")
  file(CONFIGURE OUTPUT ${out} CONTENT "${text}" @ONLY)
  # Configured again whenever DEF changes.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
  set(${var} ${out} PARENT_SCOPE)
endfunction()
