#!/usr/bin/env bash
# scripts/package-windows with and without --sign, with a throwaway
# self-signed code-signing certificate made here: signed, both programs inside
# the packages and both packages carry a signature that osslsigncode verifies
# against that certificate; unsigned, none does; a wrong password signs
# nothing and fails.
#
#   tests/windows_signing_test.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$top/tests/checks.sh"
verifies() { osslsigncode verify -in "$1" -CAfile "$work/cert.pem" >"$work/verify.log" 2>&1; }
# The programs a package installs, as msiextract writes them out.
extract() { rm -rf "$work/x" && msiextract -C "$work/x" "$1" >/dev/null && find "$work/x" -name etykiety.exe; }

password=$(openssl rand -hex 16)
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
  -subj "/CN=etykiety throwaway test signer" -addext "extendedKeyUsage=codeSigning" 2>/dev/null
ETYKIETY_SIGN_PASSWORD=$password openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" \
  -out "$work/cert.pfx" -passout env:ETYKIETY_SIGN_PASSWORD

ETYKIETY_SIGN_PASSWORD=$password "$top/scripts/package-windows" --out "$work/signed" --sign "$work/cert.pfx"
for msi in "$work"/signed/*.msi; do
  name=$(basename "$msi")
  check "$name is signed" verifies "$msi"
  program=$(extract "$msi")
  check "the program in $name is signed" verifies "$program"
done

"$top/scripts/package-windows" --out "$work/plain"
for msi in "$work"/plain/*.msi; do
  name=$(basename "$msi")
  check "without --sign, $name is not signed" fails verifies "$msi"
  program=$(extract "$msi")
  check "nor the program in it" fails verifies "$program"
done

check "a wrong password fails" fails env ETYKIETY_SIGN_PASSWORD=wrong \
  "$top/scripts/package-windows" --out "$work/wrong" --sign "$work/cert.pfx"
check "and leaves no package" test -z "$(ls "$work/wrong" 2>/dev/null)"
check "without the password setting, --sign fails" fails env -u ETYKIETY_SIGN_PASSWORD \
  "$top/scripts/package-windows" --out "$work/unset" --sign "$work/cert.pfx"

end_checks
