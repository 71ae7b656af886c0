# The libraries of the web build, in place of the system's: scripts/web builds
# SDL2, Bullet and Recast/Detour from Debian's source packages with emscripten
# into FERNCLAW_WEB_DEPS, and leaves there the sources of SQLite and Dear
# ImGui, which are compiled here. The header-only libraries (glm, nlohmann
# json, stb) are Debian's own headers. Each gets the target name the desktop
# build uses, so the layers below link the same names.
set(FERNCLAW_WEB_DEPS "" CACHE PATH "Where scripts/web installed the web build's libraries")
if(NOT EXISTS "${FERNCLAW_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "FERNCLAW_WEB_DEPS (${FERNCLAW_WEB_DEPS}) holds no web libraries: build with scripts/web")
endif()
set(deps ${FERNCLAW_WEB_DEPS})
set(FERNCLAW_CONTENT_AT /content)  # preloaded there (web/WebPage.cmake)

# Threads everywhere: code with and without shared memory does not link.
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)
# What emscripten's libc++ 14 lacks of C++20, in the standard's names.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-include$<SEMICOLON>${CMAKE_SOURCE_DIR}/web/compat/WebCompat.h>)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
# The compiler finds the coroutine types through web/compat/coroutine and
# would say so at every routine.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# Debian's header-only libraries, seen through folders of their own (the
# whole /usr/include would bring the desktop's C library headers).
set(headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${headers})
foreach(lib glm nlohmann)
  if(NOT EXISTS ${headers}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${headers}/${lib} SYMBOLIC)
  endif()
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${headers})

add_library(Threads::Threads INTERFACE IMPORTED)

# stb: Debian's desktop build has the implementations in a shared library;
# here they are compiled once.
add_library(web_stb STATIC ${CMAKE_SOURCE_DIR}/web/StbImplementation.c)
target_include_directories(web_stb SYSTEM PUBLIC /usr/include/stb)
target_compile_options(web_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS web_stb)

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE ${deps}/include/SDL2)
target_link_libraries(SDL2::SDL2 INTERFACE ${deps}/lib/libSDL2.a)

# WebGL2 through emscripten's GLES 3.0 (linked by the program's options).
add_library(OpenGL::GL INTERFACE IMPORTED)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${deps}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE
  ${deps}/lib/libBulletDynamics.a ${deps}/lib/libBulletCollision.a ${deps}/lib/libLinearMath.a)

add_library(recastnav INTERFACE)
target_include_directories(recastnav SYSTEM INTERFACE ${deps}/include/recastnavigation)
target_link_libraries(recastnav INTERFACE
  ${deps}/lib/libDetourCrowd.a ${deps}/lib/libDetour.a ${deps}/lib/libRecast.a)

# SQLite without its write-ahead log: closing a WAL database deadlocks under
# emscripten's threads, and the browser's file system has no shared memory
# for the log's index anyway. The store then keeps a rollback journal.
add_library(web_sqlite STATIC ${deps}/src/sqlite/sqlite3.c)
target_include_directories(web_sqlite SYSTEM PUBLIC ${deps}/src/sqlite)
target_compile_definitions(web_sqlite PRIVATE SQLITE_OMIT_WAL=1 SQLITE_OMIT_LOAD_EXTENSION=1 SQLITE_THREADSAFE=1)
target_compile_options(web_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS web_sqlite)

set(imgui ${deps}/src/imgui)
add_library(web_imgui STATIC ${imgui}/imgui.cpp ${imgui}/imgui_draw.cpp ${imgui}/imgui_tables.cpp
  ${imgui}/imgui_widgets.cpp ${imgui}/backends/imgui_impl_sdl.cpp ${imgui}/backends/imgui_impl_opengl3.cpp)
target_include_directories(web_imgui SYSTEM PUBLIC ${imgui})
target_link_libraries(web_imgui PRIVATE SDL2::SDL2)
target_compile_options(web_imgui PRIVATE -w)
add_library(PkgConfig::IMGUI ALIAS web_imgui)
