#!/bin/sh
# Throughput of msgfilter on a large diagnostics text.
#
# Generates about 100 MB of pass1 and pass2 output (source-file headers,
# warnings and errors across several files, wrapped continuation lines,
# summaries, CR LF line ends), runs msgfilter over it three times and
# prints the best throughput in MB/s of input.
#
#     bench/msgfilter_bench.sh [BUILD_DIR]     (default: build)
set -eu

build=${1:-build}
prog="$build/msgfilter/msgfilter"
[ -x "$prog" ] || { echo "no msgfilter at $prog; build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
input="$work/diagnostics.txt"

python3 - "$input" <<'PY'
import random, sys
random.seed(7)
files = ["main.c", "parser.c", "lexer.c", "symtab.c", "include\\defs.h",
         "io\\stream.c", "util.c", "expr.c"]
funcs = ["main", "parse_decl", "next_token", "lookup", "emit", "read_block",
         "fold_constant", "check_call"]
warnings = ["'%s' possibly used before definition",
            "'%s' assigned to but not used",
            "'%s' declared but never used",
            "code has no effect", "unreachable code",
            "possibly incorrect assignment",
            "conversion may lose significant digits",
            "call of function with no prototype"]
errors = ["undefined symbol '%s'", "type mismatch in parameter '%s'",
          "too few arguments in function call", "illegal initialisation"]
names = ["count", "buffer", "p", "result", "index", "len", "node", "flags"]
target = 100 * 1000 * 1000
out = bytearray()
chunk = []
size = 0
while size < target:
    f = random.choice(files)
    lines = [f + ":"]
    for _ in range(random.randint(5, 40)):
        is_warning = random.random() < 0.8
        kind = "  Warning" if is_warning else "Error"
        text = random.choice(warnings if is_warning else errors)
        if "%s" in text:
            text = text % random.choice(names)
        line = "%s %s(%d): %s in function %s" % (
            kind, f, random.randint(1, 4000), text, random.choice(funcs))
        if len(line) + 2 > 79 and random.random() < 0.5:
            cut = line.rfind(" ", 0, 79)
            lines.append(line[:cut])
            lines.append("\t" + line[cut + 1:])
        else:
            lines.append(line)
    if random.random() < 0.1:
        lines.append("Error: '%s' defined in %s(%d) has a duplicate definition in %s(%d)"
                     % (random.choice(names), f, random.randint(1, 999),
                        random.choice(files), random.randint(1, 999)))
        lines.append("  Warning: '%s' defined in %s(%d) is never used"
                     % (random.choice(names), f, random.randint(1, 999)))
    lines.append("Warnings: %d  Errors: %d" % (random.randint(0, 40), random.randint(0, 5)))
    block = ("\r\n".join(lines) + "\r\n").encode()
    chunk.append(block)
    size += len(block)
with open(sys.argv[1], "wb") as fh:
    fh.write(b"".join(chunk))
PY

bytes=$(wc -c < "$input")
best=""
for run in 1 2 3; do
    start=$(date +%s%N)
    "$prog" < "$input" > "$work/out.bin"
    end=$(date +%s%N)
    ns=$((end - start))
    if [ -z "$best" ] || [ "$ns" -lt "$best" ]; then best=$ns; fi
done
out_bytes=$(wc -c < "$work/out.bin")
awk -v b="$bytes" -v o="$out_bytes" -v ns="$best" 'BEGIN {
    printf "msgfilter: %.1f MB in, %.1f MB out, best of 3: %.3f s, %.1f MB/s\n",
           b / 1e6, o / 1e6, ns / 1e9, (b / 1e6) / (ns / 1e9) }'
