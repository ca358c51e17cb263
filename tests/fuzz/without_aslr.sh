#!/bin/sh
# Runs a command with the addresses of its memory the same on every run. Some of libFuzzer's
# mutations take values the code compared, and some of those depend on where things lie in memory:
# with addresses randomised, two runs from one seed try different inputs. Where the system does not
# allow turning it off (some containers), the command runs anyway, and says so.
if setarch -R true 2>/dev/null; then
    exec setarch -R "$@"
fi
echo "without_aslr.sh: address randomisation cannot be turned off here; the inputs may differ from run to run" >&2
exec "$@"
