#!/usr/bin/env bash
# scripts/build.sh runs the package step only when a package is missing, and
# is silent about packages otherwise. The package tools, sudo and CMake are
# stand-ins here that record their calls; MISSING names the packages that
# the stand-in dpkg-query reports as not installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
log=$stubs/calls

cat >"$stubs/dpkg-query" <<'STUB'
#!/usr/bin/env bash
package=${!#}
for m in ${MISSING:-}; do [ "$m" = "$package" ] && { echo "dpkg-query: no packages found matching $package" >&2; exit 1; }; done
printf 'install ok installed'
STUB
for tool in apt-get sudo cmake; do
  printf '#!/usr/bin/env bash\necho "%s $*" >>"%s"\n' "$tool" "$log" >"$stubs/$tool"
done
chmod +x "$stubs"/*

failures=0
fail() {
  echo "FAILED ($1): $2"
  failures=$((failures + 1))
}

# check DESCRIPTION "PACKAGES TO INSTALL" [build.sh arguments...]; MISSING set by the caller.
check() {
  local what=$1 wanted=$2
  shift 2
  : >"$log"
  local output
  if ! output=$(PATH="$stubs:$PATH" bash "$root/scripts/build.sh" "$@" 2>&1); then
    fail "$what" "build.sh failed: $output"
    return
  fi
  if [ -z "$wanted" ]; then
    [ -z "$output" ] || fail "$what" "it printed: $output"
    ! grep -qE '^(apt-get|sudo) ' "$log" || fail "$what" "it called the package manager: $(cat "$log")"
  else
    [ "$output" = "Installing: $wanted" ] || fail "$what" "it printed: $output"
    grep -qE "apt-get install -y --no-install-recommends $wanted\$" "$log" || fail "$what" "calls: $(cat "$log")"
  fi
  [ "$(grep -c '^cmake ' "$log")" -eq 2 ] || fail "$what" "cmake calls: $(grep '^cmake ' "$log")"
}

MISSING= check "nothing missing" ""
MISSING= check "checked build, nothing missing" "" --checked
MISSING=ninja-build check "ninja-build missing" ninja-build
MISSING=clang check "checked build, clang missing" clang --checked
MISSING=clang check "clang missing, which only the checked build needs" ""
exit $((failures > 0))
