#!/bin/sh
# vsce_package.sh COPY: packages the extension copied into the build folder as quellin.vsix;
# exits 77 (skipped) where its packages are not installed or Node is older than @vscode/vsce
# 3.9.2 asks (20).
set -eu
copy=$1
if [ ! -d "$copy/node_modules" ]; then
  echo "skipped: the extension's packages are not installed"
  exit 77
fi
major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$major" -lt 20 ]; then
  echo "skipped: @vscode/vsce 3.9.2 needs Node 20 or later, not $(node --version)"
  exit 77
fi
cd "$copy"
exec node_modules/.bin/vsce package --skip-license -o quellin.vsix
