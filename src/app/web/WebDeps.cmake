# The libraries of the browser build, built for WebAssembly by scripts/setup-web into its cache;
# they stand in for the system packages that the desktop build finds.
set(TARVEX_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where scripts/setup-web installed the WebAssembly libraries")
if(NOT EXISTS "${TARVEX_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "The WebAssembly libraries are missing from ${TARVEX_WEB_DEPS}: run "
    "scripts/setup-web (make web does)")
endif()

# The game throws and catches C++ exceptions: with the WebAssembly instructions for them, not
# through a JavaScript call around every call that may throw. The browser has no threads to give.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# What its C++ library lacks of C++20 (src/app/web/compat).
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/src/app/web/compat")
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/src/app/web/compat/WebCompat.h")
# Files that the web build replaces with its own.
set(TARVEX_PLATFORM_EXCLUDE
    "/engine/base/Tasks\\.cpp$|/engine/sdl/(FontFinder|ImGuiLayer|ThaiWords)\\.cpp$|/services/ads/AdCallbackThread\\.cpp$")

function(tarvex_web_import target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS ARGN)
    list(APPEND libs "${TARVEX_WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${TARVEX_WEB_DEPS}/include"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

tarvex_web_import(Threads::Threads)
tarvex_web_import(nlohmann_json::nlohmann_json)
tarvex_web_import(fmt::fmt)
set_property(TARGET fmt::fmt PROPERTY INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)
add_library(tarvex_fmt INTERFACE)
target_link_libraries(tarvex_fmt INTERFACE fmt::fmt)
tarvex_web_import(SQLite::SQLite3 sqlite3)
tarvex_web_import(OpenSSL::Crypto crypto)
# Static libraries link in this order: each before what it uses.
tarvex_web_import(PkgConfig::SDL2 SDL2_ttf SDL2_image harfbuzz freetype SDL2)
set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
             "${TARVEX_WEB_DEPS}/include/SDL2")
# stb's PNG writer is compiled into the game (src/engine/web/StbImageWrite.cpp).
tarvex_web_import(PkgConfig::STB)
set_property(TARGET PkgConfig::STB APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
             "${TARVEX_WEB_DEPS}/include/stb")
tarvex_web_import(PkgConfig::FRIBIDI fribidi)
set_property(TARGET PkgConfig::FRIBIDI APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
             "${TARVEX_WEB_DEPS}/include/fribidi")
tarvex_web_import(PkgConfig::TEXTLIBS fribidi harfbuzz freetype)
set_property(TARGET PkgConfig::TEXTLIBS APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
             "${TARVEX_WEB_DEPS}/include/fribidi" "${TARVEX_WEB_DEPS}/include/harfbuzz"
             "${TARVEX_WEB_DEPS}/include/freetype2")
