/* Reads a and assigns b in inline assembler alone, so their uses must be found there. */
int g;
void f(void)
{
    int a = 1, b, c, unused;
    asm mov ax, a
    _asm {
        mov b, ax
        mov ax, g
    }
    c = b;
}
