#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing ugf2sgf need, if any is missing,
# and the npm packages of the SGF reader tests and of the page for the browser.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libbenchmark-dev
  qt6-base-dev libgl-dev libfontconfig-dev
  fonts-liberation fonts-ipafont-gothic fontconfig qt6ct
  xvfb xauth imagemagick xdotool x11-utils
  time
  dpkg-dev file lintian desktop-file-utils appstream groff-base
  gnugo nodejs
  clang libclang-rt-14-dev
  g++-mingw-w64-x86-64
  emscripten node-acorn chromium
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
# A Node.js built elsewhere brings its own npm, which Debian's npm package would conflict with.
command -v npm >/dev/null || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Sabaki's SGF parser, at the versions package-lock.json pins; again whenever the lock changes.
readers=tests/readers
if ! cmp -s "$readers/package-lock.json" "$readers/node_modules/.package-lock.json.installed" 2>/dev/null; then
  echo "Installing the npm packages of $readers"
  npm ci --prefix "$readers" --no-audit --no-fund --loglevel=error >/dev/null
  cp "$readers/package-lock.json" "$readers/node_modules/.package-lock.json.installed"
fi

# The page's zip writer (fflate, copied into the site) and the browser driver of its tests
# (puppeteer-core, which drives Debian's chromium and downloads no browser).
web=src/web
if ! cmp -s "$web/package-lock.json" "$web/node_modules/.package-lock.json.installed" 2>/dev/null; then
  echo "Installing the npm packages of $web"
  npm ci --prefix "$web" --no-audit --no-fund --loglevel=error >/dev/null
  cp "$web/package-lock.json" "$web/node_modules/.package-lock.json.installed"
fi
