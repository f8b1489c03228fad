#!/usr/bin/env bash
# ctest-failures.sh CTEST_LOG LAST_TEST_LOG LINES
#
# Each test that ctest's summary in CTEST_LOG lists as failed, with ctest's
# reason (Failed, Timeout, SEGFAULT, ...) and the last LINES lines of its
# output from LAST_TEST_LOG (Testing/Temporary/LastTest.log). A test that ran
# more than once (--repeat) shows its last run. test.sh prints this for a
# build whose tests failed.
set -uo pipefail
ctest_log=$1 last_test_log=$2 lines=$3

sed -n '/^The following tests FAILED:/,/^Errors while running/p' "$ctest_log" |
  sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (\([^()]*\))$/\1\t\2/p' |
  while IFS=$'\t' read -r name reason; do
    awk -v name="$name" -v reason="$reason" -v limit="$lines" '
      $0 ~ "^[0-9]+/[0-9]+ Test: " && substr($0, index($0, "Test: ") + 6) == name {
        inside = 1; keep = 0; n = 0; next
      }
      inside && !keep && /^Output:$/ { getline; keep = 1; next }
      keep && /^<end of output>$/ { inside = 0; keep = 0; next }
      keep { out[n++] = $0 }
      END {
        if (n == 0) { printf "  FAILED %s (%s); no output\n", name, reason; exit }
        printf "  FAILED %s (%s); the end of its output:\n", name, reason
        for (i = (n > limit ? n - limit : 0); i < n; i++) print "    " out[i]
      }
    ' "$last_test_log"
  done
