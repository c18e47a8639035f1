# Helpers shared by the project's targets.

# almanor_checked_build(): the build's checks. ALMANOR_WERROR turns the
# project's own warnings into errors. ALMANOR_SANITIZE builds every target,
# form modules included, with AddressSanitizer and UndefinedBehaviorSanitizer;
# the programs link the sanitizer runtime, so a module they load finds it,
# and carry its options (cmake/sanitizer_options.cpp): undefined behaviour
# stops the program, so a finding fails its test.
macro(almanor_checked_build)
  if(ALMANOR_WERROR)
    list(APPEND ALMANOR_WARNINGS -Werror)
  endif()
  if(ALMANOR_SANITIZE)
    # Numbers typed by users become shorts and counters: a conversion out of
    # range is undefined too, though GCC's "undefined" leaves it out.
    set(_sanitizers -fsanitize=address,undefined,float-cast-overflow)
    add_compile_options(${_sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(${_sanitizers})
    # GCC's flow analysis sees the instrumentation and warns of uninitialised
    # values that are not; the normal build keeps that warning.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      list(APPEND ALMANOR_WARNINGS -Wno-maybe-uninitialized)
    endif()
  endif()
endmacro()

# almanor_sanitized_programs(): with ALMANOR_SANITIZE, every program of the
# build gets the sanitizer runtime's options. Called once all targets exist.
function(almanor_sanitized_programs)
  if(NOT ALMANOR_SANITIZE)
    return()
  endif()
  set(options ${PROJECT_SOURCE_DIR}/cmake/sanitizer_options.cpp)
  set(suppressions "ALMANOR_LSAN_SUPPRESSIONS=\"${PROJECT_SOURCE_DIR}/cmake/lsan.supp\"")
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_sources(${target} PRIVATE ${options})
        set_source_files_properties(${options} TARGET_DIRECTORY ${target}
          PROPERTIES COMPILE_DEFINITIONS ${suppressions})
      endif()
    endforeach()
    get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${children})
  endwhile()
endfunction()

# almanor_warnings(target): the project's own code builds without warnings.
function(almanor_warnings target)
  target_compile_options(${target} PRIVATE ${ALMANOR_WARNINGS})
endfunction()

# almanor_headers(target PUBLIC|PRIVATE folder...): the include root of a
# target. Its headers are reached as "folder/name.h" through a root in the
# build tree that holds links to those folders alone, never the whole
# source tree: a library sees its own headers and those of the libraries it
# links, so an include that crosses a layer the wrong way does not compile.
function(almanor_headers target scope)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  foreach(folder IN LISTS ARGN)
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# almanor_library(target SHARED|STATIC [USES lib...] [PRIVATE lib...]): the
# sources of the current folder as one library, its headers reached as
# "<folder>/name.h"; USES are the libraries whose headers its own name.
function(almanor_library target kind)
  cmake_parse_arguments(L "" "" "USES;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} ${kind} ${sources})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  almanor_headers(${target} PUBLIC ${folder})
  target_link_libraries(${target} PUBLIC ${L_USES} PRIVATE ${L_PRIVATE})
  almanor_warnings(${target})
endfunction()

# almanor_form(target FILE name.FDL SOURCES ... [LIBS ...]): a form as a
# plug-in module named exactly as other forms open it. Forms link the form
# engine and the planner's libraries named in LIBS, nothing else.
function(almanor_form target)
  cmake_parse_arguments(F "" "FILE" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${F_SOURCES})
  string(REGEX REPLACE "\\.[^.]*$" "" base ${F_FILE})
  string(REGEX MATCH "\\.[^.]*$" ext ${F_FILE})
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${base} SUFFIX ${ext}
    LIBRARY_OUTPUT_DIRECTORY ${ALMANOR_FORM_OUTPUT_DIR}
    CXX_VISIBILITY_PRESET hidden
    BUILD_RPATH "$ORIGIN/../..")
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  almanor_headers(${target} PRIVATE ${folder})
  target_link_libraries(${target} PRIVATE almanor_formengine ${F_LIBS})
  almanor_warnings(${target})
endfunction()

# add_subdirectories_present(): every child folder with a CMakeLists.txt.
macro(add_subdirectories_present)
  file(GLOB _children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child IN LISTS _children)
    if(IS_DIRECTORY ${_child} AND EXISTS ${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()

# almanor_test(name [SERIAL] SOURCES ... LIBS ...): a GoogleTest program run
# by CTest, with the tests' shared helpers (tests/support). SERIAL: each of
# its tests runs alone, for tests that time what a window manager does.
function(almanor_test name)
  cmake_parse_arguments(T "SERIAL" "" "SOURCES;LIBS" ${ARGN})
  set(_serial)
  if(T_SERIAL)
    set(_serial RUN_SERIAL TRUE)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE almanor_host almanor_test_support GTest::gtest GTest::gmock
    ${T_LIBS})
  almanor_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ALMANOR_FORM_DIR=${ALMANOR_FORM_OUTPUT_DIR}" ${_serial})
endfunction()

# almanor_script_test(NAME SCRIPT FORMS): runs `almanor --script SCRIPT` on a
# fresh data folder of its own (so parallel runs never share one), with
# today fixed at 16 August 1994 and the forms taken from FORMS; then
# `almanor --check` on that folder, whose findings fail the test.
function(almanor_script_test name script forms)
  add_test(NAME ${name}
    COMMAND sh -c "d=$(mktemp -d) && '$<TARGET_FILE:almanor>' --script '${script}' --data \"$d\"; r=$?; '$<TARGET_FILE:almanor>' --check --data \"$d\" || r=1; rm -rf \"$d\"; exit $r")
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "ALMANOR_TODAY=1994-08-16;ALMANOR_FORM_DIR=${forms}")
endfunction()
