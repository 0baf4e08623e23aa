#!/usr/bin/env python3
"""The bundled headers under each compiler family.

  check_families.py pass1 BUILD SRC   pass1, every warning on
  check_families.py gcc BUILD SRC     gcc -std=c89 -pedantic (skipped without gcc)

The families are the lines of library/families.txt: no compiler macro, and
each compiler's predefined macros.  Under each of them, pass1 must give no
diagnostic at all for each header alone with a use of every C89 library name
of that header (C89 below, less what that family's library lacked), for every
header together under each memory model, and for the uses of the family
names (FAMILY_NAMES) that the family has; a macro it lacks must be undefined
and the use of any other name it lacks an error, so that code declaring for
itself what an older library lacked does not clash.  gcc, with the DOS keywords defined away, must accept every header
together under each family without a warning, and without a compiler macro
even with the DOS keywords left as names.  Exit 77 means skipped.
"""
import os
import shutil
import subprocess
import sys
import tempfile

from check_bundled import DOS_KEYWORDS, MODELS, families, headers_of

SKIP = 77
failures = []


def functions(names):
    return ["&" + n for n in names.split()]


def macros(names):
    return ["#" + n for n in names.split()]


def plain(names):
    return names.split()


# The C89 library names of each header: "#NAME" a macro, any other text an
# operand of sizeof ("&f" for a function, a type name, an object).  Every
# bundled header has an entry, so that a new header is listed here too.
C89 = {
    "assert.h": macros("assert"),
    "ctype.h": functions("isalnum isalpha iscntrl isdigit isgraph islower isprint ispunct isspace"
                         " isupper isxdigit tolower toupper"),
    "errno.h": macros("EDOM ERANGE") + plain("errno"),
    "float.h": macros("FLT_RADIX FLT_ROUNDS FLT_MANT_DIG DBL_MANT_DIG LDBL_MANT_DIG FLT_DIG DBL_DIG"
                      " LDBL_DIG FLT_MIN_EXP DBL_MIN_EXP LDBL_MIN_EXP FLT_MIN_10_EXP DBL_MIN_10_EXP"
                      " LDBL_MIN_10_EXP FLT_MAX_EXP DBL_MAX_EXP LDBL_MAX_EXP FLT_MAX_10_EXP"
                      " DBL_MAX_10_EXP LDBL_MAX_10_EXP FLT_MAX DBL_MAX LDBL_MAX FLT_EPSILON"
                      " DBL_EPSILON LDBL_EPSILON FLT_MIN DBL_MIN LDBL_MIN"),
    "limits.h": macros("CHAR_BIT SCHAR_MIN SCHAR_MAX UCHAR_MAX CHAR_MIN CHAR_MAX MB_LEN_MAX SHRT_MIN"
                       " SHRT_MAX USHRT_MAX INT_MIN INT_MAX UINT_MAX LONG_MIN LONG_MAX ULONG_MAX"),
    "locale.h": ["struct lconv"] + macros("NULL LC_ALL LC_COLLATE LC_CTYPE LC_MONETARY LC_NUMERIC LC_TIME")
                + functions("setlocale localeconv"),
    "math.h": macros("HUGE_VAL") + functions("acos asin atan atan2 cos sin tan cosh sinh tanh exp frexp"
                                             " ldexp log log10 modf pow sqrt ceil fabs floor fmod"),
    "setjmp.h": plain("jmp_buf") + functions("setjmp longjmp"),
    "signal.h": plain("sig_atomic_t") + macros("SIG_DFL SIG_ERR SIG_IGN SIGABRT SIGFPE SIGILL SIGINT"
                                               " SIGSEGV SIGTERM") + functions("signal raise"),
    "stdarg.h": plain("va_list") + macros("va_start va_arg va_end"),
    "stddef.h": plain("ptrdiff_t size_t wchar_t") + macros("NULL offsetof"),
    "stdio.h": plain("size_t FILE fpos_t") + macros(
        "NULL _IOFBF _IOLBF _IONBF BUFSIZ EOF FOPEN_MAX FILENAME_MAX L_tmpnam SEEK_CUR SEEK_END SEEK_SET"
        " TMP_MAX stderr stdin stdout") + functions(
        "remove rename tmpfile tmpnam fclose fflush fopen freopen setbuf setvbuf fprintf fscanf printf"
        " scanf sprintf sscanf vfprintf vprintf vsprintf fgetc fgets fputc fputs getc getchar gets putc"
        " putchar puts ungetc fread fwrite fgetpos fseek fsetpos ftell rewind clearerr feof ferror"
        " perror"),
    "stdlib.h": plain("size_t wchar_t div_t ldiv_t") + macros(
        "NULL EXIT_FAILURE EXIT_SUCCESS RAND_MAX MB_CUR_MAX") + functions(
        "atof atoi atol strtod strtol strtoul rand srand calloc free malloc realloc abort atexit exit"
        " getenv system bsearch qsort abs div labs ldiv mblen mbtowc wctomb mbstowcs wcstombs"),
    "string.h": plain("size_t") + macros("NULL") + functions(
        "memcpy memmove strcpy strncpy strcat strncat memcmp strcmp strcoll strncmp strxfrm memchr"
        " strchr strcspn strpbrk strrchr strspn strstr strtok memset strerror strlen"),
    "time.h": plain("clock_t time_t size_t") + ["struct tm"] + macros("NULL CLOCKS_PER_SEC")
              + functions("clock difftime mktime time asctime ctime gmtime localtime strftime"),
}
for h in ("alloc.h", "bios.h", "conio.h", "dir.h", "direct.h", "dos.h", "fcntl.h", "i86.h", "io.h",
          "malloc.h", "mem.h", "memory.h", "process.h", "share.h", "stdbool.h", "stdint.h", "inttypes.h", "wchar.h",
          "sys/stat.h", "sys/types.h"):
    C89[h] = []

