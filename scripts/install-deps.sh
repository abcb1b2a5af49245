#!/bin/sh
# Installs every Debian package the build, the tests, the benchmarks and the fonts need.
set -e
SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
    build-essential cmake ninja-build ccache lld pkg-config git python3 \
    clang libclang-rt-dev \
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-declarative-dev libgl-dev \
    qt6-webengine-dev qt6-webchannel-dev \
    libgtest-dev libgmock-dev googletest libbenchmark-dev \
    zlib1g-dev libminizip-dev libpng-dev libtiff-dev libjpeg-dev libgif-dev \
    libhpdf-dev libisal-dev libfreetype-dev libfontconfig-dev libcurl4-openssl-dev \
    libharfbuzz-dev \
    fontconfig fonts-ipafont fonts-ipaexfont fonts-liberation2 \
    libzxing-dev \
    poppler-data poppler-utils qpdf
# Qt's own dialogs and buttons in Japanese (platform/qttranslations.cpp).
$SUDO apt-get install -y --no-install-recommends qt6-translations-l10n
# A real metafile writer for the player's test, and two readers of the
# workbooks the Excel output writes (each test is skipped when its program is missing).
$SUDO apt-get install -y --no-install-recommends libreoffice-draw-nogui libreoffice-calc-nogui \
    python3-openpyxl
# The database reader's Qt SQL drivers, and a PostgreSQL server that the
# tests start privately (scripts/pg-test-server.sh).
$SUDO apt-get install -y --no-install-recommends libqt6sql6-psql libqt6sql6-odbc postgresql \
    libpq-dev
# A browser for the HTML pages' tests (they open the written pages headless).
# The print queues' details (state, jobs, driver, device) come from libcups;
# the print-queue tests run a private cupsd (scripts/cups-test-server.sh).
$SUDO apt-get install -y --no-install-recommends libcups2-dev cups-daemon cups-client
$SUDO apt-get install -y --no-install-recommends chromium
# The MIME database's compiler: the install test reads the form files' type
# as a desktop does (the programs themselves do not need it).
$SUDO apt-get install -y --no-install-recommends shared-mime-info
# The desktop entries' validator: the install test checks the menu entries
# as Debian's tools read them.
$SUDO apt-get install -y --no-install-recommends desktop-file-utils
# A virtual X server: the designer's start benchmark measures its first
# paint on a real display protocol as well as offscreen.
$SUDO apt-get install -y --no-install-recommends xvfb
# A locale that writes numbers with a decimal comma, for the tests that check
# files stay in the C locale's numbers whatever the user's locale is.
$SUDO apt-get install -y --no-install-recommends locales
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\{0,1\}8$'; then
    $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
