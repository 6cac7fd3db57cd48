#!/usr/bin/env bash
# Packages the program already built in BUILD_DIR, unsigned and signed with a throwaway certificate
# made here, and checks what scripts/verify-release says of each zip, compared with that build.
#   tests/release/signed_release_test.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "$1")
exe="$build/app/kestrune.exe"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

make_certificate() {  # name: a self-signed code-signing certificate and its key
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=$1" \
    -addext extendedKeyUsage=codeSigning -keyout "$tmp/$1.key" -out "$tmp/$1.pem" 2>/dev/null
}
make_certificate KestruneTestSigner
make_certificate SomeoneElse
openssl pkcs12 -export -inkey "$tmp/KestruneTestSigner.key" -in "$tmp/KestruneTestSigner.pem" \
  -out "$tmp/signer.pfx" -passout pass:throwaway

package() {  # out_name package_options...
  local name="$1"
  shift
  "$root/scripts/package" --from-build "$build" --out "$tmp/$name" "$@" >"$tmp/$name.log" 2>&1
}

package plain
package plain-again
cmp -s "$tmp/plain"/*.zip "$tmp/plain-again"/*.zip || fail "two unsigned packages differ"
KESTRUNE_SIGN_PASSWORD=throwaway package signed --sign "$tmp/signer.pfx" ||
  { cat "$tmp/signed.log"; fail "signing failed"; }
if KESTRUNE_SIGN_PASSWORD=wrong package wrong-password --sign "$tmp/signer.pfx"; then
  fail "signing with a wrong password succeeded"
fi
ls "$tmp/wrong-password"/*.zip >/dev/null 2>&1 && fail "a failed signing left a zip behind"

# The signed zip with one byte of its program's code changed, signature kept.
python3 - "$tmp/signed"/*.zip "$tmp/tampered.zip" <<'EOF'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as source, zipfile.ZipFile(sys.argv[2], "w") as target:
    target.comment = source.comment
    for info in source.infolist():
        data = bytearray(source.read(info))
        if info.filename == "kestrune.exe":
            data[0x2000] ^= 0x01
        target.writestr(info, bytes(data))
EOF

# zip, certificates given to verify-release (or none), expected Bytes and Signature verdicts
while read -r zip ca bytes signature; do
  options=(--exe "$exe")
  [ "$ca" = - ] || options+=(--ca "$tmp/$ca.pem")
  status=0
  out=$("$root/scripts/verify-release" $tmp/$zip "${options[@]}" 2>&1) || status=$?
  want_status=1
  [ "$bytes $signature" != "OK OK" ] && [ "$bytes $signature" != "OK none" ] || want_status=0
  if ! grep -q "^Bytes: $bytes" <<<"$out" || ! grep -q "^Signature: $signature" <<<"$out" ||
    [ $status -ne $want_status ]; then
    fail "verify-release $zip ${ca/#-/without CA}: status $status, wanted $want_status with" \
      "Bytes $bytes and Signature $signature; it said:"$'\n'"$out"
  fi
done <<'EOF'
signed/*.zip KestruneTestSigner OK OK
signed/*.zip SomeoneElse OK FAIL
tampered.zip KestruneTestSigner FAIL FAIL
plain/*.zip - OK none
plain/*.zip KestruneTestSigner OK FAIL
EOF

if [ $failures -eq 0 ]; then
  echo "Release signing: signed zip verifies, its program unsigned is the build, tampering fails both"
fi
[ $failures -eq 0 ]
