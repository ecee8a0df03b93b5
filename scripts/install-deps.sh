#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the demo need.
# Safe to run again; non-interactive; uses sudo when not run as root.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git clang libclang-rt-14-dev
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-svg-dev qt6-image-formats-plugins qt6-lottie-dev qt6-tools-dev qt6-l10n-tools
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml
  qml6-module-qtqml-workerscript qml6-module-qtqml-models qml6-module-qtquick-shapes
  qml6-module-qt-labs-lottieqt qml6-module-qttest qml6-module-qtcore
  qml6-module-qt5compat-graphicaleffects libqt6svg6 libgl-dev
  # file choosers (profile picture, mail attachments)
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
  # libraries
  libsqlite3-dev libzip-dev zipcmp zipmerge ziptool libcpp-httplib-dev qtkeychain-qt6-dev libbenchmark-dev
  libssl-dev zlib1g-dev
  # fonts (Persian glyphs for the client and the demo book generator)
  fonts-noto-core fonts-dejavu-core fontconfig python3-fonttools
  # OCR engine with Persian and English, for regenerating the reading-order corpus
  # (scripts/reading-order-corpus.sh; the tests read the committed results only)
  tesseract-ocr tesseract-ocr-fas tesseract-ocr-eng
  # keyring test path and screens
  dbus dbus-x11 gnome-keyring libsecret-tools xvfb xauth x11-utils imagemagick xdg-utils
  desktop-file-utils sqlite3 curl
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
