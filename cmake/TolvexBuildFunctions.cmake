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
  tolvex_no_unique_objects(${target})
endfunction()

# What a library makes of the standard library's templates stays its own. Their static
# data (the digit tables of std::to_chars) would be STB_GNU_UNIQUE objects, which keep a
# library from ever being unloaded: they are weak objects instead; and a shared library or
# module exports none of the instantiations (hidden_standard_library.map).
function(tolvex_no_unique_objects target)
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    return()
  endif()
  set(map ${CMAKE_SOURCE_DIR}/cmake/hidden_standard_library.map)
  target_link_options(${target} PRIVATE LINKER:--version-script=${map})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()

# The export list of a shipped library: its symbols are hidden, but for what the headers
# listed declare, which are its interface to the other libraries and programs that ship
# (paths below src/). The list is put before every source of the library as a header of
# its own that includes them between `#pragma GCC visibility push(default)` and `pop`:
# a header is read once, so its declarations keep that visibility wherever the sources
# include it again.
function(tolvex_exports target)
  set(list_file ${CMAKE_BINARY_DIR}/exports/${target}_exports.h)
  set(text "// The export list of ${target}, written by tolvex_exports().\n")
  string(APPEND text "#pragma GCC visibility push(default)\n")
  foreach(header IN LISTS ARGN)
    string(APPEND text "#include \"${header}\"\n")
  endforeach()
  string(APPEND text "#pragma GCC visibility pop\n")
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${text}" @ONLY)
  target_compile_options(${target} PRIVATE "SHELL:-include ${list_file}")
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden
                        VISIBILITY_INLINES_HIDDEN ON)
  tolvex_no_unique_objects(${target})
endfunction()

# The objects of a shipped library once more, as a static library NAME_internal, for the
# tests and the benchmarks, which call what the shared library does not export; they are
# compiled once. TOLVEX names the Tolvex libraries it stands on (their _internal copies are
# linked), OTHERS the other libraries it links. A program links them whole and exports
# what they export (tolvex_link_internal), so that a libtolvex.so it loads binds to the
# program's copy, the one whose state the program sets.
function(tolvex_internal_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "TOLVEX;OTHERS")
  add_library(${target}_internal STATIC $<TARGET_OBJECTS:${target}>)
  tolvex_warnings(${target}_internal)
  target_include_directories(${target}_internal PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/include)
  tolvex_link_internal(${target}_internal PUBLIC ${arg_TOLVEX})
  target_link_libraries(${target}_internal PUBLIC ${arg_OTHERS})
endfunction()

# Links a test or benchmark program with the _internal copies of the shipped libraries
# named, whole, and has it export their interface (see tolvex_internal_library).
function(tolvex_link_internal target scope)
  set(libraries)
  foreach(library IN LISTS ARGN)
    list(APPEND libraries "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}_internal>")
  endforeach()
  target_link_libraries(${target} ${scope} ${libraries})
endfunction()
