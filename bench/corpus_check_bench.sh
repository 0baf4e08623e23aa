#!/bin/bash
# The checking run on the largest translation units of the corpus, against
# gcc, clang and sparse.  Every corpus file is preprocessed with pass1 -E
# (the project's flags, the bundled configuration), the COUNT largest
# results are kept, and bench/check_bench.sh times each one as a FILE input.
#
#   bench/corpus_check_bench.sh [BUILD_DIR] [COUNT] [RUNS]
#       defaults: build, 5, 7; REPEAT runs make one sample (default auto:
#       as many as make the fastest tool's sample last a second)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-build}")
count=${2:-5}
runs=${3:-7}
corpus=${CORPUS:-$HERE/../../shared/corpus}
corpus=$(realpath "$corpus")
pass1="$build/pass1/pass1"
conf="~conf~$build/nerakstd.cfg"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# projects.tsv: name, directory under trees/, flags ("-" for none), globs.
while IFS=$'\t' read -r name dir flags globs; do
    [[ -z $name || $name == \#* ]] && continue
    [[ $flags == - ]] && flags=""
    (
        cd "$corpus/trees/$dir"
        for f in $globs; do
            out="$work/$name-$(basename "$f" .c).i"
            # shellcheck disable=SC2086
            "$pass1" "$conf" 1 "$f" -E $flags > "$out" 2>/dev/null || true
        done
    )
done < "$corpus/projects.tsv"

mapfile -t largest < <(ls -S "$work"/*.i | head -n "$count")
for f in "${largest[@]}"; do
    echo "== $(basename "$f" .i)"
    REPEAT=${REPEAT:-auto} "$HERE/check_bench.sh" "$pass1" "$f" 1 "$runs" | tail -n +2
done
