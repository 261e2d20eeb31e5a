# The browser build (preset `web`, Debian's emscripten): the same engine and game as the desktop, with
# the browser backend, WebGL 2, OpenAL and the save in the browser's storage. scripts/web builds Bullet
# from Debian's source package into build/web-deps/ first; the other libraries are Debian's headers, used
# header-only, each through a folder of its own (never all of /usr/include, whose C library is not the
# toolchain's).
set(PAIRDROP_WEB_DEPS ${CMAKE_SOURCE_DIR}/build/web-deps CACHE PATH "Bullet built for the browser (scripts/web)")
if(NOT EXISTS ${PAIRDROP_WEB_DEPS}/bullet/libbullet.a)
  message(FATAL_ERROR "Pairdrop: no Bullet for the browser in ${PAIRDROP_WEB_DEPS}/bullet: run scripts/web")
endif()
set(WEB_HEADERS ${CMAKE_BINARY_DIR}/debian-headers)
file(MAKE_DIRECTORY ${WEB_HEADERS})
foreach(dir fmt nlohmann glm CLI)
  if(NOT EXISTS ${WEB_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${WEB_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()

# Exceptions on: the option parser and the curve reader report bad input through them. -O2 rather than
# CMake's -O3: a smaller download for the same frame time.
set(WEB_FLAGS -fexceptions -O2)
# Its clang 14 knows only the experimental coroutines (platform/time/Coroutine.h picks them).
set(PAIRDROP_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Woverloaded-virtual -Wimplicit-fallthrough -Werror -Wno-deprecated-experimental-coroutine)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "src/platform/(backend/DesktopBackend|store/Sqlite)")
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS src/core/*.cpp src/items/*.cpp src/levels/*.cpp
     src/economy/*.cpp src/rewards/*.cpp src/ads/*.cpp src/analytics/*.cpp src/audio/*.cpp
     src/sideviews/*.cpp src/scenes/*.cpp)
file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX "src/app/(Shots|GameWindow)")

add_executable(pairdrop ${ENGINE_SOURCES} ${GAME_SOURCES} ${APP_SOURCES})
target_include_directories(pairdrop PRIVATE src)
target_include_directories(pairdrop SYSTEM PRIVATE ${WEB_HEADERS} /usr/include/stb
                           ${PAIRDROP_WEB_DEPS}/bullet/include)
target_compile_options(pairdrop PRIVATE ${WEB_FLAGS} ${PAIRDROP_WARNINGS})
# The fonts are preloaded under /fonts with Debian's folder names.
# libc++ 14's std::vector has no constexpr constructor, so `constinit` (Refs.cpp) cannot hold there;
# clang still initialises those empty slots statically.
target_compile_definitions(pairdrop PRIVATE constinit= FMT_HEADER_ONLY=1 PAIRDROP_OPENAL=1 PAIRDROP_WEB=1
                           PAIRDROP_FONT_DIR="/fonts")
set(FONTS /usr/share/fonts/truetype)
# (SHELL: keeps CMake from folding the repeated --preload-file into one.)
set(WEB_PRELOAD
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${FONTS}/quicksand/Quicksand-Bold.ttf@/fonts/quicksand/Quicksand-Bold.ttf"
    "SHELL:--preload-file ${FONTS}/dejavu/DejaVuSans.ttf@/fonts/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file ${FONTS}/dejavu/DejaVuSans-Bold.ttf@/fonts/dejavu/DejaVuSans-Bold.ttf")
target_link_options(pairdrop PRIVATE ${WEB_FLAGS} -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal
                    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=0
                    -sEXPORTED_RUNTIME_METHODS=[] ${WEB_PRELOAD})
target_link_libraries(pairdrop PRIVATE ${PAIRDROP_WEB_DEPS}/bullet/libbullet.a)
set_target_properties(pairdrop PROPERTIES SUFFIX ".js")
file(GLOB_RECURSE CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET pairdrop APPEND PROPERTY LINK_DEPENDS ${CONTENT_FILES})
# Our own page (emscripten's HTML output runs a minifier that fails on Debian's Python).
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
