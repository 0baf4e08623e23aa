/* A minus sign follows the member dot inside a sizeof sum. */
struct s { int x; } sv;
char n2[4];
char n1[sizeof sv.-1 + sizeof n2];
