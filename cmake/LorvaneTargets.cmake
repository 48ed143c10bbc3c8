# Helpers that keep every target alike: sources found by folder, our warnings as errors,
# and one test executable per area labelled with the area's name.

function(lorvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12's optimiser reports these two falsely on std::string and std::optional code at -O2
  # and above (its bugs 105329 and 105651); they stay visible as warnings.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-error=restrict -Wno-error=maybe-uninitialized)
  endif()
endfunction()

# lorvane_library(NAME folder [QT] [PUBLIC_DEPS ...])
# Sources are every .h and .cpp under the folder (headers too, so Qt's moc sees them).
function(lorvane_library name)
  cmake_parse_arguments(ARG "QT" "" "PUBLIC_DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  lorvane_warnings(${name})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# lorvane_test_area(area [QT] LIBS ...): one executable from every .cpp in tests/<area>/,
# discovered into CTest when the tests run (so sanitizer builds do not run them at build time).
function(lorvane_test_area area)
  cmake_parse_arguments(ARG "QT" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp"
       "${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.h")
  if(NOT sources)
    return()
  endif()
  set(exe tests_${area})
  add_executable(${exe} ${sources})
  lorvane_warnings(${exe})
  if(ARG_QT)
    set_target_properties(${exe} PROPERTIES AUTOMOC ON)
    target_link_libraries(${exe} PRIVATE LorvaneQtTestMain)
  else()
    target_link_libraries(${exe} PRIVATE LorvaneTestMain)
  endif()
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${area} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
