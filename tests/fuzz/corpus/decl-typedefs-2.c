/* Typedef names that differ only in case, such as byte and BYTE, are distinct in C. */
typedef int mytype;
typedef int Count;
typedef int count;
typedef unsigned char byte;
typedef unsigned char BYTE;
typedef long double Real;
typedef struct node Node;
typedef struct node NODE;
typedef char *string;