# C89 names a family's library did not have yet; a program for it defines
# them itself.
LACKING = {
    "turboc-2.01": {"offsetof"},
    "turbocpp-1.01": {"offsetof"},
}

TURBO = {"turboc-2.01", "turbocpp-1.01", "borlandc-2.0", "borlandc-3.1", "borlandc-4.52"}
WATCOM = {"watcomc-10.6", "openwatcom-1.9"}
OPEN_WATCOM = {"openwatcom-1.9"}
MSC = {"msc-6.0", "msc-7.0", "msvc-1.52"}
MS_NAMES = WATCOM | MSC | {"borlandc-2.0", "borlandc-3.1", "borlandc-4.52"}
EVERY = None  # every family, and no compiler macro

# DOS names and the families whose library has them: (header, use, families).
# Those of EVERY must be there without a compiler macro too; every other one
# must not.
FAMILY_NAMES = [
    ("dos.h", "((union REGS *)0)->x.cflag", EVERY),
    ("dos.h", "((union REGS *)0)->h.ah", EVERY),
    ("dos.h", "&int86x", EVERY),
    ("dos.h", "#FP_SEG", EVERY),
    ("dos.h", "((union REGS *)0)->w.ax", WATCOM),
    ("dos.h", "((union REGS *)0)->x.flags", TURBO),
    ("dos.h", "((union REGPACK *)0)->w.flags", WATCOM),
    ("dos.h", "#MK_FP", TURBO | WATCOM),
    ("dos.h", "&getvect", TURBO),
    ("dos.h", "&sleep", TURBO),
    ("dos.h", "#FA_ARCH", TURBO),
    ("dos.h", "((struct COUNTRY *)0)->co_tmsep", TURBO - {"turboc-2.01"}),
    ("dos.h", "((struct country *)0)->co_tmsep", {"turboc-2.01"}),
    ("dos.h", "((struct dostime_t *)0)->hsecond", MS_NAMES),
    ("dos.h", "((struct dosdate_t *)0)->dayofweek", MS_NAMES),
    ("dos.h", "&_dos_getftime", MS_NAMES),
    ("dos.h", "#_A_SUBDIR", MS_NAMES),
    ("dos.h", "((struct DOSERROR *)0)->de_class", TURBO),
    ("dos.h", "((struct DOSERROR *)0)->errclass", WATCOM),
    ("dos.h", "((struct DOSERROR *)0)->class", MSC),
    ("i86.h", "((union REGS *)0)->w.ax", WATCOM),
    ("i86.h", "((union REGPACK *)0)->h.al", WATCOM),
    ("i86.h", "#INTR_CF", WATCOM),
    ("i86.h", "#FP_OFF", WATCOM),
    ("dir.h", "#FA_DIREC", TURBO),
    ("dir.h", "&findfirst", TURBO),
    ("dir.h", "&mkdir", EVERY),
    ("io.h", "#SEEK_END", EVERY),
    ("io.h", "&lseek", EVERY),
    ("io.h", "&getftime", TURBO),
    ("io.h", "&_read", TURBO | WATCOM | {"msc-7.0", "msvc-1.52"}),
    ("string.h", "&_fstrcpy", MS_NAMES),
    ("string.h", "&stricmp", EVERY),
    ("string.h", "&stpcpy", TURBO),
    ("mem.h", "&_fmemcpy", MS_NAMES),
    ("memory.h", "&_fmemset", MS_NAMES),
    ("stdlib.h", "#_MAX_PATH", MS_NAMES),
    ("stdlib.h", "#_MAX_FNAME", MS_NAMES),
    ("stdlib.h", "&_splitpath", MS_NAMES),
    ("stdlib.h", "#random", TURBO),
    ("stdlib.h", "#max", EVERY),
    ("stdlib.h", "&itoa", EVERY),
    ("errno.h", "#ENXIO", EVERY),
    ("errno.h", "#ENODEV", EVERY),
    ("errno.h", "#EFAULT", EVERY),
    ("errno.h", "#EINVDRV", TURBO),
    ("ctype.h", "#isupper", EVERY),
    ("ctype.h", "&isascii", EVERY),
    ("conio.h", "&getch", EVERY),
    ("conio.h", "&clrscr", TURBO),
    ("bios.h", "&bioskey", TURBO),
    ("bios.h", "&_bios_keybrd", MS_NAMES),
    ("alloc.h", "&farmalloc", TURBO),
    ("malloc.h", "&_fmalloc", WATCOM | MSC),
    ("math.h", "#M_PI", TURBO | WATCOM),
    ("sys/stat.h", "#S_ISDIR", WATCOM),
    ("stdbool.h", "#bool", OPEN_WATCOM),
    ("stdint.h", "uint16_t", OPEN_WATCOM),
    ("stdint.h", "uintptr_t", OPEN_WATCOM),
    ("stdint.h", "intmax_t", OPEN_WATCOM),
    ("stdint.h", "#UINT32_MAX", OPEN_WATCOM),
]


