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

# The include folders of a library: src/ in the build tree; installed, include/ for
# <tolvex/...> and include/tolvex/ for the includes between the installed headers.
function(tolvex_public_includes target)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/src>
                             $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
                             $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/tolvex>)
endfunction()

# A shared library that ships: versioned file and SONAME (libNAME.so.1), and the name
# under which the CMake package offers it (Tolvex::NAME).
function(tolvex_shared_library target export_name)
  set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION}
                        SOVERSION ${PROJECT_VERSION_MAJOR} EXPORT_NAME ${export_name})
endfunction()

# The folder, below the library folder, of the modules that Tolvex loads itself (the PDF
# writer, the PostgreSQL store engine, tolvex-host's screens): the same in the build tree
# and installed (lib/<triplet>/tolvex/), so that one lookup finds them in both. Private to
# Tolvex, they need no SONAME.
set(TOLVEX_MODULE_FOLDER tolvex)
set(TOLVEX_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/${TOLVEX_MODULE_FOLDER})

# A module that Tolvex loads with dlopen: in the module folder, its symbols hidden but for
# the function it is looked up by, finding Tolvex's libraries in the folder above.
function(tolvex_module target)
  set_target_properties(${target} PROPERTIES
                        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${TOLVEX_MODULE_FOLDER}
                        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
                        INSTALL_RPATH "$ORIGIN/..")
endfunction()
