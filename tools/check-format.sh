#!/usr/bin/env bash
# Checks the layout of C++ lines against .clang-format. With a commit, only the lines changed
# since it; without one, every tracked source (the tree is formatted as a whole, so this is also
# every changed line). Either way, no source but Rects.h subtracts a rectangle's edges by hand.
#   tools/check-format.sh [BASE]
set -euo pipefail
cd "$(dirname "$0")/.."
# A rectangle's width and height come from gdi::Width and gdi::Height (pravane/gdi/Rects.h): one
# object's right minus its left (or bottom minus top) anywhere in the tree fails the check.
side='(^|[^[:alnum:]_.>])([[:alpha:]_][][[:alnum:]_.>()-]*)(\.|->)'
bad=$(git grep -nE -e "${side}right - \2\3left\b" -e "${side}bottom - \2\3top\b" \
    -- '*.cpp' '*.h' '*.inl' '*.inc' ':!platform/gdi/include/pravane/gdi/Rects.h' || true)
if [ -n "$bad" ]; then
    printf '%s\n' "$bad"
    echo "check-format: a rectangle's edges subtracted by hand; use gdi::Width or gdi::Height" >&2
    exit 1
fi
if [ -n "${1:-}" ]; then
    out=$(git clang-format --quiet --diff --extensions cpp,h,inl,inc "$1" -- || true)
    if [ -n "$out" ] && [ "$out" != "no modified files to format" ]; then
        printf '%s\n' "$out"
        echo "check-format: lines changed since $1 are not laid out as .clang-format says" >&2
        exit 1
    fi
    exit 0
fi
bad=$(git ls-files -z '*.cpp' '*.h' '*.inl' '*.inc' | xargs -0 -P "$(nproc)" -n 40 clang-format --dry-run 2>&1 \
    | grep -oE '^[^:]+\.(cpp|h|inl|inc)' | sort -u || true)
if [ -n "$bad" ]; then
    printf '%s\n' "$bad"
    echo "check-format: these files are not laid out as .clang-format says (clang-format -i them)" >&2
    exit 1
fi
