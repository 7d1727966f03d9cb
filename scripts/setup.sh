#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, where they are missing.
set -euo pipefail
packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev
          fonts-dejavu-core libqscintilla2-qt6-dev
          libcli11-dev libdtl-dev libeditorconfig-dev  # quellin-cli's options, --diff, .editorconfig
          patch                  # a test applies --diff's output
          help2man               # the manual page of quellin-cli, made from its --help
          dpkg-dev file          # cpack -G DEB: dpkg-shlibdeps finds the package's dependencies
          desktop-file-utils     # a test validates the desktop entry
          libtomlplusplus-dev    # quellin.toml, the project config file
          nlohmann-json3-dev     # the language server's JSON-RPC
          neovim emacs-nox elpa-eglot  # the language server's tests drive real editors
          clang                  # CI builds the engine with clang beside GCC
          xvfb openbox x11-utils # window tests on a real X server under a window manager
          git)                   # .gitignore on a folder walk
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
