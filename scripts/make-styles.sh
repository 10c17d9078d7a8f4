#!/usr/bin/env bash
# Writes the gallery styles Kelno ships (resources/Layouts/Gallery) again
# with the program's own style writer, from the table in app/MakeStyles.cpp.
# Run from anywhere in the clone; the build folder defaults to "build".
#   bash scripts/make-styles.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target kelno_make_styles
"$build/app/kelno_make_styles" resources/Layouts/Gallery
git status --short resources/Layouts/Gallery
