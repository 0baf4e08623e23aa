int x;
void f(void)
{
    asm mov ax, undeclared_name
    asm {
        mov ax, 1 ; "str}"
    }
    asm ("nop");
    asm
    x = 1;
    asm
    {
        nop
    }
    asm (5);
    x = 2;
    _asm push bp
}
void g(void) { asm
