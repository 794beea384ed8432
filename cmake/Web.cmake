# The browser build (emscripten, see scripts/web.sh): the engine layer with the headless and web backends,
# and the game. No SDL, curl, GoogleTest or benchmark: the page is the whole product, and node runs the
# same nubra.js for the auto-play check.
#
# Outputs in the build folder: nubra.js + nubra.wasm, the page (index.html, manifest.webmanifest, sw.js,
# icons) and nothing else, so the folder can be served as it stands.

# Exceptions on: preferences, saved games and remote JSON are read by code that catches a parser's error
# and falls back; without exception support a throw aborts the page instead (a blank screen).
option(NUBRA_WEB_EXCEPTIONS "Build the page with C++ exceptions" ON)

# The one JSON library is header-only: only its folder goes on the include path, never all of /usr/include.
find_path(NUBRA_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
set(NUBRA_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${NUBRA_WEB_INCLUDE})
file(CREATE_LINK ${NUBRA_JSON_DIR}/nlohmann ${NUBRA_WEB_INCLUDE}/nlohmann SYMBOLIC)

# The link step's JS optimiser needs acorn, which Debian installs where the system node does not look.
set(NUBRA_NODE_PATH "/usr/share/nodejs" CACHE PATH "Folder with node's acorn module (link step)")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${NUBRA_NODE_PATH})

set(web_opt -O2)  # -Oz is several times slower for a few per cent of size
# WebAssembly's own exceptions (browsers since 2021, node 17): a third smaller and faster than the JS-built
# form (-fexceptions), which every call that may throw leaves through a JS wrapper.
set(NUBRA_WEB_EH_FLAG "-fwasm-exceptions" CACHE STRING "How the page's C++ exceptions are built")
set(NUBRA_WEB_OPT "-O2" CACHE STRING "Optimisation of the page")
set(web_opt ${NUBRA_WEB_OPT})
# The link step's own passes (wasm-opt over the whole module, the JS glue's minifier) at -Oz: they shrink
# without undoing the compiler's inlining of per-frame code, and auto-play under node keeps its pace.
set(NUBRA_WEB_LINK_OPT "-Oz" CACHE STRING "Optimisation of the page's link step")
set(web_eh)
if(NUBRA_WEB_EXCEPTIONS)
  set(web_eh ${NUBRA_WEB_EH_FLAG})
endif()
# The game needs RTTI for its components' dynamic_cast, but nothing asks a std::function or a shared_ptr
# what it holds: without the standard library's type queries each stored lambda loses its type_info, its
# mangled name and two virtual functions (about 30 KB of the wasm). Every part of the library that reads
# this macro keeps its layout with it (std::function is header-only; shared_ptr's base keeps the slot).
add_compile_definitions(_LIBCPP_NO_RTTI)
# Source paths (__FILE__ in log lines and checks) are kept relative: the page carries no path of the
# machine that built it.
add_compile_options(${NUBRA_WARNINGS} -Wno-deprecated-experimental-coroutine
                    ${web_opt} ${web_eh} -ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)
include_directories(SYSTEM src/platform/web/shim ${NUBRA_WEB_INCLUDE})

