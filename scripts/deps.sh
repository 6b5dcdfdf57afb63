# Sourced by scripts/run and scripts/test: installs the Debian packages that
# the build and the tests need, then configures and builds into build/.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

packages=(
  # toolchain
  cmake g++ make pkg-config
  # Qt 5.15 and its QML modules
  qtbase5-dev qtbase5-private-dev qtdeclarative5-dev qtdeclarative5-dev-tools
  qtquickcontrols2-5-dev libqt5svg5-dev qttools5-dev qttools5-dev-tools
  qtmultimedia5-dev qtwebengine5-dev libqt5virtualkeyboard5-dev qtvirtualkeyboard-plugin
  libqt5x11extras5-dev
  qml-module-qtquick2 qml-module-qtquick-window2 qml-module-qtquick-layouts
  qml-module-qtquick-controls2 qml-module-qtquick-templates2 qml-module-qtquick-dialogs qml-module-qtwebview
  qml-module-qtquick-shapes qml-module-qtgraphicaleffects qml-module-qt-labs-settings
  qml-module-qt-labs-folderlistmodel qml-module-qt-labs-platform
  qml-module-qtquick-virtualkeyboard qml-module-qtmultimedia qml-module-qtwebengine
  qml-module-qttest qml-module-qtqml-models2 qml-module-qtquick-privatewidgets
  # libraries
  libmypaint-dev mypaint-brushes libopencv-dev libgmp-dev zlib1g-dev libxrandr-dev libxcb1-dev
  # fonts: Carlito for "Calibri"; the families the test maker offers
  # (testmaker/CMakeLists.txt copies them beside the program)
  fonts-crosextra-carlito fonts-dejavu-core fonts-liberation2 fonts-noto-core fontconfig
  # programs the applications start
  ffmpeg 7zip yt-dlp gstreamer1.0-libav
  # Qt's own Russian texts (file dialogs, standard buttons)
  qttranslations5-l10n
  # reading back the PDF result report in the tests
  poppler-utils
  # playing videos through Qt Multimedia
  libqt5multimedia5-plugins gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # headless display and test servers
  xvfb xauth libgl1-mesa-dri xdotool python3-pyftpdlib curl
  # screenshots of the program on a virtual screen
  imagemagick
  # the screen probes of the benchmarks in bench/app
  libx11-dev libxtst-dev
  # the installer's signature check, and the signers the tests make
  osslsigncode openssl
)

install_missing() {
  local missing=()
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(nproc)"
}
