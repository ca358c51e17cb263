# Sourced by ./run and ./test: installs the Debian packages the build needs when they are missing.

# What building and running the program needs.
BUILD_PACKAGES=(cmake g++ ninja-build qt6-base-dev qt6-base-dev-tools libgl-dev fonts-ipafont-gothic libtomlplusplus-dev)
# zlib: the desktop inflates a chapter carried by a link.
BUILD_PACKAGES+=(zlib1g-dev)
# Qt TextToSpeech: the desktop reads the English sentences aloud through speech-dispatcher, whose
# espeak-ng voices speak English on any system; the flite plugin where there is no dispatcher.
# qt6-declarative-dev: Debian's CMake package of Qt TextToSpeech asks for its QmlIntegration.
BUILD_PACKAGES+=(qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin qt6-speech-flite-plugin speech-dispatcher espeak-ng speech-dispatcher-espeak-ng)
# What the tests need besides: GoogleTest, an X server for the smoke run of the real program and the
# validators of the desktop entry and the AppStream metainfo.
TEST_PACKAGES=(libgtest-dev xvfb xauth desktop-file-utils appstream)
# What tools/install-deb needs besides the build: CPack's DEB generator works out the package's
# dependencies with dpkg-shlibdeps and file, lintian checks the package, and the smoke run needs an
# X server.
DEB_PACKAGES=(dpkg-dev file lintian xvfb xauth)
# The desktop tests drive it from outside: X11 and XTEST from Python, a D-Bus session bus of their
# own, and the AT-SPI bus, registry and client that a screen reader uses.
TEST_PACKAGES+=(python3-xlib dbus-daemon at-spi2-core python3-pyatspi)
# orca: the screen reader whose words the reader tests assert, with its speech written to a log.
TEST_PACKAGES+=(orca)
# openbox: a window manager for the reader tests' sessions, where a learner's focus and window
# activation behave as on a desktop, not as on a bare X server.
TEST_PACKAGES+=(openbox)
# strace: the test that the program reaches nothing outside memory.
TEST_PACKAGES+=(strace)
# The web edition: the build (emscripten, whose tools run on node), its server (node) and its
# browser tests in three engines: Chromium, Firefox ESR, and WebKitGTK's MiniBrowser through its
# WebDriver on an X server of its own. Debian's nodejs and npm only where no node is installed:
# another node brings its own npm, which Debian's npm would conflict with.
WEB_PACKAGES=(cmake ninja-build emscripten chromium firefox-esr webkit2gtk-driver xvfb)
command -v node >/dev/null 2>&1 || WEB_PACKAGES+=(nodejs npm)
# clang with its libFuzzer and sanitizer runtimes: the fuzz test of the course file reader.
TEST_PACKAGES+=(clang libclang-rt-14-dev)
# zbarimg: the link test reads the sharing panel's QR code back with a reader we did not write.
TEST_PACKAGES+=(zbar-tools)
# libreoffice-calc-nogui: the class table's CSV is opened in Calc, headless, and every cell read
# back by its type: only Calc itself shows which cells its import turns into dates or numbers.
TEST_PACKAGES+=(libreoffice-calc-nogui)

die() {
    printf '%s\n' "$*" >&2
    exit 1
}

ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    command -v apt-get >/dev/null 2>&1 \
        || die "These packages are missing and there is no apt-get to install them: ${missing[*]}"
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null 2>&1 \
            || die "These packages are missing; install them as root (sudo is not available): ${missing[*]}"
        as_root=(sudo)
    fi
    echo "Installing missing packages: ${missing[*]}"
    "${as_root[@]}" apt-get update -qq \
        || die "apt-get update failed; check the network and the package sources, then try again."
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" \
        || die "Could not install: ${missing[*]}. Install them by hand, then try again."
}

# Installs the npm packages of a folder from its package-lock.json (npm ci) when its node_modules is
# missing or older than the lockfile.
ensure_node_modules() {
    local dir=$1
    if [ -d "$dir/node_modules" ] && [ ! "$dir/package-lock.json" -nt "$dir/node_modules" ]; then
        return 0
    fi
    command -v npm >/dev/null 2>&1 \
        || die "npm is missing: install the npm of this machine's node, then try again."
    echo "Installing the npm packages of $dir"
    (cd "$dir" && npm ci --no-audit --no-fund) \
        || die "npm ci failed in $dir; check the network, then try again."
    touch "$dir/node_modules"
}
