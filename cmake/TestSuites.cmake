# Run by ctest before the tests: lists a test executable's suites and declares one test per suite,
# named <area>.<suite>, that runs the suite's tests in one process (run-suite.sh).
# Given: LORVANE_SUITES_CMAKE (cmake itself), LORVANE_SUITES_RUNNER (run-suite.sh),
# LORVANE_SUITES_EXECUTABLE, LORVANE_SUITES_AREA, LORVANE_SUITES_FILE (the list, kept until the
# executable changes) and LORVANE_SUITES_DIR (where the tests run).

if(NOT EXISTS "${LORVANE_SUITES_EXECUTABLE}")
  add_test("${LORVANE_SUITES_AREA}.NOT_BUILT" "${LORVANE_SUITES_EXECUTABLE}")
  return()
endif()

if(NOT EXISTS "${LORVANE_SUITES_FILE}"
   OR "${LORVANE_SUITES_EXECUTABLE}" IS_NEWER_THAN "${LORVANE_SUITES_FILE}")
  # A large sanitizer-built executable can take more than a few seconds to list its tests while
  # the other test executables run beside it.
  execute_process(
    COMMAND "${LORVANE_SUITES_CMAKE}" -E env QT_QPA_PLATFORM=offscreen
            "${LORVANE_SUITES_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${LORVANE_SUITES_DIR}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE listing_errors
    RESULT_VARIABLE listed)
  if(NOT listed EQUAL 0)
    message(FATAL_ERROR
      "${LORVANE_SUITES_EXECUTABLE} could not list its tests (${listed}):\n${listing}${listing_errors}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(declarations "")
  foreach(line IN LISTS lines)
    # A suite's line starts at the margin ("Suite." or "Prefix/Suite/0.  # TypeParam = …"); its
    # tests' lines are indented.
    if(line MATCHES "^([^ #][^ ]*)\\.")
      set(suite "${CMAKE_MATCH_1}")
      set(name "${LORVANE_SUITES_AREA}.${suite}")
      string(APPEND declarations
        "add_test([==[${name}]==] bash [==[${LORVANE_SUITES_RUNNER}]==]"
        " [==[${LORVANE_SUITES_EXECUTABLE}]==] [==[${suite}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES LABELS ${LORVANE_SUITES_AREA}"
        " ENVIRONMENT QT_QPA_PLATFORM=offscreen WORKING_DIRECTORY [==[${LORVANE_SUITES_DIR}]==])\n")
    endif()
  endforeach()
  file(WRITE "${LORVANE_SUITES_FILE}" "${declarations}")
endif()

include("${LORVANE_SUITES_FILE}")
