#!/usr/bin/env bash
# drivetown --crash-test must die of SIGSEGV and leave one named report; the next start must log
# that report and show its path in the main menu. Fails (exit 1) at the first thing missing.
#   crash_test_report.sh DRIVETOWN WORK_FOLDER
set -u
program=$1
work=$2
rm -rf "$work"
mkdir -p "$work/data"
export XDG_STATE_HOME="$work/state"
reports="$XDG_STATE_HOME/drivetown/crashes"

fail() {
  echo "crash test: $*" >&2
  exit 1
}

"$program" --headless --crash-test --data-dir "$work/data" >"$work/crash.out" 2>&1
status=$?
[ "$status" -eq $((128 + 11)) ] || fail "the game ended with $status, not with SIGSEGV (139)"

shopt -s nullglob
found=("$reports"/crash-*.txt)
[ ${#found[@]} -eq 1 ] || fail "expected one report in $reports, found ${#found[@]}"
report=${found[0]}
echo "crash test: the report $report:"
cat "$report"
grep -q "^drivetown crash report$" "$report" || fail "the report has no heading"
grep -q "^signal: SIGSEGV" "$report" || fail "the report does not name SIGSEGV"
grep -q "^scene: Splash$" "$report" || fail "the report does not name the splash scene"
grep -q "CrashOnPurpose() at .*CrashSetup.cpp:[0-9]" "$report" ||
  fail "the stack does not name the crashing function with its file and line"

# The next start: the log names the report, and the main menu shows where it is.
scenario="$work/next-start.scn"
cat >"$scenario" <<SCENARIO
load MainMenu
frames 2
expect active Canvas/CrashNotice
expect text Canvas/CrashNotice "Drivetown crashed last time. The report is in $report"
SCENARIO
"$program" --headless --script "$scenario" --data-dir "$work/data" >"$work/next.out" 2>&1 ||
  { cat "$work/next.out"; fail "the main menu does not show the notice"; }
grep -qF "its report is $report" "$work/next.out" ||
  { cat "$work/next.out"; fail "the next start did not log the report"; }

# Once shown, the report is no longer news.
"$program" --headless --script "$scenario" --data-dir "$work/data" >"$work/third.out" 2>&1 &&
  fail "the notice came back on a third start"
"$program" --crash-reports | grep -qF "$report" || fail "--crash-reports does not list the report"
echo "crash test: passed"
