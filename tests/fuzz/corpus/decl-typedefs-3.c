/* Typedefs for a struct, an enum, a pointer and an array; node is both tag and typedef. */
typedef struct node node;
typedef enum color Color;
typedef char *string;
typedef int vec[3];
