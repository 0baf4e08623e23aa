/* Bit-fields over several base types, including a zero width, a pointer and a char wider than 8
   bits. */
struct b {
    int a : 10;
    unsigned u : 16;
    char c : 9;
    long l : 3;
    const int k : 3;
    int : 4;
    int : 0;
    unsigned char uc : 8;
    int * p : 2;
};
