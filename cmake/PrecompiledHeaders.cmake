# Precompiled headers for the build's own C++ targets: Boost.JSON, SDL and GoogleTest (and
# the standard headers they include) for the targets that link them. Standard headers of
# their own are left out: with them, GCC 12's string code warns falsely (array bounds,
# stringop overflow) in sources that compile cleanly without. A header
# precompiled with one set of macros is only valid where the same macros reach the
# headers, so the targets are grouped by which of those libraries they link (each brings
# its own definitions, such as SDL's _REENTRANT and Boost's linking macros); the first
# target of a group builds the group's header and the others reuse it.
#
# Compiles that use a precompiled header are not cached by ccache without extra
# sloppiness settings, so with ccache as the launcher the option defaults to OFF.

# out: every target that `target` links, directly or through others' interfaces.
function(lumo_link_closure target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    set(links)
    foreach(property IN ITEMS LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(value ${current} ${property})
      if(value)
        list(APPEND links ${value})
      endif()
    endforeach()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      list(APPEND queue ${link})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# out: the libraries of `closure` that decide which precompiled header fits.
function(lumo_pch_group closure out)
  set(group)
  foreach(library IN ITEMS Boost::json PkgConfig::SDL2 GTest::gtest)
    if(library IN_LIST closure)
      list(APPEND group ${library})
    endif()
  endforeach()
  set(${out} "${group}" PARENT_SCOPE)
endfunction()

# out: the headers precompiled for a group.
function(lumo_pch_headers group out)
  set(headers)
  if(Boost::json IN_LIST group)
    list(APPEND headers <boost/json.hpp>)
  endif()
  if(PkgConfig::SDL2 IN_LIST group)
    list(APPEND headers <SDL.h>)
  endif()
  if(GTest::gtest IN_LIST group)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# out: the C++ libraries and executables defined in `dir` and its subdirectories.
function(lumo_own_targets dir out)
  get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
  set(found)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    lumo_own_targets(${subdir} sub_found)
    list(APPEND found ${sub_found})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Gives every C++ target of the project the precompiled header of its group.
function(lumo_precompile_headers)
  lumo_own_targets(${PROJECT_SOURCE_DIR} targets)
  set(owners)
  foreach(target IN LISTS targets)
    lumo_link_closure(${target} closure)
    lumo_pch_group("${closure}" group)
    string(REPLACE ";" "+" key "pch+${group}")
    if(NOT group)
      continue()
    elseif(DEFINED owner_${key})
      target_precompile_headers(${target} REUSE_FROM ${owner_${key}})
    else()
      lumo_pch_headers("${group}" headers)
      target_precompile_headers(${target} PRIVATE ${headers})
      set(owner_${key} ${target})
      list(APPEND owners "${target} (${group})")
    endif()
  endforeach()
  list(JOIN owners ", " owners)
  message(STATUS "Precompiled headers built by: ${owners}")
endfunction()