file(GLOB WEB_ENGINE_SRC CONFIGURE_DEPENDS src/platform/*.cpp src/platform/headless/*.cpp src/platform/web/*.cpp
  src/platform/sdk/*.cpp)
# The browser has its own web client (WebHttpClient.cpp), and no processes or system scheduler.
list(FILTER WEB_ENGINE_SRC EXCLUDE REGEX "/(Curl[^/]*|DesktopReminders|CommandRunner)\\.cpp$")
add_library(nubra_engine STATIC ${WEB_ENGINE_SRC})
target_include_directories(nubra_engine PUBLIC src)

file(GLOB_RECURSE WEB_GAME_SRC CONFIGURE_DEPENDS
  src/core/*.cpp src/shell/*.cpp src/state/*.cpp src/presentation/*.cpp src/services/*.cpp src/content/*.cpp)
add_library(nubra_game STATIC ${WEB_GAME_SRC})
target_link_libraries(nubra_game PUBLIC nubra_engine)

# Code that runs at start-up or now and then, never per frame (the services and their parsers, the
# scenes' building, the command line) is optimised for size: it is most of the download.
set(NUBRA_WEB_SIZE_OPT "-Os" CACHE STRING "Optimisation of the page's start-up and service code")
file(GLOB WEB_SIZE_SRC CONFIGURE_DEPENDS src/platform/sdk/*.cpp src/services/*.cpp src/content/*.cpp
  src/platform/CommandLine.cpp src/platform/Settings.cpp src/platform/Prefs.cpp src/platform/ImageDownload.cpp
  src/platform/GameFiles.cpp src/main.cpp)
if(NUBRA_WEB_SIZE_OPT)
  set_source_files_properties(${WEB_SIZE_SRC} PROPERTIES COMPILE_OPTIONS ${NUBRA_WEB_SIZE_OPT})
endif()

set(web_lib ${CMAKE_SOURCE_DIR}/src/platform/web/nubra_web.js)
add_executable(nubra src/main.cpp)
target_link_libraries(nubra PRIVATE nubra_game)
target_compile_definitions(nubra PRIVATE NUBRA_VERSION="${PROJECT_VERSION}")
set_target_properties(nubra PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                      LINK_DEPENDS "${web_lib};${CMAKE_SOURCE_DIR}/data/settings.json")
target_link_options(nubra PRIVATE ${NUBRA_WEB_LINK_OPT} ${web_eh}
  -sENVIRONMENT=web,node       # node runs the same file for headless auto-play
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sEXIT_RUNTIME=0             # the page keeps running after main() has set up its frames
  -sNODEJS_CATCH_EXIT=0
  -sNODEJS_CATCH_REJECTION=0
  -sEXPORTED_RUNTIME_METHODS=[UTF8ToString]
  --embed-file ${CMAKE_SOURCE_DIR}/data@/share/nubra  # the game's own files (settings, privacy page)
  --js-library ${web_lib})

# The page around it, copied next to nubra.js; the service worker gets the build's fingerprint so that
# a new build replaces the cached one on the next visit.
# Made again when the game or any page file changes (an edited page alone relinks nothing).
file(GLOB WEB_PAGE LIST_DIRECTORIES false CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/page.stamp
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/web -DOUT=${CMAKE_BINARY_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/WebPage.cmake
  # The privacy page the game opens when no address is configured, served next to the page.
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/data/privacy.html ${CMAKE_BINARY_DIR}/privacy.html
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/page.stamp
  DEPENDS nubra ${WEB_PAGE} ${CMAKE_SOURCE_DIR}/data/privacy.html ${CMAKE_SOURCE_DIR}/cmake/WebPage.cmake
  VERBATIM)
add_custom_target(web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/page.stamp)

# The page's icons, drawn by the game's own art code at build time (node runs the tool).
add_executable(web_icons tools/web_icons.cpp)
target_link_libraries(web_icons PRIVATE nubra_game)
target_link_options(web_icons PRIVATE ${web_eh} -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1)
set_target_properties(web_icons PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
find_program(NUBRA_NODE node REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icon-192.png ${CMAKE_BINARY_DIR}/icon-512.png ${CMAKE_BINARY_DIR}/icon-maskable-512.png
  COMMAND ${NUBRA_NODE} --no-experimental-fetch $<TARGET_FILE:web_icons> ${CMAKE_BINARY_DIR}
  DEPENDS web_icons
  COMMENT "Drawing the page's icons")
add_custom_target(web_icon_files ALL DEPENDS ${CMAKE_BINARY_DIR}/icon-192.png ${CMAKE_BINARY_DIR}/icon-512.png
                  ${CMAKE_BINARY_DIR}/icon-maskable-512.png)
