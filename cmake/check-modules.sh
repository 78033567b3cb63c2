#!/bin/bash
# Fails when a module that the program loads holds its own copy of code of the
# program's layers: a function, a global, a vtable or a meta-object of
# namespace vvz that one of the layers' libraries defines. Such a copy is a
# second global beside the program's, unset, and a second type for casts.
# The module's own code may live in namespace vvz.
# Run: check-modules.sh ACCEPTED LAYER_LIBRARY... -- MODULE...
#   ACCEPTED: modules known to hold a copy, comma-separated ("-" for none);
#   each must exist and still hold one, so that the list only shrinks.
set -u -o pipefail
export LC_ALL=C
accepted=",${1},"
shift
libraries=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do libraries+=("$1"); shift; done
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The external definitions of the layers (mangled), namespace vvz only.
nm --defined-only --extern-only -P "${libraries[@]}" 2>"$work/nm.err" |
  awk 'NF >= 2 && $1 ~ /3vvz/ { print $1 }' | sort -u >"$work/layers" ||
  { cat "$work/nm.err" >&2; echo "nm could not read the layers' libraries" >&2; exit 1; }
if [ ! -s "$work/layers" ]; then
  echo "no symbol of namespace vvz read from ${libraries[*]}" >&2
  exit 1
fi

status=0
for module in "$@"; do
  name=$(basename "$module")
  name=${name%.so}
  # Local symbols count too: a copy made private to the module is a copy.
  nm --defined-only -P "$module" >"$work/module.nm" 2>"$work/nm.err" ||
    { cat "$work/nm.err" >&2; echo "nm could not read $module" >&2; status=1; continue; }
  awk 'NF >= 2 { print $1 }' "$work/module.nm" | sort -u | comm -12 - "$work/layers" >"$work/copies"
  if [[ "$accepted" == *",$name,"* ]]; then
    if [ ! -s "$work/copies" ]; then
      echo "$name holds no copy any more: take it off the accepted list" >&2
      status=1
    fi
    continue
  fi
  if [ -s "$work/copies" ]; then
    echo "$module holds its own copy of the program's code:" >&2
    c++filt <"$work/copies" | head -n 20 | sed 's/^/  /' >&2
    status=1
  fi
done
IFS=, read -r -a listed <<<"$accepted"
for name in "${listed[@]}"; do
  [ -z "$name" ] || [ "$name" = "-" ] && continue
  found=0
  for module in "$@"; do [ "$(basename "$module" .so)" = "$name" ] && found=1; done
  if [ $found -eq 0 ]; then
    echo "$name is accepted with a copy but is no module of the build: take it off the list" >&2
    status=1
  fi
done
exit $status
