/* Gives #undef extra text, no name, a bad name, a predefined macro and an undefined one. */
#define Q 1
#undef Q extra
Q
#undef
#undef 9Q
#undef __FILE__
#undef NOTDEFINED
__FILE__
