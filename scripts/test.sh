#!/usr/bin/env bash
# The whole test run: set-up, build, and every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# The Debian package: contents, dependencies, desktop entry, AppStream metadata, lintian.
bash scripts/package.sh build
