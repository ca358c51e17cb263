#!/bin/sh
# Runs a command with the same memory layout on every run. Some of libFuzzer's mutations take values
# the code compared, and some of those depend on where things lie in memory: with addresses
# randomised, or the stack moved by a caller's other environment, two runs from one seed try
# different inputs. So the command gets a fixed environment (the locale and the sanitizers' options
# alone) and no address randomisation; where the system does not allow turning that off (some
# containers), the command runs anyway, and says so.
set -- env -i LANG="${LANG-}" LC_ALL="${LC_ALL-}" ASAN_OPTIONS="${ASAN_OPTIONS-}" \
    LSAN_OPTIONS="${LSAN_OPTIONS-}" UBSAN_OPTIONS="${UBSAN_OPTIONS-}" "$@"
setarch=$(command -v setarch || true)
if [ -n "$setarch" ] && "$setarch" -R true 2>/dev/null; then
    exec "$setarch" -R "$@"
fi
echo "repeatable.sh: address randomisation cannot be turned off here; the inputs may differ from run to run" >&2
exec "$@"
