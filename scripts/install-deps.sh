#!/usr/bin/env bash
# Installs the Debian 12 packages Kelno needs to build, test and run.
# Only what is missing is installed, so a second run changes nothing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build ccache g++ make pkg-config
  # the format check
  clang-format
  # user interface and pictures
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-image-formats-plugins
  # movies played in the viewer: without these Qt's player crashes as it is made
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  # the SVG icons of the toolbars, sharp at any scale
  libqt6svg6
  # screen capture: hot key, active window and cursor on X11
  libx11-dev libxfixes-dev libxcb1-dev
  # web pages as pictures: the off-screen browser engine
  qt6-webengine-dev
  libjpeg62-turbo-dev libturbojpeg0-dev libpng-dev libraw-dev
  # movies
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  # tests: small movies made on the fly
  ffmpeg
  # data, network, archives, digests
  libsqlite3-dev libzip-dev libssl-dev libcurl4-openssl-dev
  # fonts the captions and tests rely on
  fonts-liberation fonts-dejavu-core
  # tests: GoogleTest, real servers, checkers of our output
  libgtest-dev libgmock-dev googletest
  python3 python3-pyftpdlib python3-aiosmtpd python3-feedparser
  libimage-exiftool-perl exiv2 libjpeg-turbo-progs tidy libxml2-utils
  golang-github-rwcarlsen-goexif-dev pngcheck imagemagick
  openssl
  # tests: run commands handed on through sudo; the shells and programs that
  # show how run commands read a folder name
  sudo zsh ksh git
  # tests: screen captures on a display of their own, keys pressed there;
  # window placing under a real window manager
  xvfb xdotool openbox x11-utils
  # generated galleries loaded in a browser, their scripts checked
  chromium nodejs
  # benchmark comparison
  libvips-tools lftp
  # kelnorun.exe for the Windows readers of gallery CDs, and its test
  gcc-mingw-w64-i686-win32 file
  # the icon's PNG sizes; the install test checks the desktop entry, the MIME
  # type and which files the installed program opens
  librsvg2-bin desktop-file-utils shared-mime-info strace
  # script packages copied into galleries
  libjs-jquery libjs-slimbox libjs-jquery-fancybox libjs-jquery-easing libjs-jquery-mousewheel
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
