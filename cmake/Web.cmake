# The web build (the `web` preset, emscripten): the libraries scripts/web-deps built from Debian's
# sources, under the names the desktop build finds them by, so every module links the same way.
# OpenGL (epoxy) and sound (OpenAL, ALSA) are where the platforms differ; their modules say so.
set(INKFIRE_WEB_DEPS "$ENV{INKFIRE_WEB_DEPS}" CACHE PATH
  "The prefix scripts/web-deps prints: the web build's libraries")
if(NOT EXISTS "${INKFIRE_WEB_DEPS}/.complete")
  message(FATAL_ERROR "The web build needs its libraries: run scripts/web (or set INKFIRE_WEB_DEPS "
    "to what scripts/web-deps prints); '${INKFIRE_WEB_DEPS}' has none")
endif()
set(WEB_INCLUDE "${INKFIRE_WEB_DEPS}/include")
set(WEB_LIB "${INKFIRE_WEB_DEPS}/lib")

# web_library(<target> INCLUDES <dir>... LIBS <name>...)
function(web_library target)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${ARG_INCLUDES})
  foreach(lib ${ARG_LIBS})
    target_link_libraries(${target} INTERFACE "${WEB_LIB}/lib${lib}.a")
  endforeach()
endfunction()

web_library(nlohmann_json::nlohmann_json INCLUDES ${WEB_INCLUDE})
web_library(glm::glm INCLUDES ${WEB_INCLUDE})
web_library(SQLite::SQLite3 INCLUDES ${WEB_INCLUDE} LIBS sqlite3)
web_library(SDL2::SDL2 INCLUDES ${WEB_INCLUDE}/SDL2 LIBS SDL2)
web_library(PkgConfig::BULLET INCLUDES ${WEB_INCLUDE}/bullet LIBS Bullet)
web_library(PkgConfig::IMGUI INCLUDES ${WEB_INCLUDE}/imgui LIBS imgui)
web_library(PkgConfig::STB INCLUDES ${WEB_INCLUDE}/stb LIBS stb)
set(RECAST_INCLUDE_DIR ${WEB_INCLUDE} CACHE PATH "")
set(RECAST_LIBRARY ${WEB_LIB}/libRecast.a CACHE FILEPATH "")
set(DETOUR_LIBRARY ${WEB_LIB}/libDetour.a CACHE FILEPATH "")
set(DETOUR_CROWD_LIBRARY ${WEB_LIB}/libDetourCrowd.a CACHE FILEPATH "")

# Floats round the same way in both builds: no fused multiply-adds where the desktop has none.
add_compile_options(-ffp-contract=off)
# Both builds go through the same engine and game; what a browser cannot do (threads, a blocking
# frame loop) is handled at the platform seams, under __EMSCRIPTEN__.
add_link_options(-sALLOW_MEMORY_GROWTH=1)
