# SPDX-License-Identifier: MIT
# The compiler's warnings, set on each of Tolvex's targets rather than on the whole
# directory, so that a target of someone else's added to the build (a library brought in
# with add_subdirectory) keeps its own; errors with TOLVEX_WERROR=ON.

# The warnings every source of the target is compiled with; its users are not touched.
function(tolvex_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(TOLVEX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  set_property(TARGET ${target} PROPERTY TOLVEX_WARNINGS ON)
endfunction()

# The targets that compile sources, in the folder and every folder below it.
function(tolvex_compiled_targets dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    tolvex_compiled_targets(${subdir} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Stops the configuration when a target of the tree was made without tolvex_warnings, so
# that a new target cannot quietly build without them.
function(tolvex_require_warnings)
  tolvex_compiled_targets(${CMAKE_SOURCE_DIR} targets)
  set(missing)
  foreach(target IN LISTS targets)
    get_target_property(warned ${target} TOLVEX_WARNINGS)
    if(NOT warned)
      list(APPEND missing ${target})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " names)
    message(FATAL_ERROR "targets without tolvex_warnings(): ${names}; call it after each add_library or add_executable")
  endif()
endfunction()
