# Helpers that keep every target alike: sources found by folder, our warnings as errors,
# and one test executable per area labelled with the area's name.

# lorvane_precompiled(target KIND): the precompiled headers, parsed once and shared. KIND QT and
# QT_TESTS reuse one header each, built by a target that sees every Qt module the project uses, so
# a debug build holds a few of them instead of one per target (each is some 180 MB). Qt's headers
# test no module macro outside QtTest, and every Qt test executable but asyncqt's links every
# module, so one header serves each kind. KIND QT_CORE: the header of the libraries below the
# interface (Qt's core, network and bus modules): GCC refuses a header built with a module macro
# the file using it lacks, and those libraries lack QT_GUI_LIB. KIND OWN: a header of the target's
# own.
# CMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them, which shows a file that forgot an include.
# They still pay in unity batches: a batch of sixteen test files takes 36 s with one, 44 s without.
function(lorvane_precompiled target kind)
  if(kind STREQUAL "QT")
    target_precompile_headers(${target} REUSE_FROM LorvanePrecompiledQt)
  elseif(kind STREQUAL "QT_CORE")
    target_precompile_headers(${target} REUSE_FROM LorvanePrecompiledQtCore)
  elseif(kind STREQUAL "QT_TESTS")
    target_precompile_headers(${target} REUSE_FROM LorvanePrecompiledQtTests)
  elseif(kind STREQUAL "OWN_TESTS")
    target_precompile_headers(${target} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/pch/Tests.h")
  else()
    target_precompile_headers(${target} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/pch/Common.h")
  endif()
  # A shared header that does not fit a target is parsed as text instead: slower, never wrong.
  target_compile_options(${target} PRIVATE -Wno-error=invalid-pch)
endfunction()

# The holders of the shared precompiled headers of the libraries and benches: one with every Qt
# module, one with the core module alone (its macro is the one every Qt library defines; the
# network and bus modules' macros are tested by no header, so a file may define them as well).
function(lorvane_precompiled_holder)
  add_library(LorvanePrecompiledQt OBJECT "${PROJECT_SOURCE_DIR}/cmake/pch/Empty.cpp")
  target_link_libraries(LorvanePrecompiledQt PRIVATE
    Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::DBus Qt6::Svg)
  target_precompile_headers(LorvanePrecompiledQt PRIVATE "${PROJECT_SOURCE_DIR}/cmake/pch/Common.h")
  add_library(LorvanePrecompiledQtCore OBJECT "${PROJECT_SOURCE_DIR}/cmake/pch/Empty.cpp")
  target_link_libraries(LorvanePrecompiledQtCore PRIVATE Qt6::Core)
  target_precompile_headers(LorvanePrecompiledQtCore PRIVATE "${PROJECT_SOURCE_DIR}/cmake/pch/Common.h")
endfunction()

# The holder of the test executables' shared header. Called from the tests' folder: QtTest defines
# QT_TESTCASE_BUILDDIR as the folder of the target's build, and a header built with another value
# is refused by every test file.
function(lorvane_precompiled_tests_holder)
  add_library(LorvanePrecompiledQtTests OBJECT "${PROJECT_SOURCE_DIR}/cmake/pch/Empty.cpp")
  target_link_libraries(LorvanePrecompiledQtTests PRIVATE
    Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::DBus Qt6::Svg Qt6::Test
    GTest::gtest GTest::gmock)
  target_precompile_headers(LorvanePrecompiledQtTests PRIVATE "${PROJECT_SOURCE_DIR}/cmake/pch/Tests.h")
endfunction()

# lld links our executables several times faster than ld (a bench over the whole application:
# 100 s against a few), and a build links some forty of them.
function(lorvane_fast_link target)
  find_program(LORVANE_LLD ld.lld)
  if(LORVANE_LLD)
    target_link_options(${target} PRIVATE -fuse-ld=lld)
  endif()
endfunction()

# lorvane_unity(target): with LORVANE_UNITY, the target's sources compile in batches of
# LORVANE_UNITY_BATCH_SIZE, each batch one translation unit, so a file's private helpers need names
# no other file of its target uses (a test file keeps them in a namespace named after the file).
function(lorvane_unity target)
  if(LORVANE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                                                UNITY_BUILD_BATCH_SIZE ${LORVANE_UNITY_BATCH_SIZE})
    # GCC takes every source of a batch for a header, and so reports each coroutine frame that
    # holds a lambda as a type shared between files while it never leaves its own.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

function(lorvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12's optimiser reports these falsely on std::string and std::optional code at -O2 and
  # above (its bugs 105329 and 105651; array bounds and an object size on a literal joined to a
  # string); they stay visible as warnings. Array bounds and sizes only in the optimised builds,
  # so the Debug build's commands stay as they were.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-error=restrict -Wno-error=maybe-uninitialized
                                             $<$<NOT:$<CONFIG:Debug>>:-Wno-error=array-bounds>
                                             $<$<NOT:$<CONFIG:Debug>>:-Wno-error=stringop-overflow>)
  endif()
endfunction()

# lorvane_library(NAME [QT | QT_CORE] [FOLDER dir] [PUBLIC_DEPS ...] [PRIVATE_DEPS ...]
#                 [EXCLUDE regex ...])
# Sources are every .h and .cpp under the folder (headers too, so Qt's moc sees them); the
# folder is the current source folder unless FOLDER names another. QT: a library that sees Qt's
# interface modules; QT_CORE: one that sees only its core, network and bus modules.
function(lorvane_library name)
  cmake_parse_arguments(ARG "QT;QT_CORE" "FOLDER" "PUBLIC_DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_FOLDER}/*.cpp" "${ARG_FOLDER}/*.h")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  lorvane_unity(${name})
  lorvane_warnings(${name})
  if(ARG_QT)
    lorvane_precompiled(${name} QT)
  elseif(ARG_QT_CORE)
    lorvane_precompiled(${name} QT_CORE)
  else()
    lorvane_precompiled(${name} OWN)
  endif()
  if(ARG_QT OR ARG_QT_CORE)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# lorvane_test_suites(exe area): one CTest test per suite of the executable, <area>.<suite>,
# listed when the tests run (so sanitizer builds do not run them at build time). A suite's tests
# share a process: a test process of a sanitizer build spends most of its second starting (loading
# Qt and its fonts, and the memory every fresh page of this costs), several times what the average
# test then takes. A suite whose tests fail together runs again one test per process
# (cmake/run-suite.sh), so a test still passes exactly when it passes in a process of its own.
function(lorvane_test_suites exe area)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(LORVANE_SUITES_CMAKE [==[${CMAKE_COMMAND}]==])
set(LORVANE_SUITES_RUNNER [==[${PROJECT_SOURCE_DIR}/cmake/run-suite.sh]==])
set(LORVANE_SUITES_EXECUTABLE [==[$<TARGET_FILE:${exe}>]==])
set(LORVANE_SUITES_AREA [==[${area}]==])
set(LORVANE_SUITES_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.cmake]==])
set(LORVANE_SUITES_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/TestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# lorvane_test_area(area [QT] LIBS ...): one executable from every .cpp in tests/<area>/, its
# suites declared into CTest by lorvane_test_suites.
function(lorvane_test_area area)
  cmake_parse_arguments(ARG "QT" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp"
       "${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.h")
  if(NOT sources)
    return()
  endif()
  set(exe tests_${area})
  add_executable(${exe} ${sources})
  lorvane_unity(${exe})
  lorvane_warnings(${exe})
  if(ARG_QT AND NOT area STREQUAL "asyncqt")
    lorvane_precompiled(${exe} QT_TESTS)
  else()
    lorvane_precompiled(${exe} OWN_TESTS)
  endif()
  if(ARG_QT)
    set_target_properties(${exe} PROPERTIES AUTOMOC ON)
    target_link_libraries(${exe} PRIVATE LorvaneQtTestMain)
  else()
    target_link_libraries(${exe} PRIVATE LorvaneTestMain)
  endif()
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  # Every test runs in a process of its own, and a position-independent test executable spends
  # most of its start relocating itself (tests_playback of a sanitizer build: 4.4 million relative
  # relocations, 1.6 s a test before it runs a line); linked at a fixed address it starts in 0.9 s
  # and is a quarter smaller.
  target_link_options(${exe} PRIVATE -no-pie)
  lorvane_fast_link(${exe})
  lorvane_test_suites(${exe} ${area})
endfunction()

# lorvane_area(area [DEPS area ...] [LIBS target ...] [FOLDER dir]): the target Lorvane<Area> (LorvaneAccess
# for access) from every .h and .cpp in Lorvane/<area>/. DEPS are the areas it uses, one way: an
# area never names one that names it. It sees only itself, its DEPS and LIBS: each area's headers
# are reached as "Lorvane/<area>/X.h" through its own include folder in the build tree, which
# holds only the link Lorvane/<area> to the source folder.
function(lorvane_area_target out area)
  string(SUBSTRING "${area}" 0 1 first)
  string(TOUPPER "${first}" first)
  string(SUBSTRING "${area}" 1 -1 rest)
  set(${out} "Lorvane${first}${rest}" PARENT_SCOPE)
endfunction()

function(lorvane_area area)
  cmake_parse_arguments(ARG "" "FOLDER" "DEPS;LIBS" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  lorvane_area_target(target ${area})
  # An area below the interface (none of its libraries or areas sees Qt's interface modules)
  # shares the core header: the interface header would be refused for its missing QT_GUI_LIB.
  set(kind QT_CORE)
  foreach(lib IN LISTS ARG_LIBS)
    if(lib MATCHES "^(Qt6::(Gui|Widgets|Svg)|TamselUI)$")
      set(kind QT)
    endif()
  endforeach()
  set(dep_targets)
  foreach(dep IN LISTS ARG_DEPS)
    lorvane_area_target(dep_target ${dep})
    list(APPEND dep_targets ${dep_target})
    get_property(dep_kind GLOBAL PROPERTY LORVANE_AREA_KIND_${dep})
    if(dep_kind STREQUAL "QT")
      set(kind QT)
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY LORVANE_AREA_KIND_${area} ${kind})
  lorvane_library(${target} ${kind} FOLDER "${ARG_FOLDER}" PUBLIC_DEPS ${dep_targets} ${ARG_LIBS})
  set(include_root "${CMAKE_CURRENT_BINARY_DIR}/${area}-include")
  file(MAKE_DIRECTORY "${include_root}/Lorvane")
  file(CREATE_LINK "${ARG_FOLDER}" "${include_root}/Lorvane/${area}" SYMBOLIC)
  target_include_directories(${target} PUBLIC "${include_root}")
  target_compile_definitions(${target} PUBLIC
    LORVANE_VERSION="${PROJECT_VERSION}" LORVANE_UPDATE_SITE="${LORVANE_UPDATE_SITE}")
  target_link_libraries(Lorvane INTERFACE ${target})
endfunction()
