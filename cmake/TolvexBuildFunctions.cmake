# SPDX-License-Identifier: MIT
# How Tolvex's targets are made: their sources by folder, their include folders, and the
# versions and names of the shared libraries that ship.

# Every piece lists its sources by folder, so that adding a file needs no edit here. A
# folder belongs to one target: it is listed whole or not at all.
function(tolvex_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The include folders of a library: in the build tree include/ for the public headers
# (<tolvex/...>) and src/ for the rest; installed, include/ alone, where <tolvex/...> lies.
function(tolvex_public_includes target)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/include>
                             $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/src>
                             $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endfunction()

# A shared library that ships: versioned file and SONAME (libNAME.so.1), the name
# under which the CMake package offers it (Tolvex::NAME), and the C++ standard that its
# headers need, which whoever links it gets too.
function(tolvex_shared_library target export_name)
  set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION}
                        SOVERSION ${PROJECT_VERSION_MAJOR} EXPORT_NAME ${export_name})
  target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()
