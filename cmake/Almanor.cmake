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

# almanor_form(target FILE name.FDL SOURCES ...): a form as a plug-in module
# named exactly as other forms open it. Forms link the host and nothing else.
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
  target_link_libraries(${target} PRIVATE almanor_host ${F_LIBS})
  almanor_warnings(${target})
endfunction()

# almanor_host_part(name): one folder of the host as an object library that
# goes into the one shared host library. Links nothing of Qt.
function(almanor_host_part name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(host_${name} OBJECT ${sources})
  target_include_directories(host_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(host_${name} PUBLIC ${ARGN})
  almanor_warnings(host_${name})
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

# almanor_test(name SOURCES ... LIBS ...): a GoogleTest program run by CTest.
function(almanor_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE almanor_host GTest::gtest GTest::gmock ${T_LIBS})
  almanor_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ALMANOR_FORM_DIR=${ALMANOR_FORM_OUTPUT_DIR}")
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
