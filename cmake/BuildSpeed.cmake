# Compile-time savings for a build from nothing (CI's `make test` builds three configurations on
# two cores). Included at the top; the settings go onto the targets once all of them exist.

# A shared header parsed once per target instead of once per file. A compiler cache already
# skips the repeat work, and it cannot reuse results across build folders that carry a
# precompiled header, so builds through ccache go without.
set(tarvex_pch_default ON)
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND NOT "$ENV{CCACHE_DISABLE}")
  set(tarvex_pch_default OFF)
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(tarvex_pch_default OFF)
endif()
option(TARVEX_PCH "Precompile the standard, fmt, JSON and gtest headers for the tests" ${tarvex_pch_default})

set(TARVEX_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <deque> <filesystem> <fstream>
  <functional> <map> <memory> <mutex> <optional> <set> <sstream> <stdexcept> <string> <thread>
  <utility> <vector> <fmt/format.h> <nlohmann/json.hpp>)

function(tarvex_targets_in dir out)
  get_property(found DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tarvex_targets_in("${sub}" more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# SDL's flags define _REENTRANT, which the standard headers read, so the targets that link SDL
# need a header of their own.
function(tarvex_links_sdl target out)
  get_property(known GLOBAL PROPERTY tarvex_links_sdl_${target} SET)
  if(known)
    get_property(result GLOBAL PROPERTY tarvex_links_sdl_${target})
    set(${out} ${result} PARENT_SCOPE)
    return()
  endif()
  set(result OFF)
  if(target STREQUAL "PkgConfig::SDL2")
    set(result ON)
  else()
    get_target_property(imported ${target} IMPORTED)
    set(libs "")
    if(NOT imported)
      get_target_property(libs ${target} LINK_LIBRARIES)
    endif()
    get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS libs iface)
      if(TARGET "${lib}")
        tarvex_links_sdl("${lib}" sub)
        if(sub)
          set(result ON)
          break()
        endif()
      endif()
    endforeach()
  endif()
  set_property(GLOBAL PROPERTY tarvex_links_sdl_${target} ${result})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(tarvex_speed_up)
  tarvex_targets_in("${CMAKE_SOURCE_DIR}" targets)
  set(test_pch "")
  set(test_sdl_pch "")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH dir "${CMAKE_SOURCE_DIR}" "${dir}")
    if(dir MATCHES "^tests(/|$)")
      # The test code itself is not what ships: built unoptimised it compiles in half the time,
      # while the libraries under test keep the configuration's optimisation.
      target_compile_options(${t} PRIVATE -O0)
      set(kind test_pch)
    else()
      # Not the libraries: with a precompiled header g++ 12 also reports the false out-of-bounds
      # warnings that it keeps quiet inside the standard headers when optimising.
      continue()
    endif()
    if(NOT TARVEX_PCH)
      continue()
    endif()
    tarvex_links_sdl(${t} sdl)
    if(sdl)
      string(REPLACE "_pch" "_sdl_pch" kind ${kind})
    endif()
    # One header per kind, shared by every target of that kind (their flags agree).
    if("${${kind}}" STREQUAL "")
      target_precompile_headers(${t} PRIVATE ${TARVEX_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
      set(${kind} ${t})
    else()
      target_precompile_headers(${t} REUSE_FROM ${${kind}})
    endif()
    # A header built with other flags is skipped silently; say so instead.
    target_compile_options(${t} PRIVATE -Winvalid-pch -Wno-error=invalid-pch)
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL tarvex_speed_up)