def run(cmd, cwd):
    return subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=60)


def expect(what, cond, detail=""):
    if not cond:
        failures.append(what + (":\n" + detail if detail else ""))


def uses(headers, names):
    """A source that includes the headers and uses the names: a macro must
    be defined, any other name is an operand of sizeof."""
    text = "".join("#include <%s>\n" % h for h in headers)
    for n in names:
        if n.startswith("#"):
            text += "#ifndef %s\n#error %s\n#endif\n" % (n[1:], n[1:])
    operands = [n for n in names if not n.startswith("#")]
    if operands:
        text += "unsigned nk_sizes[] = {\n%s\n};\n" % ",\n".join("    sizeof(%s)" % n for n in operands)
    return text


def has(family, allowed):
    return allowed is EVERY or family in allowed


def bare(name):
    return name.lstrip("#&")


def check_pass1(build, src):
    pass1 = os.path.join(build, "pass1", "pass1")
    conf = "~conf~" + os.path.join(build, "nerakstd.cfg")
    names = headers_of(src)
    expect("every header has an entry in the C89 table",
           sorted(C89) == names, "table %s, headers %s" % (sorted(C89), names))

    def clean(label, name, text, defines):
        with open(os.path.join(work, name), "w") as f:
            f.write(text)
        r = run([pass1, conf, "1", name, "-wall", "-Z", "-e0", "-w0"] + defines, work)
        expect(label, r.returncode == 0 and r.stdout == (name + ":\r\n\r\n").encode()
               and r.stderr == b"", (r.stdout + r.stderr).decode("latin-1"))

    with tempfile.TemporaryDirectory() as work:
        for family, defines in families(src):
            lacking = LACKING.get(family, set())
            for i, h in enumerate(names):
                wanted = [n for n in C89.get(h, []) if bare(n) not in lacking]
                wanted += [use for hh, use, fams in FAMILY_NAMES if hh == h and has(family, fams)]
                clean("%s: <%s> declares its names" % (family, h), "n%d.c" % i, uses([h], wanted),
                      defines)
            every = "".join("#include <%s>\n" % h for h in names)
            for m in MODELS:
                clean("%s %s: every header together" % (family, m), "all.c", every,
                      defines + (["-D" + m] if m else []))
            # What the family lacks is not declared: a macro is not defined,
            # the use of any other name is an error.
            absent = [(h, n) for h, ns in C89.items() for n in ns if bare(n) in lacking]
            absent += [(h, use) for h, use, fams in FAMILY_NAMES if not has(family, fams)]
            for j, (h, use) in enumerate(absent):
                name = "a%d.c" % j
                with open(os.path.join(work, name), "w") as f:
                    if use.startswith("#"):
                        f.write("#include <%s>\n#ifdef %s\n#error %s\n#endif\n" % (h, use[1:], use[1:]))
                    else:
                        f.write("#include <%s>\nunsigned nk_size = sizeof(%s);\n" % (h, use))
                r = run([pass1, conf, "1", name, "-Z", "-e0", "-w0"] + defines, work)
                expect("%s: <%s> lacks %s" % (family, h, use),
                       (b"\nError " in r.stdout) != use.startswith("#"), r.stdout.decode("latin-1"))
    return 0


