# Every module's public headers are linked into a tree of its own in the build folder, spelled as
# from src/ ("platform/core/engine.h"): headers/<target>/. A module and its dependents see that
# tree through the link, so a module reaches the headers of its DEPS (and theirs) and nothing
# else; an include without a DEPS entry fails to build. Headers named *_internal.h stay out:
# only the module's own folder, its private include directory, reaches them
# (#include "physics_internal.h").
set(PRIMEVAL_HEADERS_ROOT ${CMAKE_BINARY_DIR}/headers)
file(REMOVE_RECURSE ${PRIMEVAL_HEADERS_ROOT} ${CMAKE_BINARY_DIR}/public-headers)  # links to removed headers

# primeval_module(target dir DEPS ...): a static library of every .cpp below dir (a folder of
# headers only becomes an interface library). A folder that does not exist yet, or holds no
# code, makes no target; dependents skip it until code appears there, which re-runs CMake.
# Folders of modules declared earlier are left to them, so a module may sit inside another.
function(primeval_module target dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  set(root ${CMAKE_SOURCE_DIR}/${dir})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${root}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${root}/*.h)
  get_property(claimed GLOBAL PROPERTY PRIMEVAL_MODULE_DIRS)
  foreach(other ${claimed})
    foreach(f ${srcs} ${headers})
      string(FIND "${f}" "${other}/" at)
      if(at EQUAL 0)
        list(REMOVE_ITEM srcs ${f})
        list(REMOVE_ITEM headers ${f})
      endif()
    endforeach()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY PRIMEVAL_MODULE_DIRS ${root})

  if(NOT srcs AND NOT headers)
    set_property(GLOBAL APPEND PROPERTY PRIMEVAL_ABSENT_MODULES ${target})
    return()
  endif()

  set(include ${PRIMEVAL_HEADERS_ROOT}/${target})
  file(MAKE_DIRECTORY ${include})
  foreach(h ${headers})
    if(h MATCHES "_internal\\.h$")
      continue()
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${h})
    get_filename_component(relDir ${include}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${relDir})
    file(CREATE_LINK ${h} ${include}/${rel} SYMBOLIC)
  endforeach()

  get_property(absent GLOBAL PROPERTY PRIMEVAL_ABSENT_MODULES)
  set(deps ${M_DEPS})
  if(absent)
    list(REMOVE_ITEM deps ${absent})
  endif()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${include})
    # Quoted includes only, so a module's own time.h never stands in for the system's.
    target_compile_options(${target} PRIVATE "SHELL:-iquote ${root}")
    target_link_libraries(${target} PUBLIC ${deps} Threads::Threads)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${include})
    target_link_libraries(${target} INTERFACE ${deps} Threads::Threads)
  endif()
endfunction()

# primeval_test(name dir DEPS ...): one GoogleTest binary per test folder. Test fixtures may
# read the source tree (PRIMEVAL_SOURCE_DIR); the game itself never does.
function(primeval_test name dir)
  cmake_parse_arguments(T "BINARY" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE PRIMEVAL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # Tests that run the game binary say BINARY.
  if(T_BINARY)
    target_compile_definitions(${name} PRIVATE PRIMEVAL_BINARY="$<TARGET_FILE:primeval>")
    add_dependencies(${name} primeval)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# primeval_bench(name file DEPS ...)
function(primeval_bench name file)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  add_executable(${name} ${CMAKE_SOURCE_DIR}/${file})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE PRIMEVAL_BINARY="$<TARGET_FILE:primeval>")
endfunction()
