#!/bin/sh
# Every text that the sources mark for translation has its translation in each po/LANGUAGE.po,
# and every catalogue compiles without a warning.
#   catalogue_test.sh SOURCE_FOLDER
set -u
cd "$1" || exit 1
for tool in xgettext msgcmp msgfmt; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
template=$(mktemp)
trap 'rm -f "$template"' EXIT
xgettext --language=C++ --from-code=UTF-8 --keyword=translated --keyword=toTranslate \
  --keyword=translatedPlural:1,2 -o "$template" src/batch/*.cpp src/cli/*.cpp src/app/*.cpp || exit 1
failures=0
for po in po/*.po; do
  if msgcmp "$po" "$template" && [ -z "$(msgfmt --check -o /dev/null "$po" 2>&1)" ]; then
    echo "ok: $po"
  else
    echo "FAILED: $po"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
