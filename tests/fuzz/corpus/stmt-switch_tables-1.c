/* Tries case constants at and beyond the limits of each switch type, from 8-bit char to long. */
int f(unsigned char uc, char c, unsigned u, int i, long l)
{
    /* An unsigned char holds 0 to 255, so 256 and -1 can never match. */
    switch (uc) { case 256: case -1: case 255: case 0: break; }
    switch (c) { case 200: case -129: case -128: case 127: break; }
    /* With a 16-bit unsigned, -1 converts to 0xFFFF, so both labels are one value. */
    switch (u) { case -1: case 0xFFFF: break; }
    switch (i) { case 70000L: case -32769L: case 0xFFFF: case -32767: break; }
    switch (l) { case 70000L: break; }
    switch (c + 1) { case 200: break; }
    switch ((char)i) { case 300: break; }
    return 0;
}
