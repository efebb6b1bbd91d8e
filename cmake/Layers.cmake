# Each layer is one library target. A layer's headers are reached as "<layer>/..." through an
# include folder that holds only that layer, so a layer can include exactly the layers it links.
function(shinebox_layer_include layer)
  set(dir ${CMAKE_BINARY_DIR}/include/${layer})
  file(MAKE_DIRECTORY ${dir})
  if(NOT EXISTS ${dir}/${layer})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${layer} ${dir}/${layer} SYMBOLIC)
  endif()
  set(${layer}_INCLUDE_DIR ${dir} PARENT_SCOPE)
endfunction()

# Warnings for our own code only; third-party headers come in as system headers.
function(shinebox_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # GCC 12's -Wrestrict reports overlapping copies inside libstdc++'s string concatenation
  # ("x" + std::to_string(n)) in optimised builds, where there are none (GCC bug 105329): off
  # there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-Wno-restrict>)
  endif()
  if(SHINEBOX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# add_shinebox_layer(name [LINKS ...]) — a static library from every .cpp under <name>/.
function(add_shinebox_layer name)
  cmake_parse_arguments(ARG "" "" "LINKS;PRIVATE_LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  shinebox_layer_include(${name})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${${name}_INCLUDE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    shinebox_warnings(${name})
  else()
    # A layer with headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${${name}_INCLUDE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS} ${ARG_PRIVATE_LINKS})
  endif()
endfunction()
