# The web build (emcmake cmake): the same targets the desktop build finds on the system, here
# made from the libraries scripts/web-deps.sh builds for WebAssembly. scripts/web.sh passes
# SLIME_WEB_DEPS, the file that script writes.
if(NOT SLIME_WEB_DEPS OR NOT EXISTS "${SLIME_WEB_DEPS}")
  message(FATAL_ERROR "The web build needs its libraries: run scripts/web-deps.sh and pass "
                      "-DSLIME_WEB_DEPS=<the file it prints> (scripts/web.sh does both)")
endif()
include("${SLIME_WEB_DEPS}")

# Every object of ours: C++ exceptions (the game catches them in a few places) and tail calls
# (the coroutines hand over to each other by one). This libc++ keeps the coroutine library
# under std::experimental, which it warns about; that is known and no fault of ours.
# The exceptions are WebAssembly's own (Chromium has them since 95, Firefox since 100, Safari
# since 15.2, and so has the Node that runs the build's tools), not the JavaScript emulation,
# which routes each call that may unwind through a JavaScript trampoline: that made the
# page's sound synthesis about twice as slow, the round about a tenth slower and the program
# half a megabyte larger.
add_compile_options(-fwasm-exceptions -mtail-call)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
# Our SDL is SDL2 from its sources, never emscripten's own built-in SDL.
add_link_options(-fwasm-exceptions -mtail-call -sUSE_SDL=0)

function(slime_web_library target)
  cmake_parse_arguments(ARG "" "" "INCLUDE;LIBS;DEFINES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDE}"
                                             INTERFACE_LINK_LIBRARIES "${ARG_LIBS}"
                                             INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

set(BULLET_INCLUDE_DIRS "${SLIME_WEB_BULLET}/include/bullet")
slime_web_library(PkgConfig::BULLET INCLUDE "${BULLET_INCLUDE_DIRS}"
  LIBS "${SLIME_WEB_BULLET}/lib/libBulletDynamics.a;${SLIME_WEB_BULLET}/lib/libBulletCollision.a;${SLIME_WEB_BULLET}/lib/libLinearMath.a")
slime_web_library(SQLite::SQLite3 INCLUDE "${SLIME_WEB_SQLITE3}/include" LIBS "${SLIME_WEB_SQLITE3}/lib/libsqlite3.a")
slime_web_library(fmt::fmt INCLUDE "${SLIME_WEB_HEADERS}" DEFINES FMT_HEADER_ONLY=1)
slime_web_library(glm::glm INCLUDE "${SLIME_WEB_HEADERS}")
slime_web_library(nlohmann_json::nlohmann_json INCLUDE "${SLIME_WEB_HEADERS}")
# One thread: nothing to link.
slime_web_library(Threads::Threads)
set(RECAST_INCLUDE_DIR "${SLIME_WEB_RECASTNAVIGATION}/include/recastnavigation")
set(RECAST_LIBRARY "${SLIME_WEB_RECASTNAVIGATION}/lib/libRecast.a")
set(DETOUR_LIBRARY "${SLIME_WEB_RECASTNAVIGATION}/lib/libDetour.a")
set(DETOUR_CROWD_LIBRARY "${SLIME_WEB_RECASTNAVIGATION}/lib/libDetourCrowd.a")

# The front-end's SDL2, its text and its sound; OpenGL ES 3 (WebGL2) comes with emscripten.
slime_web_library(PkgConfig::SDL2
  INCLUDE "${SLIME_WEB_LIBSDL2}/include/SDL2;${SLIME_WEB_LIBSDL2_TTF}/include/SDL2;${SLIME_WEB_LIBSDL2_MIXER}/include/SDL2"
  LIBS "${SLIME_WEB_LIBSDL2_MIXER}/lib/libSDL2_mixer.a;${SLIME_WEB_LIBSDL2_TTF}/lib/libSDL2_ttf.a;${SLIME_WEB_FREETYPE}/lib/libfreetype.a;${SLIME_WEB_LIBSDL2}/lib/libSDL2.a")
slime_web_library(PkgConfig::EPOXY)

# Host-side tools built for the web run under Node with the real file system.
# (Compiled at once: this emscripten would fetch the .wasm as a URL under a Node that has fetch.)
set(SLIME_WEB_TOOL_LINK_OPTIONS -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
# (Not the toolchain's emulator line: it passes a flag today's Node refuses.)
find_program(SLIME_WEB_NODE node REQUIRED)
