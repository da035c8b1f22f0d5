# The release's version and names, kept in one place: the project() line of
# the top CMakeLists.txt gives the numbers, this file the names.
#
#   tarvik_version       an interface library; linking it gives the generated
#                        header "tarvik_version.h" (TARVIK_VERSION, ...).
#   tarvik_version_info(TARGET DESCRIPTION)
#                        gives a binary the header and, in the Windows build,
#                        its VERSIONINFO resource and a place on the release
#                        list; does nothing for a target that does not exist
#                        (yet).
#   tarvik_write_release_list()
#                        writes release.txt into the build directory: the
#                        version, the architecture (win32 or win64) and the
#                        binaries of the release, one a line, for
#                        scripts/package.sh and the version test.

set(TARVIK_PRODUCT "Tarvik")
set(TARVIK_COMPANY "The Tarvik developers")
set(TARVIK_COPYRIGHT "Copyright (C) 2026 the Tarvik developers")

set(tarvik_version_templates ${CMAKE_CURRENT_LIST_DIR})
set(tarvik_version_dir ${CMAKE_BINARY_DIR}/generated)
configure_file(${tarvik_version_templates}/tarvik_version.h.in
               ${tarvik_version_dir}/tarvik_version.h @ONLY)
add_library(tarvik_version INTERFACE)
target_include_directories(tarvik_version INTERFACE ${tarvik_version_dir})

function(tarvik_version_info target description)
  if(NOT TARGET ${target})
    return()
  endif()
  target_link_libraries(${target} PRIVATE tarvik_version)
  if(NOT WIN32)
    return()  # the header only (tarvik --version)
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "EXECUTABLE")
    set(TARVIK_VI_TYPE VFT_APP)
    set(suffix ".exe")
  else()
    set(TARVIK_VI_TYPE VFT_DLL)
    set(suffix ".dll")
  endif()
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set(TARVIK_VI_NAME ${name})
  set(TARVIK_VI_FILE ${name}${suffix})
  set(TARVIK_VI_DESCRIPTION ${description})
  set(rc ${tarvik_version_dir}/${target}_version.rc)
  configure_file(${tarvik_version_templates}/version_info.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(GLOBAL APPEND PROPERTY tarvik_release_targets ${target})
endfunction()

function(tarvik_write_release_list)
  if(NOT WIN32)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY tarvik_release_targets)
  set(lines "version ${PROJECT_VERSION}\narch ${TARVIK_WINDOWS_ARCH}\n")
  foreach(target IN LISTS targets)
    string(APPEND lines "binary $<TARGET_FILE_NAME:${target}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/release.txt CONTENT "${lines}")
endfunction()
