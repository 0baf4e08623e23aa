/* Defines macros whose names also occur inside numbers and literals, where standard tokenizing
   does not expand them. */
#define e 9
#define x 7
#define L 5
1e+x 0x1e-x 12L e "e x" L'x' x
