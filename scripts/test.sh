#!/usr/bin/env bash
# The whole test run: set-up, build, and every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# The sources laid out as .clang-format has it, checked before the build so that a stray layout
# fails at once; the files that differ are named.
unformatted=()
while IFS= read -r -d '' source; do
  clang-format --dry-run --Werror "$source" >/dev/null 2>&1 || unformatted+=("$source")
done < <(find app battle bench fuzz help odds pursuit tests \( -name '*.cpp' -o -name '*.h' \) \
  -print0 | sort -z)
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "clang-format: not laid out as .clang-format has it (clang-format -i lays them out):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" | tee build/ctest.log

# The Debian package: contents, dependencies, desktop entry, AppStream metadata, lintian.
bash scripts/package.sh build

# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer, leaks checked
# at exit; tests/lsan.supp is where a leak of a system library would be named (none so far).
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTARVELLO_SANITIZE=ON \
  -DTARVELLO_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" | tee build-sanitize/ctest.log

# The fuzz target for the entries of the draw's prompts, for a bounded time, starting from the
# committed corpus (new inputs go to a scratch folder, so the corpus stays as committed).
cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"$jobs"
fuzz_new=$(mktemp -d)
if ! build-fuzz/entry_fuzz -max_total_time="${TARVELLO_FUZZ_SECONDS:-30}" -print_final_stats=1 \
  -artifact_prefix=build-fuzz/ "$fuzz_new" fuzz/corpus >build-fuzz/fuzz.log 2>&1; then
  tail -40 build-fuzz/fuzz.log
  echo "fuzz: readEntry failed; the input is in build-fuzz/ (crash-*)" >&2
  exit 1
fi
grep -E '^(Done|stat::number_of_executed_units)' build-fuzz/fuzz.log || true
rm -rf "$fuzz_new"

# One closing line for the whole run: the tests of both builds, every one of which passed to
# get here.
count() { sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$1"; }
echo "all: $(($(count build/ctest.log) + $(count build-sanitize/ctest.log))) passed, 0 failed"
