#!/usr/bin/env bash
# Checks the signing of the Windows packages with a throwaway self-signed certificate: made with
# UGF2SGF_SIGNING_CERT and UGF2SGF_SIGNING_KEY set, both programs in the zip, the installer and
# the uninstaller it installs (silently, under wine, in the build folder's wine prefix, and
# uninstalled again) carry an Authenticode signature that `osslsigncode verify` accepts against
# that certificate; made again without them, the installer carries none. The build folder's
# packages are left unsigned.
#   scripts/check-signing.sh [BUILD_FOLDER]    (a windows build, build-windows by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-windows}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "signing: $*" >&2
  exit 1
}

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=ugf2sgf throwaway signer" \
  -addext extendedKeyUsage=codeSigning -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null

# Accepted, and signed by the throwaway certificate.
verify() {
  local program=$1 report
  report=$(osslsigncode verify -CAfile "$work/cert.pem" -in "$program" 2>&1) || {
    printf '%s\n' "$report" >&2
    fail "$(basename "$program") is not signed as it should be"
  }
  grep -q "Subject: .*CN *= *ugf2sgf throwaway signer" <<<"$report" ||
    fail "$(basename "$program") is signed by another signer: $(grep Subject: <<<"$report" | head -1)"
}

UGF2SGF_SIGNING_CERT=$work/cert.pem UGF2SGF_SIGNING_KEY=$work/key.pem \
  cmake --build "$build" --target package >"$work/package.log" 2>&1 || { cat "$work/package.log" >&2; fail "the signed packages were not made"; }
installer=$(ls "$build"/ugf2sgf-*-windows-x86_64.exe)
zip=$(ls "$build"/ugf2sgf-*-windows-x86_64.zip)
unzip -q -d "$work/zip" "$zip"
verify "$installer"
for program in ugf2sgf.exe ugf2sgf-cli.exe; do
  verify "$work"/zip/*/"$program"
done
# The uninstaller exists only once the installer has written it.
export WINEPREFIX=${WINEPREFIX:-$build/wineprefix}
installed=$work/installed
mkdir "$installed"
# wine's drive Z: is the root folder.
scripts/wine-run.sh "$installer" /S "/D=Z:${installed//\//\\}" || fail "the signed installer did not install"
wineserver -w
[ -f "$installed/Uninstall.exe" ] || fail "the signed installer wrote no Uninstall.exe"
verify "$installed/Uninstall.exe"
scripts/wine-run.sh "$installed/Uninstall.exe" /S || fail "the signed uninstaller did not uninstall"
wineserver -w

cmake --build "$build" --target package >"$work/package.log" 2>&1 || { cat "$work/package.log" >&2; fail "the unsigned packages were not made"; }
if osslsigncode verify -CAfile "$work/cert.pem" -in "$installer" >/dev/null 2>&1; then
  fail "the installer made without a key is signed"
fi
echo "signing: the installer, the uninstaller it installs and both programs in the zip are signed by the certificate given, and unsigned without it"
