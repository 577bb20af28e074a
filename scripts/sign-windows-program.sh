#!/usr/bin/env bash
# Signs a Windows program or installer in place (Authenticode, SHA-256) with the certificate and
# key named by UGF2SGF_SIGNING_CERT and UGF2SGF_SIGNING_KEY (PEM files), and checks the signature.
# UGF2SGF_SIGNING_TIMESTAMP, when set, is the URL of a time-stamping service to countersign with.
#   scripts/sign-windows-program.sh PROGRAM.exe
set -euo pipefail
program=$1
: "${UGF2SGF_SIGNING_CERT:?the signing certificate (PEM)}" "${UGF2SGF_SIGNING_KEY:?its private key (PEM)}"

timestamp=()
[ -z "${UGF2SGF_SIGNING_TIMESTAMP:-}" ] || timestamp=(-ts "$UGF2SGF_SIGNING_TIMESTAMP")
signed=$program.signing
rm -f "$signed"
trap 'rm -f "$signed"' EXIT
# osslsigncode writes a new file: the signed copy replaces the program once it is whole.
if ! log=$(osslsigncode sign -h sha256 -certs "$UGF2SGF_SIGNING_CERT" -key "$UGF2SGF_SIGNING_KEY" \
  -n "UGF to SGF Converter" "${timestamp[@]}" -in "$program" -out "$signed" 2>&1); then
  printf '%s\n' "$log" >&2
  echo "sign: $program could not be signed" >&2
  exit 1
fi
chmod --reference="$program" "$signed"
mv -f "$signed" "$program"
echo "signed: $(basename "$program")"