def check_gcc(build, src):
    gcc = shutil.which("gcc")
    if not gcc:
        print("gcc not found: skipped")
        return SKIP
    flags = ["-fsyntax-only", "-std=c89", "-pedantic", "-fno-builtin", "-nostdinc", "-Wall", "-Wextra",
             "-Werror", "-I", os.path.join(src, "library", "include")] + ["-D%s=" % k for k in DOS_KEYWORDS]
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "all.c"), "w") as f:
            f.write("".join("#include <%s>\n" % h for h in headers_of(src)))
            f.write("int main(void) { return 0; }\n")
        for family, defines in families(src):
            r = run([gcc] + flags + defines + ["all.c"], work)
            expect("gcc, every header under " + family, r.returncode == 0, r.stderr.decode("latin-1"))
        # Without a compiler macro the headers use no DOS keyword, so that
        # portable code may use those words as names.
        plain_c = [f for f in flags if not f.startswith("-D")]
        r = run([gcc] + plain_c + ["all.c"], work)
        expect("gcc, every header without a compiler macro or the DOS keywords", r.returncode == 0,
               r.stderr.decode("latin-1"))
    return 0


def main():
    mode, build, src = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    rc = {"pass1": check_pass1, "gcc": check_gcc}[mode](build, src)
    for f in failures:
        print("FAIL " + f)
    if failures:
        return 1
    return rc


if __name__ == "__main__":
    sys.exit(main())
