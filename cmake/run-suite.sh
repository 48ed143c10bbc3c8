#!/usr/bin/env bash
# Runs one suite of a test executable in one process (the quick road). A test that counts on a
# process of its own (a named bus connection, a setting of the application object) may fail after
# its neighbours: then each of the suite's tests runs alone, and the suite passes only if every one
# of them passes there, as each did when every test had a process of its own.
# Usage: run-suite.sh EXECUTABLE SUITE
executable=$1
suite=$2

# A test that waits on something an earlier test left behind could wait for ever: past fifteen
# minutes (more than any suite takes) the shared process is ended and the tests run alone.
timeout --kill-after=10 900 "$executable" --gtest_filter="$suite.*" && exit 0

echo "The suite $suite failed in one process; each of its tests now runs in a process of its own."
tests=$("$executable" --gtest_list_tests --gtest_filter="$suite.*" | sed -n 's/^  \([^ ]*\).*/\1/p')
if [ -z "$tests" ]; then
  exit 1
fi
status=0
for test in $tests; do
  "$executable" --gtest_filter="$suite.$test" || status=1
done
exit $status
