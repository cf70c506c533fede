# Each library publishes its headers under their source path ("engine/core/World.h",
# "game/model/GameModel.h") through an include root of its own: a folder in the build tree that
# links to the library's sources and nothing else. A target sees the headers of the libraries it
# links and no others, so an engine module cannot include a game header and a game folder cannot
# include a folder above it; the build fails where the layering would break.

# inkfire_headers(<target> <path>...): <path> is a source folder ("engine/core") or a single
# header ("game/GameTypes.h") relative to the repository root.
function(inkfire_headers target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(path ${ARGN})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
