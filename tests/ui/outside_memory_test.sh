#!/usr/bin/env bash
# Walks the real program from its first screen to its end under strace and shows that it reaches
# nothing outside memory: no network socket, no file written.
#
#   outside_memory_test.sh WALK_DRIVER offscreen|xvfb
#
# What the toolkit and the C library do on the program's behalf is allowed, and only that:
#   sockets  AF_UNIX only, connected to
#            - the X server's socket (under Xvfb; and then that connection must be there),
#            - glibc's name-service cache (/var/run/nscd/socket), asked for the user's home folder,
#            - the D-Bus session bus, which Qt asks for its accessibility bridge; the test names a
#              bus that does not exist, so that libdbus neither finds a desktop's bus nor starts one;
#            no bind, listen or accept at all;
#   writes   under /dev and /proc, in Qt's runtime folder (XDG_RUNTIME_DIR, or /tmp/runtime-USER
#            that Qt makes when it is unset), and in fontconfig's and Qt's caches.
# Every attempt counts, whether it succeeded or not.
set -euo pipefail

driver=$(realpath "${1:?usage: $0 WALK_DRIVER offscreen|xvfb}")
platform=${2:?usage: $0 WALK_DRIVER offscreen|xvfb}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A home of its own, so that anything written for the user lands where it is seen.
export HOME=$work/home
mkdir -p "$HOME"
unset XDG_CACHE_HOME XDG_CONFIG_HOME XDG_DATA_HOME
bus=$work/no-session-bus
export DBUS_SESSION_BUS_ADDRESS=unix:path=$bus
# LeakSanitizer cannot run under ptrace; the sanitized suite checks leaks elsewhere.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

calls=socket,connect,bind,listen,accept,accept4,open,openat,openat2,creat,mkdir,mkdirat
calls+=,rename,renameat,renameat2,unlink,unlinkat,rmdir,truncate,link,linkat,symlink,symlinkat,execve
trace=$work/trace
run=(strace -f -qq -s 512 -e "trace=$calls" -o "$trace" "$driver")

case $platform in
offscreen) QT_QPA_PLATFORM=offscreen "${run[@]}" ;;
xvfb) QT_QPA_PLATFORM=xcb xvfb-run -a -s "-nolisten tcp" "${run[@]}" ;;
*) echo "unknown platform $platform" >&2; exit 2 ;;
esac

runtime=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -un)}
faults=()
display=0

while IFS= read -r line; do
    [[ $line =~ ^[0-9]+\ +(.*)$ ]] || continue
    call=${BASH_REMATCH[1]}
    name=${call%%(*}
    case $name in
    socket)
        [[ $call == socket\(AF_UNIX,* ]] || faults+=("$line")
        ;;
    connect)
        if [[ $call =~ sun_path=@?\"([^\"]*)\" ]]; then
            path=${BASH_REMATCH[1]}
            case $path in
            /tmp/.X11-unix/X*) display=$((display + 1)) ;;
            /var/run/nscd/socket | /run/nscd/socket | "$bus") ;;
            *) faults+=("$line") ;;
            esac
        else
            faults+=("$line")
        fi
        ;;
    bind | listen | accept | accept4)
        faults+=("$line")
        ;;
    execve)
        # The program itself, and nothing else.
        [[ $call == "execve(\"$driver\","* ]] || faults+=("$line")
        ;;
    open | openat | openat2 | creat | mkdir | mkdirat | rename | renameat | renameat2 | unlink | unlinkat | rmdir | truncate | link | linkat | symlink | symlinkat)
        if [[ $name == open || $name == openat || $name == openat2 ]]; then
            [[ $call =~ O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND ]] || continue
        fi
        # Every path the call names must lie where the toolkit keeps its own files.
        rest=$call
        while [[ $rest =~ \"([^\"]*)\"(.*) ]]; do
            path=${BASH_REMATCH[1]}
            rest=${BASH_REMATCH[2]}
            case $path in
            /dev/* | /proc/* | "$runtime" | "$runtime"/* | /tmp/runtime-*) ;;
            "$HOME"/.cache/fontconfig | "$HOME"/.cache/fontconfig/* | /var/cache/fontconfig/*) ;;
            "$HOME"/.cache/qtshadercache* | "$HOME"/.cache | "$HOME"/.cache/qt*) ;;
            *) faults+=("$line") ;;
            esac
        done
        ;;
    esac
done < <(grep -vE '^[0-9]+ +(\+\+\+|---)' "$trace")

if [[ $platform == xvfb && $display -eq 0 ]]; then
    faults+=("no connection to the X server was seen: the trace did not follow the program")
fi
if [[ $platform == offscreen && $display -ne 0 ]]; then
    faults+=("a connection to an X server on the offscreen platform")
fi

if [[ ${#faults[@]} -gt 0 ]]; then
    echo "The program reached outside memory:" >&2
    printf '  %s\n' "${faults[@]}" >&2
    exit 1
fi
echo "$platform: $(grep -c . "$trace") calls traced, $display connection(s) to the X server, nothing else outside memory"
