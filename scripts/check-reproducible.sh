#!/usr/bin/env bash
# Checks that a release is reproducible: scripts/release.sh runs twice on the commit checked out,
# in two clones in folders of different names and depths, and the two SHA256SUMS must be the
# same. Where an artifact differs, diffoscope shows why. It takes two releases' time (about a
# quarter of an hour on two processors).
#   scripts/check-reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "reproducible: only the commit $commit is built; the changes beside it are not"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clones=("$work/first" "$work/second-build/a-deeper-folder/ugf2sgf")
for clone in "${clones[@]}"; do
  git clone --quiet --no-checkout "$root" "$clone"
  git -C "$clone" checkout --quiet --detach "$commit"
  echo "== release in $clone"
  (cd "$clone" && scripts/release.sh >"$work/$(basename "$clone").log" 2>&1) || {
    tail -40 "$work/$(basename "$clone").log" >&2
    echo "reproducible: the release in $clone failed" >&2
    exit 1
  }
done

first=${clones[0]}/dist
second=${clones[1]}/dist
if cmp -s "$first/SHA256SUMS" "$second/SHA256SUMS"; then
  echo "reproducible: the two releases of $commit are the same:"
  cat "$first/SHA256SUMS"
  exit 0
fi
diff "$first/SHA256SUMS" "$second/SHA256SUMS" >&2 || true
while read -r _ artifact; do
  cmp -s "$first/$artifact" "$second/$artifact" || diffoscope --text - "$first/$artifact" "$second/$artifact" >&2 || true
done <"$first/SHA256SUMS"
echo "reproducible: the two releases of $commit differ" >&2
exit 1
