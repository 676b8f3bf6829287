# The page: slime.html/.js/.wasm and slime.data (content and the fonts the front-end draws
# text with) in one static folder, build-web/site/. The sound clips are not downloaded: the
# page synthesises them at start with the same synthesiser (they would be most of the site).
target_sources(slime PRIVATE ${CMAKE_SOURCE_DIR}/tools/synth_sounds.cpp)
set_source_files_properties(${CMAKE_SOURCE_DIR}/tools/synth_sounds.cpp PROPERTIES COMPILE_DEFINITIONS SLIME_SYNTH_NO_MAIN)
target_include_directories(slime PRIVATE ${CMAKE_SOURCE_DIR}/tools)
set(SLIME_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(SLIME_FONT_DIR /usr/share/fonts/truetype/dejavu)
file(GLOB_RECURSE SLIME_PACKED_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(SLIME_WEB_PAGE_FILES ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/glue.js)
set_target_properties(slime PROPERTIES
  SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${SLIME_SITE_DIR}
  # The packed files are read at link time: a changed asset, sound or page relinks.
  LINK_DEPENDS "${SLIME_PACKED_ASSETS};${SLIME_WEB_PAGE_FILES}")
file(WRITE ${CMAKE_BINARY_DIR}/web-library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(slime PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:-sEXPORTED_FUNCTIONS=[\"_main\",\"_slime_driver\"]"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=[\"ccall\",\"cwrap\",\"FS\",\"IDBFS\",\"UTF8ToString\",\"addRunDependency\",\"removeRunDependency\"]"
  # SDL2's audio and its callbacks need these two from emscripten's JavaScript library; their
  # names start with '$', which a shell would eat, so they come from a file.
  "SHELL:-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-functions.json"
  -sMINIFY_HTML=0
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/glue.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${SLIME_FONT_DIR}/DejaVuSans.ttf@${SLIME_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${SLIME_FONT_DIR}/DejaVuSans-Bold.ttf@${SLIME_FONT_DIR}/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${SLIME_FONT_DIR}/DejaVuSansMono.ttf@${SLIME_FONT_DIR}/DejaVuSansMono.ttf")

# With -DCMAKE_UNITY_BUILD=ON (scripts/web.sh sets it: one compiler start per batch of files
# halves the web build's time), these keep to themselves: their file-local names are also
# used, differently, by files beside them.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/scenes/RoundHud.cpp
                            ${CMAKE_SOURCE_DIR}/src/scenes/ResultRewards.cpp
                            ${CMAKE_SOURCE_DIR}/src/round/GameManagerScript.cpp
                            ${CMAKE_SOURCE_DIR}/src/economy/GameModesUIManager.cpp
                            ${CMAKE_SOURCE_DIR}/src/platform/desktop/InspectorOverlay.cpp
                            ${CMAKE_SOURCE_DIR}/tools/synth_sounds.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
