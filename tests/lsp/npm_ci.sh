#!/bin/sh
# npm_ci.sh EXTENSION COPY: copies the VS Code extension into the build folder and installs
# its packages there from the lock file, once per lock file; exits 77 (skipped) without npm.
set -eu
extension=$1
copy=$2
if ! command -v npm >/dev/null 2>&1; then
  echo "skipped: npm is not there"
  exit 77
fi
mkdir -p "$copy"
cp -R "$extension/package.json" "$extension/package-lock.json" "$extension/extension.js" \
      "$extension/README.md" "$extension/.vscodeignore" "$extension/test" "$copy/"
installed="$copy/node_modules/.installed-from-lock"
if ! cmp -s "$extension/package-lock.json" "$installed"; then
  (cd "$copy" && npm ci --no-audit --no-fund)
  cp "$extension/package-lock.json" "$installed"
fi
